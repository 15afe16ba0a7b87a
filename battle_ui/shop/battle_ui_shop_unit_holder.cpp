/*
 * Fills, refreshes and empties one shop slot, and passes a press on it to the current buy handler.
 * Init comes first, since the camera place and the upgrade flame are both found through the shop
 * and the slot's index. Setup then compares the new offer with the one held: a different unit
 * rebuilds the whole slot, while the same unit only replaces the record, and both paths end by
 * refreshing flame, price colour and icon layout. Clear undoes this but keeps the ties made by
 * Init. Widgets and scene objects are held weakly and checked at each use, so a missing one skips
 * only its own part.
 */
#include "battle_ui/shop/battle_ui_shop_unit_holder.h"

#include "app/widgets/button_click_behaviour.h"
#include "battle_ui/battle_ui_page.h"
#include "battle_ui/layout_once.h"
#include "battle_ui/shop/battle_ui_coin_price_icon.h"
#include "battle_ui/shop/battle_ui_shop.h"
#include "battle_ui/shop/battle_ui_sounds.h"
#include "battle_ui/shop/unit_slot_picture.h"
#include "battlefield/battle_board.h"
#include "battlefield/battle_render_texture_capturer.h"
#include "battlefield/battlefield_cast.h"
#include "battlefield/board_unit.h"
#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_group.h"
#include "game/helpers/localize_helper.h"

