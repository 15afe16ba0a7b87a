#pragma once
// The small box that names a global buff while the pointer rests on its entry.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace Skarnvald {

class BattleUI_InfoBoxGlobalBuff : public engine::Cloneable<BattleUI_InfoBoxGlobalBuff> {
 public:
  engine::Weak<engine::Label> headerLabel;
  engine::Weak<engine::Image> icon;

  void UpdateData(const std::string& buffName, const std::string& iconSprite);

  static void RegisterComponentType();
};

}  // namespace Skarnvald
