/*
 * Writes an amount and a tint on a coin tag and plays the effect for gained gold. The effect runs
 * three things side by side, the number counting up, a coin dropping and the tag's own coin
 * squashing, all timed by GEM_GAIN_STEP_TIME. Setup must have stored the new total first, because
 * the effect works back from it. The tween ids are kept in members so that a new effect or the
 * tag's end can stop them.
 */
#include "battle_ui/shop/battle_ui_coin_price_icon.h"

#include <cmath>
#include <string>

#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"

namespace Skarnvald {

namespace {
// "n0": a whole number with group separators.
std::string Grouped(int value) {
  // Widened before the minus sign, since negating the smallest int would overflow.
  std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three: 1250 has three left at i = 1
    // and gives "1,250".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return value < 0 ? "-" + out : out;
}
}  // namespace

void BattleUI_CoinPriceIcon::Setup(int value) {
  if (engine::Label* l = label.Get()) l->SetText(std::to_string(value));
  currentAmountOfGems = value;
}

void BattleUI_CoinPriceIcon::SetTint(engine::Color color) {
  if (engine::Label* l = label.Get()) l->SetColor(color);
  if (engine::Image* c = coin.Get()) c->SetColor(color);
}

void BattleUI_CoinPriceIcon::CancelEffect() {
  engine::Tweens::Cancel(countTween_);
  engine::Tweens::Cancel(dropTween_);
  engine::Tweens::Cancel(squashTween_);
  engine::Tweens::Cancel(squashTimer_);
  countTween_ = dropTween_ = squashTween_ = squashTimer_ = 0;
}

// With 12 stored and 3 gained, the label drops to 9, waits 0.15 s and counts to 12 over 0.45 s.
// Zero or a negative gain does nothing.
void BattleUI_CoinPriceIcon::GemGainEffectActivate(int gemsGained) {
  if (gemsGained <= 0) return;
  // An effect still running would go on writing the same label and coin.
  CancelEffect();
  currentAmountOfGems -= gemsGained;
  if (engine::Label* l = label.Get()) l->SetText(std::to_string(currentAmountOfGems));
  const int from = currentAmountOfGems;
  // The full total is stored again at once, so a count cut short by the next effect does not lose
  // gold from it.
  currentAmountOfGems += gemsGained;
  engine::Weak<BattleUI_CoinPriceIcon> self(this);
  countTween_ = engine::Tweens::Value(this, float(from), float(currentAmountOfGems), gemsGained * GEM_GAIN_STEP_TIME)
                    .SetDelay(GEM_GAIN_STEP_TIME)
                    .OnUpdate([self](float v) {
                      if (BattleUI_CoinPriceIcon* me = self.Get())
                        if (engine::Label* l = me->label.Get()) l->SetText(Grouped(int(std::lround(v))));
                    })
                    .id();
  if (engine::Image* drop = gemGain.Get()) {
    drop->node()->SetActive(true);
    if (engine::RectTransform* rect = drop->node()->GetComponent<engine::RectTransform>()) {
      rect->anchoredPosition.y = 100;
      // Falls from 100 to 0 once for each coin gained and is hidden after the last fall.
      dropTween_ = engine::Tweens::AnchorPos(rect, {rect->anchoredPosition.x, 0}, GEM_GAIN_STEP_TIME)
                       .SetLoops(gemsGained)
                       .OnComplete([self] {
                         if (BattleUI_CoinPriceIcon* me = self.Get())
                           if (engine::Image* d = me->gemGain.Get()) d->node()->SetActive(false);
                       })
                       .id();
    }
  }
  // The coin squashes as each dropped coin lands: every step, n times, each squash
  // starting again from full height.
  if (coin.Get()) {
    // Uses the drop's step time and loop count, which keeps the squashes in time with the
    // landings.
    squashTimer_ = engine::Tweens::DelayedCall(this, GEM_GAIN_STEP_TIME,
                                               [self] {
                                                 if (BattleUI_CoinPriceIcon* me = self.Get()) me->SquashCoin();
                                               })
                       .SetLoops(gemsGained)
                       .id();
  }
}

void BattleUI_CoinPriceIcon::SquashCoin() {
  // A squash lasts 0.2 s but the coins land 0.15 s apart, so the former one is still running and
  // would fight over the scale.
  engine::Tweens::Cancel(squashTween_);
  engine::Weak<BattleUI_CoinPriceIcon> self(this);
  auto setY = [self](float y) {
    if (BattleUI_CoinPriceIcon* me = self.Get())
      if (engine::Image* img = me->coin.Get()) {
        const engine::Vector3 s = img->node()->localScale();
        img->node()->SetLocalScale({s.x, y, s.z});
      }
  };
  setY(1);
  // Shrinks to 0.7 of the height and then snaps back to 1.
  squashTween_ = engine::Tweens::Value(this, 1, COIN_SQUASH_Y, COIN_SQUASH_TIME)
                     .OnUpdate(setY)
                     .OnComplete([setY] { setY(1); })
                     .id();
}

void BattleUI_CoinPriceIcon::OnDestroy() { CancelEffect(); }

void BattleUI_CoinPriceIcon::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<BattleUI_CoinPriceIcon>("BattleUI_CoinPriceIcon")
      .Field("label", &BattleUI_CoinPriceIcon::label)
      .Field("coin", &BattleUI_CoinPriceIcon::coin)
      .Field("gemGain", &BattleUI_CoinPriceIcon::gemGain);
}

}  // namespace Skarnvald
