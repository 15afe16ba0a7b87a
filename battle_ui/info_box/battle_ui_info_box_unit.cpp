/*
 * Fills a sliding panel with the details of one board unit and keeps it current while that unit is
 * selected. UpdateInfo is the way in: it moves the event subscriptions to the new unit, opens or
 * closes the panel through ToggleShow and writes the statistics once. Health and mana go through
 * UpdateStatusBars and the sell controls through UpdateSellButton, because unit and engine events
 * call these two again later. The unit is held weakly, so each refresh first checks that it still
 * exists and has data.
 */
#include "battle_ui/info_box/battle_ui_info_box_unit.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "app/configs/synergy_config.h"
#include "app/media/audio_manager.h"
#include "app/media/bank_container.h"
#include "app/pages/game_page.h"
#include "app/pages/gui_manager.h"
#include "app/pages/gui_pool_manager.h"
#include "app/startup/manager_wiring.h"
#include "app/widgets/button_click_behaviour.h"
#include "battle/battle_engine.h"
#include "battle/battle_manager.h"
#include "battle_ui/battle_ui_page.h"
#include "battle_ui/page_element_synergy.h"
#include "battle_ui/shop/battle_ui_shop.h"
#include "battle_ui/status/battle_ui_unit_status_bar.h"
#include "battlefield/battle_board.h"
#include "battlefield/board_unit.h"
#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/helpers/label_setup.h"
#include "game/helpers/localize_helper.h"
#include "text/translated_term.h"

namespace Skarnvald {

namespace {

using SoundTypeBattle = UIBattle_SoundBank::SoundTypeBattle;

void PlaySound(SoundTypeBattle sound) {
  // Without sound banks the call is silent.
  if (BankContainer* banks = AudioManager::SoundBanks()) banks->GetBattleUISound(sound).Play();
}

// A node that is unset or already destroyed is passed over.
void SetShown(const engine::Weak<engine::Node>& node, bool show) {
  if (engine::Node* n = node.Get()) n->SetActive(show);
}

void SetText(const engine::Weak<engine::Label>& label, std::string_view text) {
  ExtensionMethods::Setup(label.Get(), text);
}

// A whole number with thousands separators, as "n0" writes it.
std::string GroupedWholeNumber(double value) {
  // llround has no meaningful result for infinity or NaN, so these read as 0.
  if (!std::isfinite(value)) return "0";
  const long long n = std::llround(value);
  std::string digits = std::to_string(n < 0 ? -n : n);
  // Working from the right keeps the positions still to come valid: 1234567 gets a comma at 4,
  // then at 1, giving 1,234,567. Stopping above 0 keeps 123 free of a leading comma.
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<std::size_t>(i), ",");
  return n < 0 ? "-" + digits : digits;
}

// With no engine the state is NONE, which matches neither PLAYBACK nor BUY_ROUND: mana then reads
// 0 and a unit on the board cannot be sold.
BattleEngine::State EngineState() {
  BattleEngine* engine = BattleManager::Engine();
  return engine ? engine->CurrentState() : BattleEngine::State::NONE;
}

}  // namespace

BoardUnit* BattleUI_InfoBoxUnit::CurrentUnit() const { return CurrentUnit_.Get(); }

// The format of the enclosing page wins; the global one serves only a box that has no GamePage
// above it.
bool BattleUI_InfoBoxUnit::Landscape() const {
  if (const GamePage* page = node()->GetComponentInParent<GamePage>()) return page->ContentFormatIsLandscape();
  return GUIManager::ContentFormatIsLandscape();
}

void BattleUI_InfoBoxUnit::Awake() {
  BattleUIModule::Awake();
  ManagerWiring::FillUnitPictures(pictures);
  // Hidden at first: the portrait layout starts on the far side it never hides to again.
  if (frameHolder)
    frameHolder->anchoredPosition.x =
        Landscape() ? HOLDER_ANIMATE_FROM_VALUE_LANDSCAPE : -HOLDER_ANIMATE_FROM_VALUE_PORTRAIT;
  engine::Weak<BattleUI_InfoBoxUnit> self(this);
  if (ButtonClickBehaviour* button = buttonSell.Get()) {
    button->OnButtonClick = [self] {
      if (auto* box = self.Get()) box->Sell();
    };
    button->OnMouseOverBegin = [self] {
      if (auto* box = self.Get()) SetShown(box->hoverImage, true);
    };
    button->OnMouseOverStop = [self] {
      if (auto* box = self.Get()) SetShown(box->hoverImage, false);
    };
  }
  if (BattleEngine* engine = BattleManager::Engine()) {
    // The engine can raise these events after the box is gone, so the handler goes through the
    // weak reference.
    auto update = [self] { engine::IfAlive(self, [](BattleUI_InfoBoxUnit& box) { box.UpdateSellButton(); }); };
    buyRoundSubscriptions_ += engine->OnState_Buy.Add(update);
    buyRoundSubscriptions_ += engine->OnState_BuyEnd.Add(update);
    // A local battle has no buy-round end: its fight's start ends the buy round.
    buyRoundSubscriptions_ += engine->OnState_Playback.Add(update);
  }
  ToggleShow(false);
  // Hidden (inactive) until the first unit is shown.
  node()->SetActive(false);
}

