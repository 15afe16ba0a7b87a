#pragma once
// The battle page's unit info box: when the player selects a unit it slides in and shows
// the unit's names, picture and level stars, live health and mana, combat statistics,
// synergies and ultimate, and for a unit the player may sell a sell button with the
// price. The page calls UpdateInfo on every selection change and decides what a sale
// does (OnSell). While a unit is shown the box listens to that unit's health, armour and
// mana events and to nobody else's. Main loop only.
#include <functional>
#include <vector>

#include "app/configs/unit_picture_config.h"
#include "battle_ui/battle_ui_module.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/tween.h"

namespace engine {
class Image;
class Label;
class Node;
class RectTransform;
}  // namespace engine

namespace Skarnvald {

class BattleUI_Page;
class BoardUnit;
class ButtonClickBehaviour;
class PoolableUIObject;

class BattleUI_InfoBoxUnit : public engine::Cloneable<BattleUI_InfoBoxUnit, BattleUIModule> {
 public:
  static constexpr float HOLDER_ANIMATE_FROM_VALUE_LANDSCAPE = -375;
  static constexpr float HOLDER_ANIMATE_FROM_VALUE_PORTRAIT = 1500;
  static constexpr float HOLDER_ANIMATE_TO_VALUE_LANDSCAPE = 0;
  static constexpr float HOLDER_ANIMATE_TO_VALUE_PORTRAIT = -500;
  static constexpr float HOLDER_ANIMATE_TIME = 0.25f;
  static constexpr engine::Ease HOLDER_TWEEN_TYPE = engine::Ease::OutCirc;
  static constexpr float SYNERGY_ICON_SCALE = 1.5f;

  // Settings of the template.
  engine::RectTransform* frameHolder = nullptr;
  engine::Weak<engine::Label> nameLabel, typeLabel;
  engine::Weak<engine::Image> unitPic;
  std::vector<engine::Weak<engine::Node>> starArray;  // element i: level i + 1
  engine::Weak<engine::Node> starHolder;
  engine::Weak<engine::Image> hpBarFill;
  engine::Weak<engine::Label> hpLabel;
  engine::Weak<engine::Image> manaBarFill, manaBarBackground;
  engine::Weak<engine::Label> manaLabel;
  engine::Weak<engine::Label> dpsHeader, dpsNumber, damageHeader, damageNumber, attackSpeedHeader, attackSpeedNumber,
      critHeader, critNumber, armorHeader, armorNumber, magicResistHeader, magicResistNumber, rangedHeader,
      rangedNumber, moveSpeedHeader, moveSpeedNumber;
  engine::Weak<engine::Image> ultIcon;
  engine::Weak<engine::Label> ultHeader, ultLabel;
  engine::Weak<engine::Node> traitHolder;
  engine::Weak<engine::Node> costHolder;
  engine::Weak<engine::Label> costLabel;  // the sell price
  engine::Weak<ButtonClickBehaviour> buttonSell;
  engine::Weak<engine::Node> hoverImage;
  engine::Weak<engine::Node> synergyGlow;
  UnitPictureConfig pictures;

  // Raised by the sell button with the shown unit; set by the battle page.
  std::function<void(BoardUnit*)> OnSell;

  BoardUnit* CurrentUnit() const;
  // Shown or sliding in.
  bool IsVisible() const { return IsVisible_; }
  const std::vector<engine::Weak<PoolableUIObject>>& synergyObjects() const { return synergyObjects_; }
  // A pooled synergy icon of `type` (a Synergy::SynergyType value) in the trait holder.
  void AddSynergy(int type);

  void UpdateInfo(BoardUnit* selectedUnit, BattleUI_Page* parentPage);
  void ToggleShow(bool toggle);
  void UpdateStatusBars(int ignored = 0);
  // Follows the engine's buy-round start and end (in a local battle, the fight's start).
  void UpdateSellButton();
  void SynergyGlowEffect(bool toggle);
  // What the sell button's click does.
  void Sell();
  void OnUIStateChanged(UIState state) override;

  static void RegisterComponentType();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  bool Landscape() const;
  void ReturnSynergies();
  void ShowStars(int level);

  engine::Weak<BoardUnit> CurrentUnit_;
  engine::Weak<BattleUI_Page> mainPage_;
  bool IsVisible_ = false;
  engine::TweenId tweenID_ = 0;
  engine::TweenId glowTweenID_ = 0;
  std::vector<engine::Weak<PoolableUIObject>> synergyObjects_;
  engine::Subscriptions unitSubscriptions_;
  // The buy round's start and end and the fight's start, in every kind of battle.
  engine::Subscriptions buyRoundSubscriptions_;
};

}  // namespace Skarnvald