namespace Skarnvald {

// May run again on a filled slot: the unit is left alone, and the click handler is assigned rather
// than added, so one press still makes one call.
void BattleUI_ShopUnitHolder::Init(BattleUI_Page* parentPage, BattleUI_Shop* shop, int shopIndex) {
  mainPage_ = engine::Weak<BattleUI_Page>(parentPage);
  shop_ = engine::Weak<BattleUI_Shop>(shop);
  Index = shopIndex;
  if (ButtonClickBehaviour* b = button.Get()) {
    // The handler holds the slot weakly because the button may still call it after the slot is
    // gone. Whether the slot is occupied is checked at the press, so an empty slot does nothing.
    engine::Weak<BattleUI_ShopUnitHolder> self(this);
    b->OnButtonClick = [self] {
      if (BattleUI_ShopUnitHolder* slot = self.Get(); slot && slot->IsOccupied()) slot->ClickBehaviour();
    };
  }
}

void BattleUI_ShopUnitHolder::ClickBehaviour() {
  // The handler is copied before the call, since a purchase may lead to an update that replaces
  // OnClick while it is still running.
  if (auto click = OnClick) click(unit_);
}

BoardUnit* BattleUI_ShopUnitHolder::CurrentBoardUnit() const { return boardUnit_.Get(); }

void BattleUI_ShopUnitHolder::Setup(const SlotEntry& entry) {
  // An entry without a record leaves the slot as it was; emptying it takes Clear.
  if (!entry.unit) return;
  // BattleID decides whether this is the same offer. If "b" comes again, its picture, icons and
  // place before the camera are kept.
  if (!unit_ || unit_->BattleID != entry.unit->BattleID) {
    unit_ = entry.unit;
    BoardUnit* boardUnit = AsBoardUnit(entry.boardUnit);
    // Assigned even when null, so the previous offer's board unit is not kept beside the new
    // record.
    boardUnit_ = engine::Weak<BoardUnit>(boardUnit);
    if (engine::Label* name = labelName.Get())
      name->SetText(LocalizeHelper::GetUnitNameFromID(unit_->TypeID).value_or(unit_->Name));
    if (BattleUI_CoinPriceIcon* price = priceTag.Get()) {
      price->Setup(unit_->Cost);
      price->node()->SetActive(true);
    }
    SetupSynergies(*unit_);
    if (engine::Node* traits = traitHolder.Get()) traits->SetActive(true);
    // Filmed by the shop's capture camera.
    if (boardUnit) boardUnit->SetLayer(BoardUnit::LayerType::UI);
    // It stands on its holder before the shop camera, off the battlefield.
    if (BattleUI_Shop* shop = shop_.Get(); shop && boardUnit)
      if (BattleRenderTextureCapturer* capturer = shop->Capturer())
        capturer->PlaceUnit(boardUnit, BattleRenderTextureCapturer::CameraType::SHOP, Index);
    if (UnitSlotPicture* p = picture.Get()) p->Show(unit_);
    if (engine::Node* content = contentHolder.Get()) content->SetActive(true);
  } else {
    // The same offer, with the record of this update (its upgrade mark may have changed).
    unit_ = entry.unit;
  }
  // Runs for a kept offer too, as its upgrade mark may differ. Each update of a marked unit
  // therefore plays the upgrade sound again.
  SetupUpgradeEffect();
  CheckUnitCost();
  LayOutSynergies();
}

void BattleUI_ShopUnitHolder::SetupSynergies(const Unit& unit) { traits_.Setup(unit, traitHolder.Get()); }

void BattleUI_ShopUnitHolder::AddSynergy(Synergy::SynergyType type) { traits_.Add(type, traitHolder.Get()); }

void BattleUI_ShopUnitHolder::ClearSynergyObjects() { traits_.Clear(); }

// Icons that arrive while the shop is closed are laid out when it opens.
void BattleUI_ShopUnitHolder::LayOutSynergies() { LayOutOnceOrWhenShown(*this, synergyLayoutGroup); }

// The icons are borrowed from the UI pool and sit under this slot's holder, so they are handed
// back before they can go with it.
void BattleUI_ShopUnitHolder::OnDestroy() { ClearSynergyObjects(); }

void BattleUI_ShopUnitHolder::Clear() {
  // The record goes first: the flame refresh at the end reads it, and with no unit it puts the
  // flame out and plays no sound.
  unit_.reset();
  boardUnit_ = {};
  if (UnitSlotPicture* p = picture.Get()) p->Show(nullptr);
  if (engine::Node* content = contentHolder.Get()) content->SetActive(false);
  if (engine::Node* traits = traitHolder.Get()) traits->SetActive(false);
  if (BattleUI_CoinPriceIcon* price = priceTag.Get()) price->node()->SetActive(false);
  ClearSynergyObjects();
  SetupUpgradeEffect();
}

void BattleUI_ShopUnitHolder::SetupUpgradeEffect() {
  BattleUI_Shop* shop = shop_.Get();
  // The flames belong to the shop, one per slot index. An index outside that list ends the method
  // before the sound as well.
  if (!shop || Index < 0 || Index >= int(shop->upgradeFlameUnit.size())) return;
  engine::Image* flame = shop->upgradeFlameUnit[Index].Get();
  const bool upgrade = unit_ && unit_->WillUpgrade;
  if (flame) {
    flame->node()->SetActive(upgrade);
    if (upgrade) flame->SetColor(BattleUI_Shop::UPGRADE_FLAME_COLOR);
  }
  if (upgrade) PlayBattleUISound(UIBattle_SoundBank::SoundTypeBattle::SHOP_POSSIBLE_UPGRADE_UNIT);
}

void BattleUI_ShopUnitHolder::CheckUnitCost() {
  BattleUI_Page* page = mainPage_.Get();
  if (!page || !page->PlayerSelf || !unit_) return;
  // Exact gold is enough: at cost 2, a player with 2 gold sees white and one with 1 sees grey.
  // Without a player or a unit the colours stay as they are.
  const engine::Color tint = page->PlayerSelf->Stats.Gold < unit_->Cost ? GREY : engine::Color::white();
  if (BattleUI_CoinPriceIcon* price = priceTag.Get()) price->SetTint(tint);
  if (engine::Label* name = labelName.Get()) name->SetColor(tint);
}

// Templates set these fields by the quoted names, so renaming one here breaks the templates that
// use it.
void BattleUI_ShopUnitHolder::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<BattleUI_ShopUnitHolder>("BattleUI_ShopUnitHolder")
      .Field("button", &BattleUI_ShopUnitHolder::button)
      .Field("labelName", &BattleUI_ShopUnitHolder::labelName)
      .Field("priceTag", &BattleUI_ShopUnitHolder::priceTag)
      .Field("contentHolder", &BattleUI_ShopUnitHolder::contentHolder)
      .Field("traitHolder", &BattleUI_ShopUnitHolder::traitHolder)
      .Field("synergyLayoutGroup", &BattleUI_ShopUnitHolder::synergyLayoutGroup)
      .Field("picture", &BattleUI_ShopUnitHolder::picture);
}

}  // namespace Skarnvald
