/*
 * Counts a timer down and writes its whole seconds to a label behind a text prefix.
 * InitiateCountdown stores the prefix in textHolder and the time in timer, and isActive lets
 * Update take over from the next frame. Update rewrites the label until the timer reaches HIDE_AT,
 * then stops and hides it. The canvas alpha is separate from all this, so hiding the whole by UI
 * state doesn't touch the count.
 */
#include "battle_ui/round_hud/battle_ui_countdown_controller.h"

#include <cmath>

#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "text/translated_term.h"

namespace Skarnvald {

void BattleUI_CountdownController::Awake() {
  BattleUIModule::Awake();
  ShowLabel(false);
}

// Switches the label's node, not the controller's own.
void BattleUI_CountdownController::ShowLabel(bool on) {
  if (engine::Label* label = textLabel.Get()) label->node()->SetActive(on);
}

// Rounds down before choosing the size: 6.0 gives 6 in the small tag, 5.99 gives 5 in the large
// one.
std::string BattleUI_CountdownController::CountText(const std::string& holder, float secondsLeft) {
  const int whole = int(std::floor(secondsLeft));
  return holder + (whole < LARGE_BELOW ? SIZE_TAG_LARGE : SIZE_TAG_SMALL) + std::to_string(whole);
}

// Prefix and text are cleared for every state, but timer and isActive change just for the two
// handled below. With useTimer false, isActive keeps its former value.
void BattleUI_CountdownController::InitiateCountdown(float time, BattleEngine::State state, bool useTimer) {
  textHolder.clear();
  engine::Label* label = textLabel.Get();
  if (label) label->SetText("");
  if (state == BattleEngine::State::BUY_ROUND) {
    // Stays visible until a running count overwrites it in Update.
    if (label) label->SetText(TranslatedTerm::Battle::PreparationPhase());
    ShowLabel(true);
    textHolder = TranslatedTerm::Battle::BattleStartingIn() + ": ";
    timer = time;
    if (useTimer) isActive = true;
  } else if (state == BattleEngine::State::INIT) {
    textHolder = TranslatedTerm::Battle::InitializingMatch() + "..";
    timer = time;
    if (useTimer) isActive = true;
    ShowLabel(true);
  }
}

// Doesn't stop a count: if one is active, the next Update replaces this text.
void BattleUI_CountdownController::WaitingForOpponents() {
  if (engine::Label* label = textLabel.Get()) label->SetText(TranslatedTerm::Battle::WaitingOnOpponents());
  ShowLabel(true);
}

void BattleUI_CountdownController::Update() {
  if (!isActive) return;
  timer -= engine::Time::deltaTime();
  if (timer <= HIDE_AT) {
    isActive = false;
    ShowLabel(false);
    return;
  }
  if (engine::Label* label = textLabel.Get()) label->SetText(CountText(textHolder, timer));
}

void BattleUI_CountdownController::AlphaToggleOn() {
  if (engine::CanvasGroup* g = canvasGroup.Get()) g->SetAlpha(1);
}

void BattleUI_CountdownController::AlphaToggleOff() {
  if (engine::CanvasGroup* g = canvasGroup.Get()) g->SetAlpha(0);
}

void BattleUI_CountdownController::OnUIStateChanged(UIState state) {
  if (state == UIState::PLAYING || state == UIState::SPECTATING) AlphaToggleOn();
  if (state == UIState::INTERMISSION || state == UIState::GAME_END) AlphaToggleOff();
}

void BattleUI_CountdownController::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<BattleUI_CountdownController>("BattleUI_CountdownController")
      .Field("textLabel", &BattleUI_CountdownController::textLabel)
      .Field("canvasGroup", &BattleUI_CountdownController::canvasGroup);
}

}  // namespace Skarnvald