// Both tweens and both sets of subscriptions are stopped here so that none keeps working for a
// destroyed box. The synergy icons came from the pool and go back to it.
void BattleUI_InfoBoxUnit::OnDestroy() {
  BattleUIModule::OnDestroy();
  engine::Tweens::Cancel(tweenID_);
  engine::Tweens::Cancel(glowTweenID_);
  unitSubscriptions_.Clear();
  buyRoundSubscriptions_.Clear();
  ReturnSynergies();
}

// IsVisible_ changes at once, while the node stays active until the slide out has ended. So during
// that slide the box already counts as hidden, although it can still be seen.
void BattleUI_InfoBoxUnit::ToggleShow(bool toggle) {
  // A slide out still running would deactivate the node when it completes, even if the box had
  // been shown again meanwhile, so it is cancelled before a new slide starts.
  engine::Tweens::Cancel(tweenID_);
  tweenID_ = 0;
  if (toggle) {
    node()->SetActive(true);
    IsVisible_ = true;
  } else {
    if (!IsVisible_) return;
    IsVisible_ = false;
  }
  const bool landscape = Landscape();
  // Landscape hides at -375 and shows at 0, portrait hides at 1500 and shows at -500, so the two
  // slide out in opposite directions. The tween keeps the frame's y.
  const float to = toggle ? (landscape ? HOLDER_ANIMATE_TO_VALUE_LANDSCAPE : HOLDER_ANIMATE_TO_VALUE_PORTRAIT)
                          : (landscape ? HOLDER_ANIMATE_FROM_VALUE_LANDSCAPE : HOLDER_ANIMATE_FROM_VALUE_PORTRAIT);
  if (frameHolder) {
    engine::Weak<BattleUI_InfoBoxUnit> self(this);
    engine::Tween t = engine::Tweens::AnchorPos(frameHolder, {to, frameHolder->anchoredPosition.y}, HOLDER_ANIMATE_TIME)
                          .SetEase(HOLDER_TWEEN_TYPE);
    // The node must stay active for the slide to be seen, so it is switched off on completion.
    // Without a frame there is nothing to slide and it is switched off directly below.
    if (!toggle)
      t.OnComplete([self] {
        if (auto* box = self.Get()) box->node()->SetActive(false);
      });
    tweenID_ = t.id();
  } else if (!toggle) {
    node()->SetActive(false);
  }
  // The portrait shop and the box share the screen's side: showing the box closes it.
  if (toggle && !landscape)
    if (BattleUI_Page* page = mainPage_.Get() ? mainPage_.Get() : node()->GetComponentInParent<BattleUI_Page>())
      if (BattleUI_Shop* shop = page->shopController.Get(); shop && shop->IsVisible) shop->ToggleShow();
  PlaySound(SoundTypeBattle::UNIT_INFOBOX_TOGGLE);
}

// Clearing the list after the return matters: a pooled icon may be handed out elsewhere, and a
// kept entry would return it a second time.
void BattleUI_InfoBoxUnit::ReturnSynergies() {
  for (auto& s : synergyObjects_)
    if (PoolableUIObject* obj = s.Get()) obj->ReturnToPool();
  synergyObjects_.clear();
}

// Exactly one element stands for a level, rather than one per star: level 2 turns on starArray[1]
// alone. Level 0 matches none and turns them all off.
void BattleUI_InfoBoxUnit::ShowStars(int level) {
  for (std::size_t i = 0; i < starArray.size(); ++i) SetShown(starArray[i], level == static_cast<int>(i) + 1);
}

