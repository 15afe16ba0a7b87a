#pragma once
// The small bar kept above one board unit in the battle page's canvas: level stars, and in
// a fight a health bar with a trailing drain, an armour bar and a mana bar.
//
// Lent to a board unit by BattleUI_UnitStatusBarController and given back to its pool when
// the unit releases it; the board unit pushes every change of level, health, armour and
// mana into it. While active it follows its unit each frame through the base camera's
// viewport projection. A maximum of zero (health or mana) gives an empty bar. Tweens are
// owned by the bar. Main loop only.
#include <vector>

#include "battlefield/i_unit_status_bar.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Canvas;
class LayoutGroup;
class Image;
class Node;
class RectTransform;
}  // namespace engine

namespace Skarnvald {

class BoardUnit;
class PageElement_FocusEffect;

class BattleUI_UnitStatusBar : public engine::Cloneable<BattleUI_UnitStatusBar>, public IUnitStatusBar {
 public:
  static constexpr float HEALTH_TRAIL_TIME = 0.4f;
  static constexpr float WHITE_FLASH_TIME = 0.15f;
  // Height above the unit's feet that the bar is kept at, in world units.
  static constexpr float HEIGHT_ABOVE_UNIT = 1.0f;

  // Settings of the template.
  engine::RectTransform* rectTransform = nullptr;
  std::vector<engine::Weak<engine::Node>> levelHolder;  // element i: level i + 1
  engine::Weak<engine::Node> barsHolder;
  engine::Weak<engine::Image> healthBarFill;
  engine::Weak<engine::Image> healthBarAnimationElement;
  engine::Weak<engine::Image> whiteBar;
  engine::Weak<engine::Image> healthBarDividerImage;
  engine::Weak<engine::Image> armorBarFill;
  engine::Weak<engine::Node> armorHolder;
  engine::Weak<engine::Image> manaBarFill;
  engine::Weak<engine::Node> manaHolder;
  std::string redBar, greenBar;  // health fill sprites: other team, south team
  engine::Weak<engine::Image> synergyIcon;
  engine::Weak<engine::Node> synergyHolder, glowHolder;

  // max(current, 0) / max, within 0..1; 0 when max is not positive.
  static float Fraction(int current, int max);

  void Setup(BoardUnit* boardUnit);
  void SetStyle(VisualStyle style);
  void SetSynergyIcon(bool toggle);
  // Moves the bar over its unit when the unit moved since the last call.
  void Reposition();

  // --- effects of the bar that no flow of the match asks for yet (on its focus effect)
  engine::Weak<PageElement_FocusEffect> focusEffect;
  engine::Weak<engine::LayoutGroup> dividerHolder;
  // A glow around the bar grows in (0.5 s) or shrinks away (0.2 s).
  void UnitGlowEffect(bool toggle);
  // A flash: two lines stretch out while the centre shrinks, then it fades.
  void ActivateSpawnEffect();
  // The pulsing focus rings on or off.
  void ToggleFocusEffect(bool toggle);
  // Arranges the divider marks for one frame.
  void LayoutDividerHolder();

  // --- IUnitStatusBar
  void SetInitialStyle(BoardUnit* boardUnit) override;
  void SetVisualStyle(VisualStyle style) override { SetStyle(style); }
  void SetDataForNewRound() override;
  void UpdateHealth(int healthCurrent, int healthMax, bool doAnimate) override;
  void UpdateArmor(int armorCurrent, int armorMax) override;
  void UpdateMana(int manaCurrent, int manaMax) override;
  void UpdateLevel(int level) override;

  // --- state for the controller and tests
  BoardUnit* currentBoardUnit() const;
  VisualStyle currentVisualStyle() const { return currentVisualStyle_; }
  engine::Vector2 viewportPosition() const { return viewportPosition_; }
  // The unit no longer holds this bar (released, or the bar is going).
  void Unbind();

  static void RegisterComponentType();

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void ShowLevel(int level, bool show);
  void MoveTo(engine::Vector3 unitPosition);

  engine::Weak<BoardUnit> currentBoardUnit_;
  engine::Weak<engine::Canvas> canvasRectTransform_;
  engine::Vector3 previousUnitPosition_;
  engine::Vector2 viewportPosition_;
  VisualStyle currentVisualStyle_ = VisualStyle::NONE;
};

}  // namespace Skarnvald
