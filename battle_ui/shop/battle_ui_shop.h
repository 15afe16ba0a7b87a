#pragma once
// The shop panel of the battle page: three slots of units on offer, the reroll, lock and
// army-size buttons with their prices, the grey look of what the player cannot afford and
// the upgrade mark on an offer that would level an owned unit. It slides in and out; a
// request during the slide is ignored. Clicks become match commands; nothing in the
// shop changes before the server's answer.
//
// From the match's end for the player (GAME_END, SPECTATING) the shop closes and stays
// closed; a close refused because the shop was sliding is applied when the slide ends.
// Init may run more than once (the tutorial does): later runs change nothing that the
// first one set up. Main loop only; the tweens are the shop's own.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/device/render_texture_quality_manager.h"
#include "battle_ui/battle_ui_module.h"
#include "engine/core/ease.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/tween.h"
#include "engine/media/render_texture.h"
#include "engine/ui/raw_image.h"
#include "game/model/battle_player.h"
#include "game/model/shop_data.h"

namespace engine {
class CanvasGroup;
class Image;
class Label;
class Node;
}  // namespace engine

namespace Skarnvald {

class BattleUI_CoinPriceIcon;
class BattleUI_Page;
class BattleRenderTextureCapturer;
class BattleUI_ShopUnitHolder;
class ButtonClickBehaviour;
class PageElement_FocusEffect;

class BattleUI_Shop : public engine::Cloneable<BattleUI_Shop, BattleUIModule> {
 public:
  using ShopData = Skarnvald::ShopData;
  static constexpr int MAX_UNITS_IN_SHOP = 3;
  static constexpr engine::Color UPGRADE_FLAME_COLOR{191 / 255.0f, 1, 1, 1};

  // Hooks; the tutorial replaces or clears them.
  std::function<void()> OnButtonRerollClicked, OnButtonArmySizeClicked;
  // Purchase permission per slot in local battles.
  std::function<void()> OnButtonSlotAClicked, OnButtonSlotBClicked, OnButtonSlotCClicked;

  // Settings of the template.
  engine::Weak<ButtonClickBehaviour> buttonLevelUp, buttonRefresh, buttonLock;
  engine::Weak<engine::Node> rerollHoverEffect, armySizeHoverEffect, lockHoverEffect;
  engine::Weak<BattleUI_CoinPriceIcon> coinPriceLevelUp, coinPriceRefresh;
  engine::Weak<engine::Label> armySizeLabel, refreshLabel;
  engine::Weak<engine::Node> armySizeButtonGraphics, rerollButtonGraphics;
  engine::Weak<engine::RawImage> renderTarget;
  engine::Weak<engine::Image> imageShopLock;
  std::string spriteShopLocked, spriteShopUnlocked;
  engine::Weak<engine::CanvasGroup> canvasGroup;
  std::vector<engine::Weak<BattleUI_ShopUnitHolder>> unitHolders;  // MAX_UNITS_IN_SHOP
  std::vector<engine::Weak<engine::Image>> upgradeFlameUnit;       // one per slot
  // The tutorial's highlights.
  engine::Weak<PageElement_FocusEffect> focusEffectSlotA, focusEffectSlotB, focusEffectSlotC, focusEffectReroll,
      focusEffectArmySize;

  // --- state
  bool IsVisible = false;
  bool IsLocked = false;
  int LevelUpCost = 0;
  engine::Vector2 shopOpenPosition, shopClosedPosition;
  bool isTweening = false;
  float tweenTime = 0.25f;
  engine::Ease tweenType = engine::Ease::InCirc;
  bool endGameDisable = false;
  // The buttons' press scales.
  engine::TweenId rerollPressTween_ = 0, armySizePressTween_ = 0;
  BattleUI_Page* ParentPage() const;
  const ShopData& currentShopData() const { return currentShopData_; }
  // The battle ids on offer per slot (empty: an empty slot); none before the first update.
  const std::optional<std::array<std::string, MAX_UNITS_IN_SHOP>>& currentUnitsForSaleIDs() const {
    return currentUnitsForSaleIDs_;
  }

  void Init(BattleUI_Page* parentPage);
  void Show(bool toggle);
  void ToggleShow() { Show(!IsVisible); }
  void CloseShop() { Show(!IsVisible); }
  void OnShopUpdateData(const ShopData& data);
  void PlayerSelfUpdated(const std::shared_ptr<BattlePlayer>& player);
  void ShopLock(bool toggle);
  void UpdateLevelUpCost(int cost);

  // Commands.
  void BuyUnit(const std::string& unitID);
  void BuyRefresh();
  void BuyLevelUp();
  void ToggleShopLock();

  // Where the shop capture camera's picture of slot `slot` goes (null: the placeholder).
  void SetSlotCapture(int slot, engine::RenderTexturePtr texture, engine::RawImage::UvRect region = {});
  // The battlefield's capture cameras (null without a battlefield).
  BattleRenderTextureCapturer* Capturer() const;

  void OnUIStateChanged(UIState state) override;

  static void RegisterComponentType();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void SetupRenderTexture();
  void SetupOpeningTween();
  void SetupUI();
  void SetupButtons();
  void Slide(bool open);
  void SlideEnded(bool open);
  // Opening closes the battle log and, in portrait, the unit info box beneath.
  void CloseWhatTheOpenShopCovers();
  void ReleaseRenderTexture();
  void Purchase(int slot, const std::shared_ptr<Unit>& unit);
  bool Landscape() const;

  engine::Weak<BattleUI_Page> parentPage_;
  ShopData currentShopData_;
  std::optional<std::array<std::string, MAX_UNITS_IN_SHOP>> currentUnitsForSaleIDs_;
  bool initialised_ = false;
  // The buttons' own colours; greying darkens them.
  engine::Color levelUpColor_ = engine::Color::white(), refreshColor_ = engine::Color::white();
  // The end of the match asked for a close while the shop was sliding.
  bool closeWhenSlideEnds_ = false;
  engine::TweenId fadeTween_ = 0, moveTween_ = 0;
  RenderTextureQualityManager::RequestPtr rtRequestInfo_;
};

}  // namespace Skarnvald
