/*
 * Runs the battle's shop panel: it slides the panel in and out, fills the slots from the offer,
 * greys prices the player can't pay and passes purchases to the battle connection. Init must come
 * before the first slide, as it sets the page, the positions and the slide time. Offers arrive in
 * OnShopUpdateData and the player's gold in PlayerSelfUpdated, which relies on the reroll cost
 * stored by the former. The purchase commands leave the panel as it is; it changes with the next
 * update. While isTweening is set, Show ignores requests.
 */
#include "battle_ui/shop/battle_ui_shop.h"

#include "app/device/quality_manager.h"
#include "app/pages/game_page.h"
#include "app/pages/gui_manager.h"
#include "app/widgets/button_click_behaviour.h"
#include "battle/battle_connection.h"
#include "battle/battle_manager.h"
#include "battle_ui/battle_log/battle_ui_battle_log.h"
#include "battle_ui/battle_ui_page.h"
#include "battle_ui/info_box/battle_ui_info_box_unit.h"
#include "battle_ui/placement/battle_placement_controller.h"
#include "battle_ui/shop/battle_ui_coin_price_icon.h"
#include "battle_ui/shop/battle_ui_shop_button.h"
#include "battle_ui/shop/battle_ui_shop_unit_holder.h"
#include "battle_ui/shop/battle_ui_sounds.h"
#include "battle_ui/shop/slot_entries.h"
#include "battle_ui/shop/unit_slot_picture.h"
#include "battle_ui/tutorial/page_element_focus_effect.h"
#include "battlefield/battle_render_texture_capturer.h"
#include "battlefield/battlefield_cast.h"
#include "battlefield/battlefield_controller.h"
#include "engine/content/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "text/translated_term.h"

