#pragma once
// A mission slot of the battle pass: progress bar, name and progress from its template.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace Skarnvald {

class ButtonClickBehaviour;

class MissionObject : public engine::Cloneable<MissionObject> {
 public:
  engine::Weak<engine::Image> progressBar;
  engine::Weak<engine::Label> questName, questProgress;
  engine::Weak<ButtonClickBehaviour> questionMark;

  void SetupQuest();

  void OnCloned(const engine::CloneMap& map) override;
  static void RegisterComponentType();
};

}  // namespace Skarnvald