void BattleUI_InfoBoxUnit::AddSynergy(int type) {
  GUIPoolManager* pool = GUIManager::IsInstantiated() ? GUIManager::Pool() : nullptr;
  engine::Node* holder = traitHolder.Get();
  if (!pool || !holder) return;
  PoolableUIObject* obj =
      pool->GetAndParentObject(UIPoolObjectsConfig::UIPoolObjectType::SYNERGY, holder, SYNERGY_ICON_SCALE);
  if (!obj) return;
  // The element sets its icon (and its hover box) from the catalogue's synergy art.
  const auto synergy = static_cast<Synergy::SynergyType>(type);
  // The pool hands out the base type, so the cast picks out the element that can set its own icon.
  // An object of another kind still gets its title and is still recorded for its return.
  if (auto* element = dynamic_cast<PageElement_Synergy*>(obj)) element->Setup(synergy);
  if (engine::Node* title = obj->node()->Find("Label"))
    ExtensionMethods::Setup(title->GetComponent<engine::Label>(), SynergyConfig::GetSynergyTitle(synergy));
  synergyObjects_.emplace_back(obj);
}

void BattleUI_InfoBoxUnit::UpdateInfo(BoardUnit* selectedUnit, BattleUI_Page* parentPage) {
  // Stored before the early return below, so the page is up to date even when the selection is not
  // new. ToggleShow uses it to find the shop.
  mainPage_ = engine::Weak<BattleUI_Page>(parentPage);
  // Selecting the shown unit again ends here: nothing is refilled and its subscriptions stay in
  // place.
  if (selectedUnit == CurrentUnit_.Get()) return;
  // Otherwise each selection would add another set of handlers, and units shown earlier would go
  // on causing redraws.
  unitSubscriptions_.Clear();
  CurrentUnit_ = engine::Weak<BoardUnit>(selectedUnit);
  ShowStars(0);
  ReturnSynergies();
  // A unit without data counts as no selection. Emptying CurrentUnit_ also lets the same unit pass
  // the check above on a later call, when it may have data.
  if (!selectedUnit || !selectedUnit->UnitData()) {
    CurrentUnit_ = {};
    if (IsVisible_) ToggleShow(false);
    return;
  }
  if (!IsVisible_) ToggleShow(true);
  const Unit& unit = *selectedUnit->UnitData();
  // An ID without a name blanks the label, so the previous unit's text does not stay.
  SetText(typeLabel, LocalizeHelper::GetUnitNameFromID(unit.TypeID).value_or(""));
  SetText(nameLabel, LocalizeHelper::GetUnitFlavorNameFromID(unit.TypeID).value_or(""));
  if (engine::Image* pic = unitPic.Get()) pic->SetSprite(pictures.GetUnitIllustration(unit.Type));
  ShowStars(unit.Level());
  // The stars follow the width of the name, so this has to come after the name is set: a name 200
  // wide puts them at x = 110.
  if (auto* stars = starHolder.Get() ? starHolder.Get()->GetComponent<engine::RectTransform>() : nullptr)
    if (engine::Label* name = nameLabel.Get()) stars->anchoredPosition.x = name->preferredWidth() - 90;

  engine::Weak<BattleUI_InfoBoxUnit> self(this);
  // One handler serves all three events. The value is passed on but not used, as UpdateStatusBars
  // reads the figures from the unit itself.
  auto refresh = [self](int value) {
    if (auto* box = self.Get()) box->UpdateStatusBars(value);
  };
  unitSubscriptions_ += selectedUnit->OnUnitHealthUpdated.Add(refresh);
  unitSubscriptions_ += selectedUnit->OnUnitManaUpdates.Add(refresh);
  unitSubscriptions_ += selectedUnit->OnUnitArmorUpdated.Add(refresh);
  UpdateStatusBars();

  // The class list may be null. Class icons are added before the faction's, which every shown unit
  // gets.
  if (unit.ClassSynergies)
    for (Synergy::SynergyType type : *unit.ClassSynergies) AddSynergy(static_cast<int>(type));
  AddSynergy(static_cast<int>(unit.FactionSynergy));

  const int damage = unit.AttackDamageForLevel();
  // Damage is divided by AttackSpeed: 60 damage at 1.25 reads 48. A speed of zero or less gives 0
  // instead of a division.
  SetText(dpsNumber, GroupedWholeNumber(unit.AttackSpeed > 0 ? damage / static_cast<double>(unit.AttackSpeed) : 0.0));
  SetText(damageNumber, std::to_string(damage));
  // The plain format writes only the digits needed, so 1.25 stays 1.25 and 2.5 gets no trailing
  // zero.
  SetText(attackSpeedNumber, fmt::format("{}", unit.AttackSpeed));
  SetText(critNumber, fmt::format("{}", unit.CriticalHitChance));
  SetText(moveSpeedNumber, fmt::format("{}", unit.MovementSpeed));
  SetText(armorNumber, std::to_string(unit.ArmorMax()));
  SetText(magicResistNumber, std::to_string(unit.MagicResistance));
  SetText(rangedNumber, std::to_string(unit.AttackRange));
  SetText(dpsHeader, TranslatedTerm::Battle::DPS());
  SetText(damageHeader, TranslatedTerm::Battle::Damage());
  SetText(attackSpeedHeader, TranslatedTerm::Battle::AttackSpeed());
  SetText(critHeader, TranslatedTerm::Battle::CriticalChance());
  SetText(armorHeader, TranslatedTerm::Battle::Armor());
  SetText(magicResistHeader, TranslatedTerm::Battle::MagicResist());
  SetText(rangedHeader, TranslatedTerm::Battle::AttackRange());
  SetText(moveSpeedHeader, TranslatedTerm::Battle::MovementSpeed());

  if (engine::Image* icon = ultIcon.Get()) icon->SetSprite(pictures.GetAbilityIcon(unit.Type));
  SetText(ultHeader, LocalizeHelper::GetUnitAbilityHeaderFromID(unit.TypeID).value_or(""));
  SetText(ultLabel, LocalizeHelper::GetUnitAbilityDescriptionFromID(unit.TypeID).value_or(""));
  // Ownership and location differ from unit to unit, so the sell controls are set now and do not
  // wait for the next engine event.
  UpdateSellButton();
}

