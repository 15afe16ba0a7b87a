/*
 * Writes the two numbers into a label, switches its own node on and off and plays a two-step scale
 * pulse. endGameDisable is read by ToggleShow alone, so text updates and pulses go on while it is
 * set. pulseTween_ names the step now running, which lets a new pulse or the destruction cancel
 * it.
 */
#include "battle_ui/bench/battle_ui_board_unit_counter.h"

#include <string>

#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/ui/label.h"

namespace Skarnvald {

void BattleUI_BoardUnitCounter::Awake() { node()->SetActive(false); }

// The page takes the counter back from the battlefield when it hides.
void BattleUI_BoardUnitCounter::OnDestroy() { engine::Tweens::Cancel(pulseTween_); }

void BattleUI_BoardUnitCounter::ToggleShow(bool toggle) {
  if (endGameDisable) return;
  node()->SetActive(toggle);
}

void BattleUI_BoardUnitCounter::UpdateLabel(int currentUnitsOnBoard, int maxBoardUnits) {
  if (engine::Label* label = unitcounterLabel.Get())
    label->SetText(std::to_string(currentUnitsOnBoard) + "/" + std::to_string(maxBoardUnits));
}

void BattleUI_BoardUnitCounter::GainEffect() {
  // A gain during a pulse replaces it. One pulse takes 1.4 seconds: 0.5 waiting, 0.6 growing, 0.3
  // shrinking.
  engine::Tweens::Cancel(pulseTween_);
  engine::Weak<BattleUI_BoardUnitCounter> self(this);
  pulseTween_ =
      engine::Tweens::Scale(node(), {1.5f, 1.5f, 1.5f}, 0.6f)
          .SetDelay(0.5f)
          .SetEase(engine::Ease::InCirc)
          .OnComplete([self] {
            // The shrink takes over pulseTween_, so a cancel reaches the second step too.
            if (BattleUI_BoardUnitCounter* me = self.Get())
              me->pulseTween_ = engine::Tweens::Scale(me->node(), {1, 1, 1}, 0.3f).SetEase(engine::Ease::OutQuint).id();
          })
          .id();
}

void BattleUI_BoardUnitCounter::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<BattleUI_BoardUnitCounter>("BattleUI_BoardUnitCounter")
      .Field("unitcounterLabel", &BattleUI_BoardUnitCounter::unitcounterLabel);
}

}  // namespace Skarnvald
