/*
 * Shows the gold and health results of a round as a panel of rows that drop into place one after
 * another and then fade out. ActivateGoldGainSign fills and activates the rows that apply, has the
 * layout groups place them, and starts the panel's fades. The layouts are then switched off at the
 * end of the frame, and shortly after, RoundInfoAnimation moves the rows to the positions they
 * were given. That order is needed because an enabled layout could set the rows' positions against
 * the tweens. The ids of running tweens are gathered in tweens_, so a new activation can cancel
 * the previous one.
 */
#include "battle_ui/round_hud/battle_ui_gold_gain_sign_controller.h"

#include <string>

#include "battle_ui/shop/battle_ui_coin_price_icon.h"
#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "game/helpers/localize_helper.h"

namespace Skarnvald {

// The order decides both the stagger of the entrance and the indices ActivateGoldGainSign uses:
// health at 0, extra gold at 5 to 7, total at 8. Moving a row here means changing those indices
// too. The entries point at this object's members, so they must not outlive it. Health has no
// coin, hence the null.
std::array<BattleUI_GoldGainSignController::Row, 9> BattleUI_GoldGainSignController::RowsInEntranceOrder() {
  return {{{&healthLossLabel, nullptr, &healthLossHolder, &healthLossCanvas},
           {&roundGainLabel, &roundGainCoin, &roundGainHolder, &roundGainCanvas},
           {&interestGainLabel, &interestGainCoin, &interestGainHolder, &interestGainCanvas},
           {&winStreakGainLabel, &winStreakGainCoin, &winStreakGainHolder, &winStreakGainCanvas},
           {&loseStreakGainLabel, &loseStreakGainCoin, &loseStreakGainHolder, &loseStreakGainCanvas},
           {&extraGoldLabel1, &extraGainCoin1, &extraGainHolder1, &extraGainCanvas1},
           {&extraGoldLabel2, &extraGainCoin2, &extraGainHolder2, &extraGainCanvas2},
           {&extraGoldLabel3, &extraGainCoin3, &extraGainHolder3, &extraGainCanvas3},
           {&totalGainLabel, &totalGainCoin, &totalGainHolder, &totalGainCanvas}}};
}

// The amount goes to the coin tag, not into the text. A null amount or a row without a tag skips
// the coin, as for health, whose number is part of its text. Activating the holder is what makes
// RoundInfoAnimation include the row.
void BattleUI_GoldGainSignController::ShowRow(const Row& row, const std::string& text, engine::Color color,
                                              const int* amount) {
  if (engine::Label* label = row.label->Get()) {
    label->SetText(text);
    label->SetColor(color);
  }
  if (amount && row.tag)
    if (BattleUI_CoinPriceIcon* tag = row.tag->Get()) tag->Setup(*amount);
  if (engine::Node* holder = row.holder->Get()) holder->SetActive(true);
}

void BattleUI_GoldGainSignController::ActivateGoldGainSign(const PostRoundData& data, bool isPlayerAtMaxHP) {
  if (CurrentUIState() == UIState::GAME_END) return;
  // Fades, row moves or a delayed start left from an earlier round would otherwise act on the rows
  // being filled now.
  CancelTweens();
  const auto rows = RowsInEntranceOrder();
  // Rows are switched on one by one below, so each must start hidden or a row from the last round
  // would stay.
  for (const Row& row : rows)
    if (engine::Node* holder = row.holder->Get()) holder->SetActive(false);
  const Row& health = rows[0];
  const Row &round = rows[1], &interest = rows[2], &win = rows[3], &loss = rows[4], &total = rows[8];
  const engine::Color white = engine::Color::white();

  // Zero amounts show no row. The order of these calls has no effect on the entrance, which
  // follows the array.
  if (data.Gold.Round > 0) ShowRow(round, ROUND_GAIN_TEXT, white, &data.Gold.Round);
  if (data.Gold.WinStreak > 0) ShowRow(win, WIN_STREAK_TEXT, white, &data.Gold.WinStreak);
  if (data.Gold.LossStreak > 0) ShowRow(loss, LOSS_STREAK_TEXT, white, &data.Gold.LossStreak);
  if (data.Gold.Interest > 0) ShowRow(interest, INTEREST_TEXT, white, &data.Gold.Interest);
  // At most three effects are shown, in the order given; further ones get no row of their own. The
  // second effect, k = 1, lands in rows[6]. Unlike the gains above, an effect is shown even at
  // zero or below, with a negative one in red.
  for (std::size_t k = 0; k < 3 && k < data.Gold.SynergyEffects.size(); ++k) {
    const PostRoundSynergyEffect& effect = data.Gold.SynergyEffects[k];
    ShowRow(rows[5 + k], LocalizeHelper::GetSynergyFactionName(effect.Type), effect.Amount < 0 ? RED : white,
            &effect.Amount);
  }
  // A change of -7 gives "-7" and the loss text in red. A gain is shown in green unless the player
  // is at maximum health, and a change of 0 shows no health row.
  const int change = data.Health.Total;
  if (change < 0)
    ShowRow(health, std::to_string(change) + HEALTH_LOSS_TEXT, RED, nullptr);
  else if (!isPlayerAtMaxHP && change > 0)
    ShowRow(health, std::to_string(change) + HEALTH_GAIN_TEXT, GREEN, nullptr);
  // The total is shown whatever its value, so the panel has at least this row.
  ShowRow(total, TOTAL_TEXT, white, &data.Gold.Total);

  node()->SetActive(true);
  if (engine::CanvasGroup* g = canvasGroup.Get()) {
    // Both fades are queued now: in over the first second, then out from 5.0 s to 5.5 s.
    tweens_.push_back(engine::Tweens::Alpha(g, 1, 1.0f).SetEase(engine::Ease::OutQuint).id());
    tweens_.push_back(engine::Tweens::Alpha(g, 0, 0.5f).SetEase(engine::Ease::OutQuint).SetDelay(5.0f).id());
  }
  // An earlier activation may have left the layouts off. They are arranged at once, the main
  // holder's groups first, so that the rows have their final places before the animation reads
  // them.
  SetLayoutsEnabled(true);
  if (engine::RectTransform* main = gainHolderMain.Get())
    for (auto* group : main->node()->GetComponents<engine::LayoutGroup>()) group->Arrange();
  for (auto* group : {healthLayout.Get(), roundgainLayout.Get(), totalLayout.Get()})
    if (group) group->Arrange();
  // Waits for the end of the frame, then switches the layouts off to leave the rows free to move.
  StartRoutine(toggleLayoutGroup(false));
  engine::Weak<BattleUI_GoldGainSignController> self(this);
  // The delay leaves room for the layouts to be switched off first. The weak reference turns the
  // call into nothing if the controller is gone by then.
  tweens_.push_back(engine::Tweens::DelayedCall(this, 0.025f, [self] {
                      if (auto* s = self.Get()) s->RoundInfoAnimation();
                    }).id());
}

// Expects the layouts to have placed the rows already, since it takes each row's current y as its
// target. All rows start from one common height and enter 0.15 s apart.
void BattleUI_GoldGainSignController::RoundInfoAnimation() {
  const engine::RectTransform* main = gainHolderMain.Get();
  // Size times world scale: a height of 400 at scale 0.5 gives 200, to which TWEEN_RESET_TARGET is
  // added. Without a main holder the height counts as 0.
  const float height = main ? main->size().y * main->node()->lossyScale().y : 0.0f;
  const float startY = height + TWEEN_RESET_TARGET;
  float d = 0;
  for (const Row& row : RowsInEntranceOrder()) {
    engine::Node* holder = row.holder->Get();
    // Hidden rows are passed over before the delay grows, so they leave no gap: three visible rows
    // start at 0, 0.15 and 0.30 s, and the last arrives at 0.80 s.
    if (!holder || !holder->activeSelf()) continue;
    engine::CanvasGroup* group = row.canvas->Get();
    // Made invisible at once, so a row waiting for its delay isn't seen at its final place. A row
    // without a canvas group still moves, but doesn't fade in.
    if (group) group->SetAlpha(0);
    const engine::Vector3 at = holder->localPosition();
    auto* rect = holder->GetComponent<engine::RectTransform>();
    // Read and written in the same space: the anchored position where there is a rect transform,
    // the local position otherwise. OnUpdate makes the same choice.
    const float targetY = rect ? rect->anchoredPosition.y : at.y;
    engine::Weak<engine::Node> h(holder);
    // The row moves on its local y from the start height to where the layout put it.
    tweens_.push_back(engine::Tweens::Value(holder, startY, targetY, 0.5f)
                          .SetEase(engine::Ease::InOutQuint)
                          .SetDelay(d)
                          .OnUpdate([h](float y) {
                            // The holder may be destroyed while its tween runs, so it is looked up
                            // again at each update.
                            engine::Node* n = h.Get();
                            if (!n) return;
                            if (auto* r = n->GetComponent<engine::RectTransform>()) {
                              r->anchoredPosition.y = y;
                            } else {
                              engine::Vector3 p = n->localPosition();
                              p.y = y;
                              n->SetLocalPosition(p);
                            }
                          })
                          .id());
    if (group) tweens_.push_back(engine::Tweens::Alpha(group, 1, 0.2f).SetDelay(d).id());
    d += 0.15f;
  }
}

// A coroutine: the layouts keep their state until the frame ends, and take the new one after that.
engine::Routine BattleUI_GoldGainSignController::toggleLayoutGroup(bool status) {
  auto end = engine::EndOfFrame();
  co_await end;
  SetLayoutsEnabled(status);
}

void BattleUI_GoldGainSignController::SetLayoutsEnabled(bool on) {
  for (auto* group : {healthLayout.Get(), roundgainLayout.Get(), totalLayout.Get()})
    if (group) group->SetEnabled(on);
}

// Ids are removed from tweens_ only here, so the list also holds finished tweens until the next
// activation.
void BattleUI_GoldGainSignController::CancelTweens() {
  for (engine::TweenId id : tweens_) engine::Tweens::Cancel(id);
  tweens_.clear();
}

// Undoes the switch-off made for the animation, so the layouts are enabled again the next time the
// panel is shown.
void BattleUI_GoldGainSignController::OnDisable() { SetLayoutsEnabled(true); }

void BattleUI_GoldGainSignController::RegisterComponentType() {
  using C = BattleUI_GoldGainSignController;
  // Registers the widget references; tweens_ is running state and is left out.
  engine::ComponentRegistry::Instance()
      .Register<C>("BattleUI_GoldGainSignController")
      .Field("roundGainLabel", &C::roundGainLabel)
      .Field("winStreakGainLabel", &C::winStreakGainLabel)
      .Field("loseStreakGainLabel", &C::loseStreakGainLabel)
      .Field("interestGainLabel", &C::interestGainLabel)
      .Field("extraGoldLabel1", &C::extraGoldLabel1)
      .Field("extraGoldLabel2", &C::extraGoldLabel2)
      .Field("extraGoldLabel3", &C::extraGoldLabel3)
      .Field("totalGainLabel", &C::totalGainLabel)
      .Field("healthLossLabel", &C::healthLossLabel)
      .Field("roundGainCoin", &C::roundGainCoin)
      .Field("winStreakGainCoin", &C::winStreakGainCoin)
      .Field("loseStreakGainCoin", &C::loseStreakGainCoin)
      .Field("interestGainCoin", &C::interestGainCoin)
      .Field("extraGainCoin1", &C::extraGainCoin1)
      .Field("extraGainCoin2", &C::extraGainCoin2)
      .Field("extraGainCoin3", &C::extraGainCoin3)
      .Field("totalGainCoin", &C::totalGainCoin)
      .Field("roundGainHolder", &C::roundGainHolder)
      .Field("winStreakGainHolder", &C::winStreakGainHolder)
      .Field("loseStreakGainHolder", &C::loseStreakGainHolder)
      .Field("interestGainHolder", &C::interestGainHolder)
      .Field("extraGainHolder1", &C::extraGainHolder1)
      .Field("extraGainHolder2", &C::extraGainHolder2)
      .Field("extraGainHolder3", &C::extraGainHolder3)
      .Field("totalGainHolder", &C::totalGainHolder)
      .Field("healthLossHolder", &C::healthLossHolder)
      .Field("roundGainCanvas", &C::roundGainCanvas)
      .Field("winStreakGainCanvas", &C::winStreakGainCanvas)
      .Field("loseStreakGainCanvas", &C::loseStreakGainCanvas)
      .Field("interestGainCanvas", &C::interestGainCanvas)
      .Field("extraGainCanvas1", &C::extraGainCanvas1)
      .Field("extraGainCanvas2", &C::extraGainCanvas2)
      .Field("extraGainCanvas3", &C::extraGainCanvas3)
      .Field("totalGainCanvas", &C::totalGainCanvas)
      .Field("healthLossCanvas", &C::healthLossCanvas)
      .Field("gainHolderMain", &C::gainHolderMain)
      .Field("canvasGroup", &C::canvasGroup)
      .Field("healthLayout", &C::healthLayout)
      .Field("roundgainLayout", &C::roundgainLayout)
      .Field("totalLayout", &C::totalLayout);
}

}  // namespace Skarnvald
