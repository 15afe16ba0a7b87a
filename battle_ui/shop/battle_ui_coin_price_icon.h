#pragma once
// A small price tag: a coin and a number. Shop prices, the army-size and reroll prices
// and the shop button's gold count use it; the gold count also plays a count-up when
// gold is gained. Its tweens are owned by the tag and die with it. Main loop only.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/tween.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace Skarnvald {

class BattleUI_CoinPriceIcon : public engine::Cloneable<BattleUI_CoinPriceIcon> {
 public:
  static constexpr float GEM_GAIN_STEP_TIME = 0.15f;
  static constexpr float COIN_SQUASH_TIME = 0.2f;
  static constexpr float COIN_SQUASH_Y = 0.7f;

  // Settings of the template.
  engine::Weak<engine::Label> label;
  engine::Weak<engine::Image> coin;
  engine::Weak<engine::Image> gemGain;  // may be unset

  int currentAmountOfGems = 0;

  // Shows `value` as a plain decimal integer.
  void Setup(int value);
  // Counts up from the shown value minus `gemsGained` to the value, a coin dropping in
  // at each step and the coin squashing as it lands.
  void GemGainEffectActivate(int gemsGained);
  // The coin and the number together in one tint (grey when the price is out of reach).
  void SetTint(engine::Color color);

  static void RegisterComponentType();

 protected:
  void OnDestroy() override;

 private:
  void CancelEffect();
  void SquashCoin();
  engine::TweenId countTween_ = 0;
  engine::TweenId dropTween_ = 0;
  engine::TweenId squashTween_ = 0;
  engine::TweenId squashTimer_ = 0;
};

}  // namespace Skarnvald