void BattleUI_InfoBoxUnit::UpdateStatusBars(int) {
  BoardUnit* shown = CurrentUnit_.Get();
  if (!shown || !shown->UnitData()) return;
  const Unit& unit = *shown->UnitData();
  // Values below zero are shown as 0: health of -20 out of 500 reads 0/500.
  const int h = std::max(unit.HealthCurrent, 0), m = std::max(unit.ManaCurrent, 0);
  SetText(hpLabel, std::to_string(h) + "/" + std::to_string(unit.HealthMax()));
  if (engine::Image* fill = hpBarFill.Get()) fill->SetFillAmount(BattleUI_UnitStatusBar::Fraction(h, unit.HealthMax()));
  const bool hasMana = unit.ManaMax != 0;
  // Mana counts only during the fight: a ManaCurrent of 30 out of 100 reads 30/100 in PLAYBACK and
  // 0/100 with an empty bar in any other state.
  const bool fighting = EngineState() == BattleEngine::State::PLAYBACK;
  if (hasMana) {
    SetText(manaLabel, std::to_string(fighting ? m : 0) + "/" + std::to_string(unit.ManaMax));
    if (engine::Image* fill = manaBarFill.Get())
      fill->SetFillAmount(fighting ? BattleUI_UnitStatusBar::Fraction(m, unit.ManaMax) : 0.0f);
  }
  // A maximum of 0 marks a unit without mana. The nodes are switched both ways on each refresh,
  // because a unit with mana may follow one without.
  if (engine::Image* fill = manaBarFill.Get()) fill->node()->SetActive(hasMana);
  if (engine::Image* background = manaBarBackground.Get()) background->node()->SetActive(hasMana);
  if (engine::Label* label = manaLabel.Get()) label->node()->SetActive(hasMana);
}

void BattleUI_InfoBoxUnit::UpdateSellButton() {
  BoardUnit* shown = CurrentUnit_.Get();
  if (!shown || !shown->UnitData()) return;
  const Unit& unit = *shown->UnitData();
  // Only the player's own units can be sold: off the board at any time, on the board only in the
  // buy round. During PLAYBACK a bench unit therefore keeps its button and a board unit loses it.
  const bool sellable = shown->IsOwnedByPlayer() && (unit.CurrentPlayState != Unit::Location::BOARD ||
                                                     EngineState() == BattleEngine::State::BUY_ROUND);
  if (ButtonClickBehaviour* button = buttonSell.Get()) button->node()->SetActive(sellable);
  SetShown(costHolder, sellable);
  if (sellable) SetText(costLabel, std::to_string(unit.Cost));
}

