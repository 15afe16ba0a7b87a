/*
 * Counts a time in seconds down by the frame time and writes the rest as a whole number while it
 * runs.
 */
#include "battle_ui/round_hud/battle_ui_timer_controller.h"

#include <fmt/format.h>

#include "battle_ui/round_hud/whole_number_text.h"
#include "engine/content/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/ui/label.h"

namespace Skarnvald {

void BattleUI_TimerController::Awake() { node()->SetActive(false); }

// Calling it during a run restarts the count from the new time.
void BattleUI_TimerController::StartTimer(float time) {
  engine::Log::Info(fmt::format("<color=orange>starting timer!: {}</color>", time));
  node()->SetActive(true);
  // Clears the last run's number, which would otherwise show until the next Update.
  if (engine::Label* label = timerLabel.Get()) label->SetText("");
  timer = time;
  isActive = true;
}

void BattleUI_TimerController::Update() {
  if (!isActive) return;
  timer -= engine::Time::deltaTime();
  if (timer <= 0) {
    isActive = false;
    node()->SetActive(false);
    return;
  }
  // Rounded, not cut: 2.6 s reads "3", and the last stretch below 0.5 s reads "0".
  if (engine::Label* label = timerLabel.Get()) label->SetText(WholeNumberText(timer));
}

void BattleUI_TimerController::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<BattleUI_TimerController>("BattleUI_TimerController")
      .Field("timerLabel", &BattleUI_TimerController::timerLabel);
}

}  // namespace Skarnvald
