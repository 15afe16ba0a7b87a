/*
 * Wires a row of HUD buttons to what they do and keeps their look in step with the battle. Setup
 * installs the click handlers and then activates the row's node. After that,
 * ToggleButtonInteractivity switches single buttons on or off, and OnUIStateChanged hides or
 * brings back the row through its canvas group. Widgets are held as weak references and tested
 * before use, so a missing one is skipped.
 */
#include "battle_ui/round_hud/battle_ui_context_buttons.h"

#include "app/pages/back_logic.h"
#include "app/widgets/button_click_behaviour.h"
#include "battle_ui/battle_log/battle_ui_battle_log.h"
#include "battle_ui/battle_ui_page.h"
#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

namespace Skarnvald {

void BattleUI_ContextButtons::Setup(BattleUI_Page* mainpage) {
  // The log handler can outlive this call, so it holds the page weakly: once the page or its log
  // is gone, a click does nothing.
  engine::Weak<BattleUI_Page> page(mainpage);
  if (ButtonClickBehaviour* b = scoreBoardToggle.Get()) b->OnButtonClick = [] {};
  if (ButtonClickBehaviour* b = plusStatsToggle.Get()) b->OnButtonClick = [] {};
  if (ButtonClickBehaviour* b = battleLogToggle.Get())
    b->OnButtonClick = [page] {
      if (BattleUI_Page* p = page.Get())
        if (BattleUI_BattleLog* log = p->battleLogController.Get()) log->Toggle();
    };
  if (ButtonClickBehaviour* b = battleMenuToggle.Get()) b->OnButtonClick = [] { BackLogic::GoBack(); };
  node()->SetActive(true);
}

// Button and icon start out null and are handled separately, so a missing icon doesn't stop the
// button from being switched, nor the reverse.
void BattleUI_ContextButtons::ToggleButtonInteractivity(ButtonType type, bool toggle) {
  ButtonClickBehaviour* button = nullptr;
  engine::Image* icon = nullptr;
  switch (type) {
    case ButtonType::SCORE_BOARD: button = scoreBoardToggle.Get(), icon = imageScoreBoard.Get(); break;
    case ButtonType::BATTLE_LOG: button = battleLogToggle.Get(), icon = imageBattleLog.Get(); break;
    case ButtonType::PLUS_STATS: button = plusStatsToggle.Get(), icon = imagePlusStats.Get(); break;
    case ButtonType::BATTLE_MENU: button = battleMenuToggle.Get(), icon = imageBattleMenu.Get(); break;
  }
  // Despite its name, isInteractable is called here as a setter.
  if (button) button->isInteractable(toggle);
  if (icon) icon->SetColor(toggle ? colorEnabled : colorDisabled);
}

// States other than these two leave the row as it was.
void BattleUI_ContextButtons::OnUIStateChanged(UIState state) {
  engine::CanvasGroup* g = canvasGroup.Get();
  if (state == UIState::GAME_END) {
    if (g) {
      g->SetAlpha(0);
      // Alpha alone would leave an invisible row that still catches taps, so raycasts are switched
      // off with it and back on with it.
      g->SetBlocksRaycasts(false);
    }
  } else if (state == UIState::SPECTATING) {
    if (g) {
      g->SetAlpha(1);
      g->SetBlocksRaycasts(true);
    }
    // The menu and extra stats buttons are not touched here.
    if (ButtonClickBehaviour* b = battleLogToggle.Get()) b->node()->SetActive(false);
    if (ButtonClickBehaviour* b = scoreBoardToggle.Get()) b->node()->SetActive(false);
  }
}

void BattleUI_ContextButtons::RegisterComponentType() {
  using C = BattleUI_ContextButtons;
  engine::ComponentRegistry::Instance()
      .Register<C>("BattleUI_ContextButtons")
      .Field("canvasGroup", &C::canvasGroup)
      .Field("scoreBoardToggle", &C::scoreBoardToggle)
      .Field("battleLogToggle", &C::battleLogToggle)
      .Field("plusStatsToggle", &C::plusStatsToggle)
      .Field("battleMenuToggle", &C::battleMenuToggle)
      .Field("imageScoreBoard", &C::imageScoreBoard)
      .Field("imageBattleLog", &C::imageBattleLog)
      .Field("imagePlusStats", &C::imagePlusStats)
      .Field("imageBattleMenu", &C::imageBattleMenu)
      .Field("colorEnabled", &C::colorEnabled)
      .Field("colorDisabled", &C::colorDisabled);
}

}  // namespace Skarnvald
