#pragma once
// The global-buff strip of the battle page. It stays empty in every flow of the client:
// nothing calls Setup yet. Setup would make five entries under the list holder, each with
// a name and icon drawn at random, pointing at one showing the info box.
#include <vector>

#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Node;
}

namespace Skarnvald {

class BattleUI_GlobalBuffObject;
class BattleUI_InfoBoxGlobalBuff;

class BattleUI_GlobalBuffsController : public engine::Cloneable<BattleUI_GlobalBuffsController> {
 public:
  static constexpr int ENTRY_COUNT = 5;

  engine::Weak<engine::Node> listHolder;
  engine::TemplateRef entryTemplate;
  std::vector<engine::Weak<BattleUI_GlobalBuffObject>> entries;

  void Setup(BattleUI_InfoBoxGlobalBuff* infoBox);

  // This type, its entry and its info box.
  static void RegisterComponentTypes();

 private:
  engine::Weak<BattleUI_InfoBoxGlobalBuff> infoBox_;
};

}  // namespace Skarnvald