void BattleUI_InfoBoxUnit::Sell() {
  if (BoardUnit* shown = CurrentUnit_.Get(); shown && OnSell) {
    // The handler may replace OnSell or destroy the box while it runs, so a local copy is called.
    // PlaySound afterwards uses no member of the box.
    const auto onSell = OnSell;
    onSell(shown);
  }
  PlaySound(SoundTypeBattle::SELL_UNIT);
}

// This only hides the box: CurrentUnit_, its subscriptions and its icons stay until UpdateInfo
// gets a different selection.
void BattleUI_InfoBoxUnit::OnUIStateChanged(UIState state) {
  if (state == UIState::INTERMISSION || state == UIState::GAME_END) ToggleShow(false);
}

void BattleUI_InfoBoxUnit::SynergyGlowEffect(bool toggle) {
  engine::Node* glow = synergyGlow.Get();
  if (!glow) return;
  // A shrink still running would switch the node off at its end, in the middle of a new growth.
  engine::Tweens::Cancel(glowTweenID_);
  engine::Weak<engine::Node> ref = synergyGlow;
  if (toggle) {
    glow->SetActive(true);
    // Starting from zero replays the whole growth, even if the glow was already partly or fully
    // shown.
    glow->SetLocalScale(engine::Vector3::zero());
    glowTweenID_ = engine::Tweens::Scale(glow, engine::Vector3::one(), 0.5f).SetEase(engine::Ease::InOutBack).id();
  } else {
    // The shrink starts from the current scale, so it can interrupt a growth without a jump. The
    // node is switched off only at the end, through a weak reference because it may be destroyed
    // before then.
    glowTweenID_ = engine::Tweens::Scale(glow, engine::Vector3::zero(), 0.2f)
                       .SetEase(engine::Ease::InCirc)
                       .OnComplete([ref] {
                         if (engine::Node* g = ref.Get()) g->SetActive(false);
                       })
                       .id();
  }
}

void BattleUI_InfoBoxUnit::RegisterComponentType() {
  using B = BattleUI_InfoBoxUnit;
  // Each name is tied to the member of the same name, so renaming a member means looking at both.
  // The pictures are not registered because Awake fills them, and OnSell is set in code.
  engine::ComponentRegistry::Instance()
      .Register<B>("BattleUI_InfoBoxUnit")
      .Field("frameHolder", &B::frameHolder)
      .Field("nameLabel", &B::nameLabel)
      .Field("typeLabel", &B::typeLabel)
      .Field("unitPic", &B::unitPic)
      .Field("starArray", &B::starArray)
      .Field("starHolder", &B::starHolder)
      .Field("hpBarFill", &B::hpBarFill)
      .Field("hpLabel", &B::hpLabel)
      .Field("manaBarFill", &B::manaBarFill)
      .Field("manaBarBackground", &B::manaBarBackground)
      .Field("manaLabel", &B::manaLabel)
      .Field("dpsHeader", &B::dpsHeader)
      .Field("dpsNumber", &B::dpsNumber)
      .Field("damageHeader", &B::damageHeader)
      .Field("damageNumber", &B::damageNumber)
      .Field("attackSpeedHeader", &B::attackSpeedHeader)
      .Field("attackSpeedNumber", &B::attackSpeedNumber)
      .Field("critHeader", &B::critHeader)
      .Field("critNumber", &B::critNumber)
      .Field("armorHeader", &B::armorHeader)
      .Field("armorNumber", &B::armorNumber)
      .Field("magicResistHeader", &B::magicResistHeader)
      .Field("magicResistNumber", &B::magicResistNumber)
      .Field("rangedHeader", &B::rangedHeader)
      .Field("rangedNumber", &B::rangedNumber)
      .Field("moveSpeedHeader", &B::moveSpeedHeader)
      .Field("moveSpeedNumber", &B::moveSpeedNumber)
      .Field("ultIcon", &B::ultIcon)
      .Field("ultHeader", &B::ultHeader)
      .Field("ultLabel", &B::ultLabel)
      .Field("traitHolder", &B::traitHolder)
      .Field("costHolder", &B::costHolder)
      .Field("costLabel", &B::costLabel)
      .Field("buttonSell", &B::buttonSell)
      .Field("hoverImage", &B::hoverImage)
      .Field("synergyGlow", &B::synergyGlow);
}

}  // namespace Skarnvald
