#pragma once
// The sign after each fight: what the round brought the player, gold by source (round,
// win streak, loss streak, interest, up to three synergy effects), the health lost or
// gained, and the total, each a row shown only when it applies (the total always). The
// sign fades in over 1 s and out after 5 s; its rows are laid out once, frozen, and slide
// in one after another. Skipped once the match is over for the player. Main loop only.
//
// A row's amount is the shop's price tag: a coin and the number.
#include <array>

#include "battle_ui/battle_ui_module.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/tween.h"
#include "game/model/post_round_data.h"

namespace engine {
class CanvasGroup;
class HorizontalLayoutGroup;
class Label;
class Node;
class RectTransform;
}  // namespace engine

namespace Skarnvald {

class BattleUI_CoinPriceIcon;

class BattleUI_GoldGainSignController : public engine::Cloneable<BattleUI_GoldGainSignController, BattleUIModule> {
 public:
  static constexpr float TWEEN_RESET_TARGET = 50.0f;
  static constexpr const char* ROUND_GAIN_TEXT = "Round gain";
  static constexpr const char* WIN_STREAK_TEXT = "Win streak";
  static constexpr const char* LOSS_STREAK_TEXT = "Loss streak";
  static constexpr const char* INTEREST_TEXT = "Interests";
  static constexpr const char* TOTAL_TEXT = "TOTAL GEMS";
  static constexpr const char* HEALTH_LOSS_TEXT = " Health loss";
  static constexpr const char* HEALTH_GAIN_TEXT = " Health gain";
  static constexpr engine::Color RED{0.9f, 0.2f, 0.2f, 1};
  static constexpr engine::Color GREEN{0.3f, 0.85f, 0.35f, 1};

  engine::Weak<engine::Label> roundGainLabel, winStreakGainLabel, loseStreakGainLabel, interestGainLabel;
  engine::Weak<engine::Label> extraGoldLabel1, extraGoldLabel2, extraGoldLabel3, totalGainLabel, healthLossLabel;
  engine::Weak<BattleUI_CoinPriceIcon> roundGainCoin, winStreakGainCoin, loseStreakGainCoin, interestGainCoin;
  engine::Weak<BattleUI_CoinPriceIcon> extraGainCoin1, extraGainCoin2, extraGainCoin3, totalGainCoin;
  engine::Weak<engine::Node> roundGainHolder, winStreakGainHolder, loseStreakGainHolder, interestGainHolder;
  engine::Weak<engine::Node> extraGainHolder1, extraGainHolder2, extraGainHolder3, totalGainHolder, healthLossHolder;
  engine::Weak<engine::CanvasGroup> roundGainCanvas, winStreakGainCanvas, loseStreakGainCanvas, interestGainCanvas;
  engine::Weak<engine::CanvasGroup> extraGainCanvas1, extraGainCanvas2, extraGainCanvas3, totalGainCanvas,
      healthLossCanvas;
  engine::Weak<engine::RectTransform> gainHolderMain;
  engine::Weak<engine::CanvasGroup> canvasGroup;
  engine::Weak<engine::HorizontalLayoutGroup> healthLayout, roundgainLayout, totalLayout;

  void ActivateGoldGainSign(const PostRoundData& postRoundData, bool isPlayerAtMaxHP);
  void RoundInfoAnimation();
  engine::Routine toggleLayoutGroup(bool status);

  static void RegisterComponentType();

 protected:
  void OnDisable() override;

 private:
  struct Row {
    engine::Weak<engine::Label>* label;
    engine::Weak<BattleUI_CoinPriceIcon>* tag;
    engine::Weak<engine::Node>* holder;
    engine::Weak<engine::CanvasGroup>* canvas;
  };
  // The rows in the order they slide in: health, round gain, interest, win streak, loss
  // streak, synergy effects 1 to 3, total.
  std::array<Row, 9> RowsInEntranceOrder();
  static void ShowRow(const Row& row, const std::string& text, engine::Color color, const int* amount);
  void SetLayoutsEnabled(bool on);
  void CancelTweens();

  std::vector<engine::TweenId> tweens_;
};

}  // namespace Skarnvald
