#pragma once
// The round's countdown: the phase and the whole seconds left until the fight, counted
// down each frame from the engine's countdown messages. In the buy round the label reads
// the starting text and the seconds in the smaller size tag, from 5.99 s on in the larger
// one, and hides at 0.9 s or less; while the match initialises it reads the initialising
// text. The label is hidden until the first countdown; the whole follows the page's UI
// state by its alpha (the count runs on underneath). Main loop only.
#include <string>

#include "battle/battle_engine.h"
#include "battle_ui/battle_ui_module.h"
#include "engine/core/object.h"

namespace engine {
class CanvasGroup;
class Label;
}  // namespace engine

namespace Skarnvald {

class BattleUI_CountdownController : public engine::Cloneable<BattleUI_CountdownController, BattleUIModule> {
 public:
  static constexpr float HIDE_AT = 0.9f;
  static constexpr int LARGE_BELOW = 6;
  static constexpr const char* SIZE_TAG_LARGE = "\n <size=75>";
  static constexpr const char* SIZE_TAG_SMALL = "\n <size=60>";

  engine::Weak<engine::Label> textLabel;
  engine::Weak<engine::CanvasGroup> canvasGroup;
  float timer = 0;
  bool isActive = false;
  std::string textHolder;

  void InitiateCountdown(float time, BattleEngine::State state, bool useTimer);
  void WaitingForOpponents();
  void AlphaToggleOn();
  void AlphaToggleOff();
  void OnUIStateChanged(UIState state) override;

  // What the label shows for `secondsLeft` after `holder`.
  static std::string CountText(const std::string& holder, float secondsLeft);

  static void RegisterComponentType();

 protected:
  void Awake() override;
  void Update() override;

 private:
  void ShowLabel(bool on);
};

}  // namespace Skarnvald
