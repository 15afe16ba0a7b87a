#pragma once
// One side's panel of the fight in focus: the player's name, health (bar over the
// captain's catalogue health, and number), army size and gold. Hidden when created,
// shown by UpdatePlayerInfo, hidden again at the fight's end. The tutorial animates its
// icons and glows. Main loop only.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Image;
class Label;
class Node;
class RectTransform;
}  // namespace engine

namespace Skarnvald {

class BattlePlayer;

class BattleUI_FightingCaptainsStats : public engine::Cloneable<BattleUI_FightingCaptainsStats> {
 public:
  engine::Weak<engine::Label> playerNameLabel, playerHealthLabel, maxUnitCountLabel, gemAmountLabel;
  int healthPointsMax = 0;
  engine::Weak<engine::Image> healthIcon, gemIcon;
  engine::Weak<engine::RectTransform> unitIcon;
  engine::Weak<engine::Image> healthBarFill;
  std::string healthBarGreen, healthBarRed;  // sprites
  engine::Weak<engine::Node> statsGlow, captainGlow;

  void UpdatePlayerInfo(const std::shared_ptr<BattlePlayer>& player);
  void UpdateHealth(int health);
  void ToggleVisibility(bool toggle);
  // Tutorial hooks.
  void FightingCaptainsStatsGlowEffect(bool toggle);
  void FightingCaptainsModelGlowEffect(bool toggle);
  void ShowcaseIcons(bool toggle);
  void ShowcaseArmySize();

  static void RegisterComponentType();

 protected:
  void Awake() override;

 private:
  static void Glow(engine::Node* glow, bool toggle);
};

}  // namespace Skarnvald
