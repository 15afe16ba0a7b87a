#pragma once
// The portrait layout's row of small buttons: battle log (toggles the log), battle menu
// (the back action, which the page turns into its menu), and two without an action yet
// (score board, extra stats). The tutorial switches single buttons off. Shown only where
// the page sets it up (portrait). Main loop only.
#include "battle_ui/battle_ui_module.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class CanvasGroup;
class Image;
}  // namespace engine

namespace Skarnvald {

class BattleUI_Page;
class ButtonClickBehaviour;

class BattleUI_ContextButtons : public engine::Cloneable<BattleUI_ContextButtons, BattleUIModule> {
 public:
  enum class ButtonType { SCORE_BOARD = 0, BATTLE_LOG = 1, PLUS_STATS = 2, BATTLE_MENU = 3 };

  engine::Weak<engine::CanvasGroup> canvasGroup;
  engine::Weak<ButtonClickBehaviour> scoreBoardToggle, battleLogToggle, plusStatsToggle, battleMenuToggle;
  engine::Weak<engine::Image> imageScoreBoard, imageBattleLog, imagePlusStats, imageBattleMenu;
  engine::Color colorEnabled{1, 1, 1, 1};
  engine::Color colorDisabled{77 / 255.0f, 77 / 255.0f, 77 / 255.0f, 1};

  void Setup(BattleUI_Page* mainpage);
  void ToggleButtonInteractivity(ButtonType type, bool toggle);
  void OnUIStateChanged(UIState state) override;

  static void RegisterComponentType();
};

}  // namespace Skarnvald