namespace Skarnvald {

using Sound = UIBattle_SoundBank::SoundTypeBattle;

namespace {
void ShowNode(const engine::Weak<engine::Node>& n, bool on) {
  if (engine::Node* node = n.Get()) node->SetActive(on);
}
// Gives null when the button is gone, so callers test the result.
engine::Image* ImageOf(const engine::Weak<ButtonClickBehaviour>& button) {
  ButtonClickBehaviour* b = button.Get();
  return b ? b->node()->GetComponent<engine::Image>() : nullptr;
}
void Tint(const engine::Weak<engine::Label>& l, engine::Color c) {
  if (engine::Label* label = l.Get()) label->SetColor(c);
}
// Press and release of a button whose graphics shrink while held; the running scale
// tween is kept in the shop's `tween` member.
void WirePressScale(ButtonClickBehaviour& button, engine::Weak<BattleUI_Shop> shop, engine::Weak<engine::Node> graphics,
                    engine::TweenId BattleUI_Shop::*tween, float pressedScale, float pressTime, engine::Ease ease) {
  // The member pointer lets the two buttons share this code while each keeps its own tween id. The
  // running tween is cancelled first, because a quick release would otherwise leave two tweens
  // scaling the same graphics.
  auto scaleTo = [shop, graphics, tween](float scale, float time, engine::Ease e) {
    BattleUI_Shop* s = shop.Get();
    engine::Node* g = graphics.Get();
    if (!s || !g) return;
    engine::Tweens::Cancel(s->*tween);
    s->*tween = engine::Tweens::Scale(g, {scale, scale, 1}, time).SetEase(e).id();
  };
  // The given time and ease apply to the press alone; the release goes back to full size in a
  // fixed 0.03 s.
  button.OnButtonDown = [scaleTo, pressedScale, pressTime, ease] { scaleTo(pressedScale, pressTime, ease); };
  button.OnButtonUp = [scaleTo] { scaleTo(1, 0.03f, engine::Ease::Linear); };
}
void WireHover(ButtonClickBehaviour& button, engine::Weak<engine::Node> effect) {
  button.OnMouseOverBegin = [effect] { ShowNode(effect, true); };
  button.OnMouseOverStop = [effect] { ShowNode(effect, false); };
}
}  // namespace

void BattleUI_Shop::Awake() {
  BattleUIModule::Awake();
  // Starts transparent as well as inactive; Slide sets the alpha again when the shop opens.
  if (engine::CanvasGroup* g = canvasGroup.Get()) g->SetAlpha(0);
  if (engine::RawImage* target = renderTarget.Get()) target->SetEnabled(false);
  // The buttons' own colours, before any price greys them: the tutorial's players arrive
  // before its shop is set up.
  if (engine::Image* image = ImageOf(buttonLevelUp)) levelUpColor_ = image->color();
  if (engine::Image* image = ImageOf(buttonRefresh)) refreshColor_ = image->color();
  node()->SetActive(false);
}

// The format of the page above this node decides; the global one is used when there is no such
// page.
bool BattleUI_Shop::Landscape() const {
  if (const GamePage* page = node()->GetComponentInParent<GamePage>()) return page->ContentFormatIsLandscape();
  return GUIManager::ContentFormatIsLandscape();
}

// --- set-up

BattleUI_Page* BattleUI_Shop::ParentPage() const { return parentPage_.Get(); }

void BattleUI_Shop::Init(BattleUI_Page* parentPage) {
  node()->SetActive(true);
  parentPage_ = engine::Weak<BattleUI_Page>(parentPage);
  for (int i = 0; i < int(unitHolders.size()); ++i)
    if (BattleUI_ShopUnitHolder* slot = unitHolders[i].Get()) slot->Init(parentPage, this, i);
  SetupRenderTexture();
  SetupOpeningTween();
  SetupUI();
  // Set after SetupOpeningTween, which reads it to tell the first run from later ones.
  initialised_ = true;
  // An open shop (Init again during a match) stays open.
  node()->SetActive(IsVisible || isTweening);
}

void BattleUI_Shop::SetupRenderTexture() {
  // Gives back the former request first, so a repeated Init does not hold two textures.
  ReleaseRenderTexture();
  BattleRenderTextureCapturer* capturer = Capturer();
  if (capturer) {
    // The render target only sizes the texture; the slots show their shares of it.
    float slotAspect = 0;
    // Takes the first aspect that isn't zero; it stays 0 if no slot has a picture to ask.
    for (const auto& slot : unitHolders)
      if (BattleUI_ShopUnitHolder* holder = slot.Get(); holder && !slotAspect)
        if (const UnitSlotPicture* picture = holder->picture.Get()) slotAspect = picture->Aspect();
    rtRequestInfo_ = capturer->Init(BattleRenderTextureCapturer::CameraType::SHOP, renderTarget.Get(), slotAspect);
    // Without a request the texture is null, and the slots are handed that null too.
    const engine::RenderTexturePtr texture = rtRequestInfo_ ? rtRequestInfo_->AssignedRenderTexture : nullptr;
    // The slots share one texture and differ in the region of it they show.
    for (int i = 0; i < MAX_UNITS_IN_SHOP; ++i)
      SetSlotCapture(i, texture, capturer->RegionOf(BattleRenderTextureCapturer::CameraType::SHOP, i));
    // Filming only while the shop shows.
    if (!IsVisible && !isTweening) capturer->ToggleCamera(BattleRenderTextureCapturer::CameraType::SHOP, false);
  }
  if (engine::RawImage* target = renderTarget.Get()) target->SetEnabled(true);
}

// Can be called repeatedly, since the handle is cleared after the release and an empty one returns
// at once.
void BattleUI_Shop::ReleaseRenderTexture() {
  if (!rtRequestInfo_) return;
  if (RenderTextureQualityManager* textures = QualityManager::RenderTextures()) textures->Release(rtRequestInfo_);
  rtRequestInfo_ = nullptr;
}

void BattleUI_Shop::OnDestroy() {
  BattleUIModule::OnDestroy();
  ReleaseRenderTexture();
}

void BattleUI_Shop::SetupOpeningTween() {
  // Only the first run reads the laid-out position: a later one may find the shop
  // moved away.
  if (!initialised_)
    if (engine::RectTransform* rect = node()->GetComponent<engine::RectTransform>())
      shopOpenPosition = rect->anchoredPosition;
  // Landscape moves the shop along y and portrait along x, keeping the other coordinate. An open
  // position of (30, -40) gives a closed one of (30, 500) or (-400, -40).
  if (Landscape()) {
    shopClosedPosition = {shopOpenPosition.x, 500};
    tweenTime = 0.25f;
    tweenType = engine::Ease::InCirc;
  } else {
    shopClosedPosition = {-400, shopOpenPosition.y};
    tweenTime = 0.2f;
    tweenType = engine::Ease::OutSine;
  }
}

void BattleUI_Shop::SetupUI() {
  if (engine::Label* l = armySizeLabel.Get()) l->SetText("+1 " + TranslatedTerm::Battle::ArmySize());
  if (engine::Label* l = refreshLabel.Get()) l->SetText(TranslatedTerm::Battle::Reroll());
  // Shows the cost kept from the last player update, so a repeated Init doesn't lose it.
  if (BattleUI_CoinPriceIcon* price = coinPriceLevelUp.Get()) price->Setup(LevelUpCost);
  SetupButtons();
}

// The hooks hold what a click does, and by default they send the command. Replacing a hook changes
// the button's action but keeps its sound. A repeated Init puts the defaults back.
void BattleUI_Shop::SetupButtons() {
  engine::Weak<BattleUI_Shop> self(this);
  OnButtonRerollClicked = [self] { engine::IfAlive(self, [](auto& s) { s.BuyRefresh(); }); };
  OnButtonArmySizeClicked = [self] { engine::IfAlive(self, [](auto& s) { s.BuyLevelUp(); }); };
  if (ButtonClickBehaviour* b = buttonRefresh.Get()) {
    b->OnButtonClick = [self] {
      BattleUI_Shop* s = self.Get();
      if (!s) return;
      // The hook is copied before the call, so it may replace or clear the member while it runs.
      if (auto hook = s->OnButtonRerollClicked) hook();
      PlayBattleUISound(Sound::SPEND_MONEY_REROLL);
    };
    WirePressScale(*b, self, rerollButtonGraphics, &BattleUI_Shop::rerollPressTween_, 0.9f, 0.1f,
                   engine::Ease::OutCirc);
    WireHover(*b, rerollHoverEffect);
  }
  if (ButtonClickBehaviour* b = buttonLevelUp.Get()) {
    b->OnButtonClick = [self] {
      BattleUI_Shop* s = self.Get();
      if (!s) return;
      if (auto hook = s->OnButtonArmySizeClicked) hook();
      PlayBattleUISound(Sound::SPEND_MONEY_ARMY_SIZE);
    };
    WirePressScale(*b, self, armySizeButtonGraphics, &BattleUI_Shop::armySizePressTween_, 0.9f, 0.1f,
                   engine::Ease::OutCirc);
    WireHover(*b, armySizeHoverEffect);
  }
  // The lock has no hook and no press scaling; its click goes straight to the command.
  if (ButtonClickBehaviour* b = buttonLock.Get()) {
    b->OnButtonClick = [self] {
      engine::IfAlive(self, [](auto& s) { s.ToggleShopLock(); });
      PlayBattleUISound(Sound::SHOP_LOCK);
    };
    WireHover(*b, lockHoverEffect);
  }
}

void BattleUI_Shop::SetSlotCapture(int slot, engine::RenderTexturePtr texture, engine::RawImage::UvRect region) {
  // SetupRenderTexture counts up to MAX_UNITS_IN_SHOP, which may be more than the slots the
  // template holds.
  if (slot < 0 || slot >= int(unitHolders.size())) return;
  if (BattleUI_ShopUnitHolder* holder = unitHolders[slot].Get())
    if (UnitSlotPicture* picture = holder->picture.Get()) picture->SetCaptureTexture(std::move(texture), region);
}

// --- opening and closing

void BattleUI_Shop::Show(bool toggle) {
  // A request made during a slide is dropped, not queued, and none gets through once the match is
  // over.
  if (isTweening || endGameDisable) return;
  Slide(toggle);
}

// Skips the checks in Show, so SlideEnded can still close the shop after endGameDisable is set.
// IsVisible flips at the start and thus tells where the shop is heading; isTweening stays set
// until SlideEnded.
void BattleUI_Shop::Slide(bool open) {
  isTweening = true;
  IsVisible = open;
  if (BattleUI_Page* page = parentPage_.Get())
    if (BattleUI_ShopButton* button = page->shopButtonController.Get()) button->ToggleIcon(open);
  engine::CanvasGroup* group = canvasGroup.Get();
  engine::RectTransform* rect = node()->GetComponent<engine::RectTransform>();
  if (open) {
    CloseWhatTheOpenShopCovers();
    node()->SetActive(true);
    if (BattleRenderTextureCapturer* capturer = Capturer())
      capturer->ToggleCamera(BattleRenderTextureCapturer::CameraType::SHOP, true);
  }
  // Alpha and position are put at the start of the way, so a slide covers the full distance
  // whatever state the panel was left in.
  if (group) group->SetAlpha(open ? 0 : 1);
  if (rect) rect->anchoredPosition = open ? shopClosedPosition : shopOpenPosition;
  PlayBattleUISound(open ? Sound::SHOP_OPEN : Sound::SHOP_CLOSE);
  engine::Tweens::Cancel(fadeTween_);
  engine::Tweens::Cancel(moveTween_);
  if (group) fadeTween_ = engine::Tweens::Alpha(group, open ? 1 : 0, tweenTime).id();
  engine::Weak<BattleUI_Shop> self(this);
  auto done = [self, open] { engine::IfAlive(self, [open](auto& s) { s.SlideEnded(open); }); };
  if (rect) {
    moveTween_ = engine::Tweens::AnchorPos(rect, open ? shopOpenPosition : shopClosedPosition, tweenTime)
                     .SetEase(tweenType)
                     .OnComplete(done)
                     .id();
  } else {
    // Stands in for the move when there is no rect. SlideEnded must still run, or isTweening would
    // stay set and Show would ignore all later requests.
    moveTween_ = engine::Tweens::DelayedCall(this, tweenTime, done).id();
  }
}

void BattleUI_Shop::SlideEnded(bool open) {
  if (!open) {
    // The node and the camera go off after the slide out, not at its start, so the units stay in
    // the picture while the panel moves.
    node()->SetActive(false);
    if (BattleRenderTextureCapturer* capturer = Capturer())
      capturer->ToggleCamera(BattleRenderTextureCapturer::CameraType::SHOP, false);
  }
  // Must come before the close below, because Slide sets the flag again and clearing it afterwards
  // would mark the new slide as finished.
  isTweening = false;
  // Carries out a close that was asked for in mid-slide. If that slide was itself closing,
  // IsVisible is already false and nothing is left to do.
  if (closeWhenSlideEnds_) {
    closeWhenSlideEnds_ = false;
    if (IsVisible) Slide(false);
  }
}

void BattleUI_Shop::CloseWhatTheOpenShopCovers() {
  BattleUI_Page* page = parentPage_.Get();
  if (!page) return;
  // Toggle flips the log, so it is called only while the log is open.
  if (BattleUI_BattleLog* log = page->battleLogController.Get(); log && log->node()->activeSelf()) log->Toggle();
  if (Landscape()) return;
  // The portrait shop lies over the info box.
  if (BattleUI_InfoBoxUnit* box = page->infoBoxUnit.Get(); box && box->IsVisible()) {
    // The unit selected on the field is deselected together with its box.
    box->ToggleShow(false);
    if (BattlePlacementController* placement = page->placementController.Get()) placement->DeselectCurrentUnit();
  }
}

// Null when there is no battlefield, so callers test it.
BattleRenderTextureCapturer* BattleUI_Shop::Capturer() const {
  BattlefieldController* battlefield = CurrentBattlefieldController();
  return battlefield ? battlefield->renderTextureCapturer : nullptr;
}

void BattleUI_Shop::OnUIStateChanged(UIState state) {
  // Other states leave the shop alone.
  if (state != UIState::SPECTATING && state != UIState::GAME_END) return;
  if (isTweening)
    closeWhenSlideEnds_ = true;
  else
    Show(false);
  // Set last, since Show returns at once when it is set and the shop would stay open.
  endGameDisable = true;
}

// --- offer

void BattleUI_Shop::OnShopUpdateData(const ShopData& data) {
  // Kept because PlayerSelfUpdated compares the player's gold with this offer's reroll cost.
  currentShopData_ = data;
  ShopLock(data.IsLocked);
  if (BattleUI_CoinPriceIcon* price = coinPriceRefresh.Get()) price->Setup(data.RerollCost);
  // Writes only where the offer has a unit. The other ids stay as they are, which is empty in both
  // uses below.
  auto fillFromData = [&](std::array<std::string, MAX_UNITS_IN_SHOP>& ids) {
    for (std::size_t i = 0; i < ids.size() && i < data.Units.size(); ++i)
      if (data.Units[i]) ids[i] = data.Units[i]->BattleID;
  };
  if (data.Units.size() > std::size_t(MAX_UNITS_IN_SHOP))
    engine::Log::Warning("BattleUI_Shop | the offer holds " + std::to_string(data.Units.size()) +
                         " units; the shop shows the first " + std::to_string(MAX_UNITS_IN_SHOP));
  // Units keep their slots as the offer shrinks. If slots hold A, B, C and the offer becomes A, C,
  // the middle slot is cleared and C stays in the third instead of moving up.
  if (currentUnitsForSaleIDs_) {
    auto& ids = *currentUnitsForSaleIDs_;
    int matches = 0;
    for (std::size_t j = 0; j < ids.size(); ++j) {
      if (ids[j].empty()) continue;
      bool found = false;
      // The offer may contain null units, which match nothing.
      for (const auto& u : data.Units) found = found || (u && u->BattleID == ids[j]);
      if (found) {
        ++matches;
      } else {
        ids[j].clear();
        if (j < unitHolders.size())
          if (BattleUI_ShopUnitHolder* slot = unitHolders[j].Get(); slot && slot->IsOccupied()) slot->Clear();
      }
    }
    // No unit of the old offer is left, so this is a new one and fills the slots from the first.
    // All ids were cleared by the loop above.
    if (matches == 0) fillFromData(ids);
  } else {
    currentUnitsForSaleIDs_.emplace();
    fillFromData(*currentUnitsForSaleIDs_);
  }
  const std::vector<SlotEntry> entries = SlotEntries(data.Units, data.BoardUnits);
  engine::Weak<BattleUI_Shop> self(this);
  for (std::size_t i = 0; i < unitHolders.size() && i < currentUnitsForSaleIDs_->size(); ++i) {
    BattleUI_ShopUnitHolder* slot = unitHolders[i].Get();
    const std::string& id = (*currentUnitsForSaleIDs_)[i];
    if (!slot || id.empty()) continue;
    // Looks the unit up by id, because its place in the offer may differ from its slot once units
    // have been removed.
    for (const SlotEntry& e : entries)
      if (e.unit->BattleID == id) {
        slot->Setup(e);
        break;
      }
    // Set again with each offer. The slot index is captured by value, and the weak handle covers a
    // shop that is gone by the time of the click.
    slot->OnClick = [self, i](const std::shared_ptr<Unit>& unit) {
      engine::IfAlive(self, [&](auto& s) { s.Purchase(int(i), unit); });
    };
  }
  // Empties slots that got no unit, such as the third one when the offer holds two.
  for (auto& holder : unitHolders)
    if (BattleUI_ShopUnitHolder* slot = holder.Get(); slot && !slot->IsOccupied()) slot->Clear();
}

void BattleUI_Shop::Purchase(int slot, const std::shared_ptr<Unit>& unit) {
  if (unit) {
    // In a local battle the slot's hook decides whether buying is allowed: it runs first, and
    // without one nothing is bought. Otherwise the hooks are not asked.
    if (BattleManager::IsLocalBattle()) {
      const std::function<void()>* hooks[] = {&OnButtonSlotAClicked, &OnButtonSlotBClicked, &OnButtonSlotCClicked};
      if (slot >= 0 && slot < MAX_UNITS_IN_SHOP && *hooks[slot]) {
        // Copied, so the hook may clear its own member while it runs.
        auto hook = *hooks[slot];
        hook();
        BuyUnit(unit->BattleID);
      }
    } else {
      BuyUnit(unit->BattleID);
    }
  }
  PlayBattleUISound(Sound::SPEND_MONEY_UNIT);
}

// --- prices

void BattleUI_Shop::PlayerSelfUpdated(const std::shared_ptr<BattlePlayer>& player) {
  if (!player) return;
  const PlayerStats& stats = player->Stats;
  // Stored so that SetupUI can show the same cost again.
  LevelUpCost = stats.BoardUnitSlotCost;
  if (BattleUI_CoinPriceIcon* price = coinPriceLevelUp.Get()) price->Setup(LevelUpCost);
  for (auto& holder : unitHolders)
    if (BattleUI_ShopUnitHolder* slot = holder.Get()) slot->CheckUnitCost();
  const engine::Color grey = BattleUI_ShopUnitHolder::GREY;
  // Gold equal to the cost is enough: with a cost of 4, 4 gold stays white and 3 turns grey.
  const engine::Color armySize = stats.Gold < stats.BoardUnitSlotCost ? grey : engine::Color::white();
  if (BattleUI_CoinPriceIcon* price = coinPriceLevelUp.Get()) price->SetTint(armySize);
  // The tint is multiplied onto the colour saved in Awake, not the present one. Repeated grey
  // updates therefore don't darken the button further, and white restores it.
  if (engine::Image* image = ImageOf(buttonLevelUp)) image->SetColor(levelUpColor_ * armySize);
  Tint(armySizeLabel, armySize);
  const engine::Color reroll = stats.Gold < currentShopData_.RerollCost ? grey : engine::Color::white();
  if (BattleUI_CoinPriceIcon* price = coinPriceRefresh.Get()) price->SetTint(reroll);
  if (engine::Image* image = ImageOf(buttonRefresh)) image->SetColor(refreshColor_ * reroll);
  Tint(refreshLabel, reroll);
}

// Changes the picture and the flag alone and sends nothing; the command is ToggleShopLock.
void BattleUI_Shop::ShopLock(bool toggle) {
  if (engine::Image* image = imageShopLock.Get()) image->SetSprite(toggle ? spriteShopLocked : spriteShopUnlocked);
  IsLocked = toggle;
}

// Changes the shown price but not LevelUpCost, so the next player update writes over it.
void BattleUI_Shop::UpdateLevelUpCost(int cost) {
  if (BattleUI_CoinPriceIcon* price = coinPriceLevelUp.Get()) price->Setup(cost);
}

// --- commands

void BattleUI_Shop::BuyUnit(const std::string& unitID) {
  // Without a connection the command is dropped silently, as in the three below.
  if (BattleConnection* c = BattleManager::BattleConnection()) c->BuyUnit(unitID);
}
void BattleUI_Shop::BuyRefresh() {
  if (BattleConnection* c = BattleManager::BattleConnection()) c->RefreshShop();
}
void BattleUI_Shop::BuyLevelUp() {
  if (BattleConnection* c = BattleManager::BattleConnection()) c->BuyBoardUnitSlot();
}
// IsLocked is not touched here; it follows the next offer's IsLocked.
void BattleUI_Shop::ToggleShopLock() {
  if (BattleConnection* c = BattleManager::BattleConnection()) c->ToggleShopLock();
}

// Run-time state, such as IsVisible, the tween ids and the current offer, is not in this list.
void BattleUI_Shop::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<BattleUI_Shop>("BattleUI_Shop")
      .Field("buttonLevelUp", &BattleUI_Shop::buttonLevelUp)
      .Field("buttonRefresh", &BattleUI_Shop::buttonRefresh)
      .Field("buttonLock", &BattleUI_Shop::buttonLock)
      .Field("rerollHoverEffect", &BattleUI_Shop::rerollHoverEffect)
      .Field("armySizeHoverEffect", &BattleUI_Shop::armySizeHoverEffect)
      .Field("lockHoverEffect", &BattleUI_Shop::lockHoverEffect)
      .Field("coinPriceLevelUp", &BattleUI_Shop::coinPriceLevelUp)
      .Field("coinPriceRefresh", &BattleUI_Shop::coinPriceRefresh)
      .Field("armySizeLabel", &BattleUI_Shop::armySizeLabel)
      .Field("refreshLabel", &BattleUI_Shop::refreshLabel)
      .Field("armySizeButtonGraphics", &BattleUI_Shop::armySizeButtonGraphics)
      .Field("rerollButtonGraphics", &BattleUI_Shop::rerollButtonGraphics)
      .Field("renderTarget", &BattleUI_Shop::renderTarget)
      .Field("imageShopLock", &BattleUI_Shop::imageShopLock)
      .Field("spriteShopLocked", &BattleUI_Shop::spriteShopLocked)
      .Field("spriteShopUnlocked", &BattleUI_Shop::spriteShopUnlocked)
      .Field("canvasGroup", &BattleUI_Shop::canvasGroup)
      .Field("unitHolders", &BattleUI_Shop::unitHolders)
      .Field("upgradeFlameUnit", &BattleUI_Shop::upgradeFlameUnit)
      .Field("focusEffectSlotA", &BattleUI_Shop::focusEffectSlotA)
      .Field("focusEffectSlotB", &BattleUI_Shop::focusEffectSlotB)
      .Field("focusEffectSlotC", &BattleUI_Shop::focusEffectSlotC)
      .Field("focusEffectReroll", &BattleUI_Shop::focusEffectReroll)
      .Field("focusEffectArmySize", &BattleUI_Shop::focusEffectArmySize);
}

}  // namespace Skarnvald
