/*
 * Ties a mission slot's button to a log line and makes the slot usable as a template: registration
 * binds its four references to layout field names, and cloning redirects them into the copy.
 */
#include "frontend/mockups/mission_object.h"

#include "app/widgets/button_click_behaviour.h"
#include "engine/content/component_registry.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace Skarnvald {

void MissionObject::SetupQuest() {
  if (ButtonClickBehaviour* b = questionMark.Get()) b->OnButtonClick = [] { engine::Log::Info("Request new mission"); };
}

// Without this a copy would keep driving the widgets of the slot it was made from.
void MissionObject::OnCloned(const engine::CloneMap& map) {
  progressBar = map.Remap(progressBar);
  questName = map.Remap(questName);
  questProgress = map.Remap(questProgress);
  questionMark = map.Remap(questionMark);
}

void MissionObject::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<MissionObject>("MissionObject")
      .Field("progressBar", &MissionObject::progressBar)
      .Field("questName", &MissionObject::questName)
      .Field("questProgress", &MissionObject::questProgress)
      .Field("questionMark", &MissionObject::questionMark);
}

}  // namespace Skarnvald
