/*
 * Turns one unit's data into what its bar shows and where it stands. Setup binds the unit, pushes
 * its numbers, picks a style and places the bar; later changes come in through the Update methods,
 * and Unbind ends the loan. The current style is shared state: SetStyle stores it and UpdateLevel
 * reads it to decide whether stars may show. The unit and the images are held weakly and looked up
 * at each use, so a missing one only skips its own step.
 */
#include "battle_ui/status/battle_ui_unit_status_bar.h"

#include <algorithm>

#include "app/configs/synergy_config.h"
#include "app/device/camera_manager.h"
#include "app/pages/gui_manager.h"
#include "app/pages/page_manager.h"
#include "battle/battle_engine.h"
#include "battle/battle_manager.h"
#include "battle_ui/layout_once.h"
#include "battle_ui/page_element_synergy.h"
#include "battle_ui/tutorial/page_element_focus_effect.h"
#include "battlefield/battle_board.h"
#include "battlefield/board_unit.h"
#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/core/tween.h"
#include "engine/media/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"

namespace Skarnvald {

namespace {
void SetShown(const engine::Weak<engine::Node>& node, bool show) {
  if (engine::Node* n = node.Get()) n->SetActive(show);
}
// Health at which the divider colour's red channel reaches 1 is 10 000.
constexpr float kDividerHealthPerByte = 39.21568f;
}  // namespace

// Both ends are clamped: 450 of 500 gives 0.9, 600 of 500 gives 1 and -20 of 500 gives 0. The test
// of max comes first because it is the divisor.
float BattleUI_UnitStatusBar::Fraction(int current, int max) {
  if (max <= 0) return 0;
  return std::clamp(static_cast<float>(std::max(current, 0)) / static_cast<float>(max), 0.0f, 1.0f);
}

void BattleUI_UnitStatusBar::Awake() {
  if (!rectTransform) rectTransform = node()->GetComponent<engine::RectTransform>();
  // Looked up once. Without a page manager the canvas stays empty, and MoveTo then works out the
  // viewport position but leaves the rect where it is.
  if (PageManager* pages = GUIManager::IsInstantiated() ? GUIManager::Page() : nullptr)
    canvasRectTransform_ = engine::Weak<engine::Canvas>(pages->mainCanvas);
}

// The unit's pointer is cleared only if it still names this bar, so another bar given to the unit
// since then stays in place.
void BattleUI_UnitStatusBar::OnDestroy() {
  // The unit must not keep a pointer to a bar that is gone.
  if (BoardUnit* unit = currentBoardUnit_.Get(); unit && unit->BattleStatusBar == this) unit->BattleStatusBar = nullptr;
  currentBoardUnit_ = {};
}

BoardUnit* BattleUI_UnitStatusBar::currentBoardUnit() const { return currentBoardUnit_.Get(); }

// Does not touch the unit's own pointer to the bar; the caller clears that. Going back to NONE
// also makes a later FIGHTING a real change, so SetStyle works out the armour and mana holders for
// the next unit instead of returning early.
void BattleUI_UnitStatusBar::Unbind() {
  currentBoardUnit_ = {};
  // A bar lent again starts without the last unit's style (and its armour and mana holders).
  SetStyle(VisualStyle::NONE);
}

// The binding has to come first, since both SetDataForNewRound and SetStyle read the unit from it
// rather than from a parameter.
void BattleUI_UnitStatusBar::Setup(BoardUnit* boardUnit) {
  currentBoardUnit_ = engine::Weak<BoardUnit>(boardUnit);
  SetDataForNewRound();
  SetInitialStyle(boardUnit);
  // A bar from the pool still stands where its last unit was: place it whatever the
  // position it remembers.
  if (boardUnit && boardUnit->node()) MoveTo(boardUnit->node()->position());
}

void BattleUI_UnitStatusBar::SetDataForNewRound() {
  BoardUnit* unit = currentBoardUnit_.Get();
  if (!unit || !unit->UnitData()) return;
  const Unit& data = *unit->UnitData();
  UpdateLevel(data.Level());
  // Not animated: the trail jumps to the new value, so a new round or a new unit does not start
  // with a drain from the old one.
  UpdateHealth(data.HealthCurrent, data.HealthMax(), false);
  UpdateArmor(data.ArmorCurrent, data.ArmorMax());
  UpdateMana(data.ManaCurrent, data.ManaMax);
  if (engine::Image* fill = healthBarFill.Get()) fill->SetSprite(data.IsSouthTeam ? greenBar : redBar);
}

void BattleUI_UnitStatusBar::SetInitialStyle(BoardUnit* boardUnit) {
  if (!boardUnit || !boardUnit->UnitData()) return;
  const Unit& data = *boardUnit->UnitData();
  BattleEngine* engine = BattleManager::Engine();
  // Tested before the playback, so a unit that starts off the board has neither bars nor stars
  // even when its bar is lent in mid-fight.
  if (data.StartOffBoard) {
    SetStyle(VisualStyle::CLEAR);
  } else if (engine && engine->PlaybackIsRunning()) {
    SetStyle(data.IsDead ? VisualStyle::DEAD : VisualStyle::FIGHTING);
  } else {
    SetStyle(VisualStyle::IDLE);
  }
}

// Decides which holders are visible. The unit may be missing, as it is when Unbind calls this; the
// armour and mana holders then count as not needed and the level as 0.
void BattleUI_UnitStatusBar::SetStyle(VisualStyle style) {
  if (style == currentVisualStyle_) return;
  BoardUnit* unit = currentBoardUnit_.Get();
  const Unit* data = unit && unit->UnitData() ? unit->UnitData().get() : nullptr;
  switch (style) {
    case VisualStyle::IDLE: SetShown(barsHolder, false); break;
    case VisualStyle::FIGHTING:
      SetShown(armorHolder, data && data->ArmorMax() > 0);
      SetShown(manaHolder, data && data->ManaMax > 0);
      // The red channel carries the maximum health to the divider image: 2000 / 39.21568 / 255 is
      // about 0.2.
      if (engine::Image* dividers = healthBarDividerImage.Get(); dividers && data)
        dividers->SetColor({static_cast<float>(data->HealthMax()) / kDividerHealthPerByte / 255.0f, 1, 1, 1});
      SetShown(barsHolder, true);
      break;
    case VisualStyle::NONE:
    case VisualStyle::CLEAR:
    case VisualStyle::DEAD:
      SetShown(barsHolder, false);
      for (const auto& stars : levelHolder) SetShown(stars, false);
      break;
  }
  // Stored before UpdateLevel runs, because that method reads it; in the other order the stars
  // would follow the style just left.
  currentVisualStyle_ = style;
  // IDLE and FIGHTING show the star group of the unit's level; the others none.
  UpdateLevel(data ? data->Level() : 0);
}

void BattleUI_UnitStatusBar::UpdateLevel(int level) {
  // Styles without stars keep them hidden through level changes and new rounds.
  const bool starsShown = currentVisualStyle_ == VisualStyle::IDLE || currentVisualStyle_ == VisualStyle::FIGHTING;
  // Level 2 shows element 1 and hides the rest. Level 0, or a level beyond the list, matches no
  // element and hides them all.
  for (std::size_t i = 0; i < levelHolder.size(); ++i)
    SetShown(levelHolder[i], starsShown && level == static_cast<int>(i) + 1);
}

// The fill jumps to the new value while the white bar and the trail start at the old one and
// follow. On a hit from 500 to 450 of 500 the fill is at 0.9 at once, the other two go from 1 to
// 0.9 in HEALTH_TRAIL_TIME, and the white fades out in WHITE_FLASH_TIME.
void BattleUI_UnitStatusBar::UpdateHealth(int healthCurrent, int healthMax, bool doAnimate) {
  engine::Image* fill = healthBarFill.Get();
  engine::Image* white = whiteBar.Get();
  if (!fill || !white) return;
  const float target = Fraction(healthCurrent, healthMax);
  fill->SetFillAmount(target);
  engine::Image* trail = healthBarAnimationElement.Get();
  // The trail's fill amount is the only record of the old value, so a hit during a drain goes on
  // from where the trail stands. Without a trail image the two values are equal and nothing is
  // animated.
  const float trailing = trail ? trail->fillAmount() : target;
  white->SetFillAmount(trailing);
  if (trailing == target) return;
  const engine::Color flash = white->color();
  if (!doAnimate) {
    if (trail) trail->SetFillAmount(target);
    white->SetFillAmount(target);
    return;
  }
  // The tween callbacks hold weak references, so an update that comes after an image is gone does
  // nothing.
  engine::Weak<engine::Image> trailRef = healthBarAnimationElement, whiteRef = whiteBar;
  engine::Tweens::Value(this, trailing, target, HEALTH_TRAIL_TIME).OnUpdate([trailRef, whiteRef](float v) {
    if (engine::Image* t = trailRef.Get()) t->SetFillAmount(v);
    if (engine::Image* w = whiteRef.Get()) w->SetFillAmount(v);
  });
  // Only the alpha is animated; red, green and blue keep the values read before the tweens began.
  engine::Tweens::Value(this, 1, 0, WHITE_FLASH_TIME).OnUpdate([whiteRef, flash](float a) {
    if (engine::Image* w = whiteRef.Get()) w->SetColor({flash.r, flash.g, flash.b, a});
  });
}

// Hides the holder at zero but does not show it again; that happens in SetStyle on a change to
// FIGHTING.
void BattleUI_UnitStatusBar::UpdateArmor(int armorCurrent, int armorMax) {
  if (armorCurrent <= 0) {
    SetShown(armorHolder, false);
    return;
  }
  if (engine::Image* fill = armorBarFill.Get()) fill->SetFillAmount(Fraction(armorCurrent, armorMax));
}

// Sets the fill only. Whether the mana bar is visible is settled in SetStyle, from the unit's
// maximum.
void BattleUI_UnitStatusBar::UpdateMana(int manaCurrent, int manaMax) {
  if (engine::Image* fill = manaBarFill.Get()) fill->SetFillAmount(Fraction(manaCurrent, manaMax));
}

// The sprite is refreshed whichever way the toggle goes. With no unit bound the icon keeps its
// last sprite, yet both holders still follow the toggle.
void BattleUI_UnitStatusBar::SetSynergyIcon(bool toggle) {
  BoardUnit* unit = currentBoardUnit_.Get();
  // The running client's synergy art, as the synergy widgets take it.
  if (engine::Image* icon = synergyIcon.Get(); icon && unit && unit->UnitData())
    icon->SetSprite(PageElement_Synergy::ArmySynergyConfig().GetSpriteFromType(unit->UnitData()->FactionSynergy));
  SetShown(synergyHolder, toggle);
  SetShown(glowHolder, toggle);
}

void BattleUI_UnitStatusBar::LateUpdate() { Reposition(); }

void BattleUI_UnitStatusBar::Reposition() {
  BoardUnit* unit = currentBoardUnit_.Get();
  if (!unit || !unit->node()) return;
  const engine::Vector3 position = unit->node()->position();
  // A unit standing still costs no projection. Setup calls MoveTo directly, since a reused bar may
  // remember the very position its new unit has.
  if (position != previousUnitPosition_) MoveTo(position);
  previousUnitPosition_ = position;
}

void BattleUI_UnitStatusBar::MoveTo(engine::Vector3 unitPosition) {
  previousUnitPosition_ = unitPosition;
  CameraManager* cameras = GUIManager::IsInstantiated() ? GUIManager::Camera() : nullptr;
  if (engine::Camera* camera = cameras ? cameras->CurrentBaseCamera() : nullptr) {
    // The height is added in world space before projecting, so the gap on the screen scales with
    // the view. With no camera the last viewport position is kept.
    const engine::Vector3 v = camera->WorldToViewportPoint(unitPosition + engine::Vector3{0, HEIGHT_ABOVE_UNIT, 0});
    viewportPosition_ = {v.x, v.y};
  }
  engine::Canvas* canvas = canvasRectTransform_.Get();
  if (!rectTransform || !canvas) return;
  const float w = canvas->size.x, h = canvas->size.y;
  // Viewport coordinates run from 0 to 1, while the anchored position is an offset from the canvas
  // centre: on a canvas 1080 wide, x 0.75 gives 810 - 540 = 270, and 0.5 gives 0.
  rectTransform->anchoredPosition = {viewportPosition_.x * w - w * 0.5f, viewportPosition_.y * h - h * 0.5f};
}

void BattleUI_UnitStatusBar::UnitGlowEffect(bool toggle) {
  PageElement_FocusEffect* effect = focusEffect.Get();
  if (!effect) return;
  // The node is activated only for growing in. Switching off leaves it active, as the glow still
  // has its shrinking to play.
  if (toggle) effect->node()->SetActive(true);
  effect->UnitGlowEffect(toggle);
}

void BattleUI_UnitStatusBar::ActivateSpawnEffect() {
  if (PageElement_FocusEffect* effect = focusEffect.Get()) {
    effect->node()->SetActive(true);
    effect->ActivateSpawnEffect();
  }
}

void BattleUI_UnitStatusBar::ToggleFocusEffect(bool toggle) {
  if (PageElement_FocusEffect* effect = focusEffect.Get()) effect->ActivateFocusEffect(toggle);
}

void BattleUI_UnitStatusBar::LayoutDividerHolder() {
  // A bar that is inactive, such as one waiting in the pool, starts no routine.
  if (dividerHolder.Get() && node()->activeInHierarchy()) StartRoutine(LayOutOnce(dividerHolder));
}

// rectTransform is not among the registered fields; Awake takes it from the bar's own node when it
// is unset.
void BattleUI_UnitStatusBar::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<BattleUI_UnitStatusBar>("BattleUI_UnitStatusBar")
      .Field("levelHolder", &BattleUI_UnitStatusBar::levelHolder)
      .Field("barsHolder", &BattleUI_UnitStatusBar::barsHolder)
      .Field("healthBarFill", &BattleUI_UnitStatusBar::healthBarFill)
      .Field("healthBarAnimationElement", &BattleUI_UnitStatusBar::healthBarAnimationElement)
      .Field("whiteBar", &BattleUI_UnitStatusBar::whiteBar)
      .Field("healthBarDividerImage", &BattleUI_UnitStatusBar::healthBarDividerImage)
      .Field("armorBarFill", &BattleUI_UnitStatusBar::armorBarFill)
      .Field("armorHolder", &BattleUI_UnitStatusBar::armorHolder)
      .Field("manaBarFill", &BattleUI_UnitStatusBar::manaBarFill)
      .Field("manaHolder", &BattleUI_UnitStatusBar::manaHolder)
      .Field("redBar", &BattleUI_UnitStatusBar::redBar)
      .Field("greenBar", &BattleUI_UnitStatusBar::greenBar)
      .Field("synergyIcon", &BattleUI_UnitStatusBar::synergyIcon)
      .Field("synergyHolder", &BattleUI_UnitStatusBar::synergyHolder)
      .Field("glowHolder", &BattleUI_UnitStatusBar::glowHolder)
      .Field("focusEffect", &BattleUI_UnitStatusBar::focusEffect)
      .Field("dividerHolder", &BattleUI_UnitStatusBar::dividerHolder);
}

}  // namespace Skarnvald
