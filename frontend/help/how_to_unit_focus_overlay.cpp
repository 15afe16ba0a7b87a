/*
 * Fills and drives the unit sheet. SetupUnitOverlay is the way in: it claims the back press,
 * snapshots the catalogue, finds the opened unit in it, fills the panels, wires the buttons and
 * then shows the node. The arrows go through Step to SetupNewUnit, which refills the panels
 * without rewiring. SetContent stores the unit in unitInfoHolder, where the lore, ability, stat
 * and model steps read it, so it has to run before them. Models arrive through callbacks that hold
 * a weak reference to the sheet, and OnDisable gives model and render texture back.
 */
#include "frontend/help/how_to_unit_focus_overlay.h"

#include <cmath>

#include <fmt/format.h>

#include "app/configs/unit_picture_config.h"
#include "app/device/quality_manager.h"
#include "app/pages/back_logic.h"
#include "app/widgets/button_click_behaviour.h"
#include "battle_ui/page_element_synergy.h"
#include "battlefield/unit_controller.h"
#include "engine/content/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/media/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/raw_image.h"
#include "frontend/help/help_placement.h"
#include "frontend/help/how_to_unit_focus_stat_holder.h"
#include "game/helpers/localize_helper.h"
#include "game/helpers/util.h"
#include "text/translated_term.h"

namespace Skarnvald {

namespace {

void SetText(const engine::Weak<engine::Label>& label, const std::string& text) {
  if (engine::Label* l = label.Get()) l->SetText(text);
}

// i runs from 0 to 2 for levels 1 to 3. A unit without a table reads as 0 at each level, so
// callers need no null check.
int AtLevel(const Unit::PerLevelTable& table, std::size_t i) { return table ? (*table)[i] : 0; }

// Whole number with thousands separators.
std::string Grouped(double value) {
  // NaN and infinity are caught first, because llround has no usable result for them.
  if (!std::isfinite(value)) return "0";
  const long long n = std::llround(value);
  std::string digits = std::to_string(n < 0 ? -n : n);
  // Commas go in from the right, so an insertion does not shift the positions still to come:
  // 1234567 has seven digits, i is 4 and then 1, giving 1234,567 and then 1,234,567. The sign
  // stays out until the end; counted as a digit, it would turn -123456 into -,123,456.
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<std::size_t>(i), ",");
  return n < 0 ? "-" + digits : digits;
}

std::array<std::string, 3> PerLevel(const Unit::PerLevelTable& table) {
  return {std::to_string(AtLevel(table, 0)), std::to_string(AtLevel(table, 1)), std::to_string(AtLevel(table, 2))};
}

std::array<std::string, 3> Same(const std::string& value) { return {value, value, value}; }

engine::Node* NodeOf(const engine::Weak<PageElement_Synergy>& widget) {
  PageElement_Synergy* w = widget.Get();
  return w ? w->node() : nullptr;
}

}  // namespace

// SetStats pairs row i with statsHolderArray[i], so the order here is the order on the screen, and
// a further row needs a further holder to be seen.
std::vector<HowTo_UnitFocusOverlay::StatRow> HowTo_UnitFocusOverlay::StatRows(const Unit& unit) {
  std::array<std::string, 3> dps;
  // Zero attack speed reads 0 instead of dividing by zero. The float type matters at the halves:
  // 0.8 as a float lies slightly above 0.8, so dividing in double would land just under 112.5 and
  // round to 112.
  for (std::size_t i = 0; i < dps.size(); ++i)
    // In single precision, as the server's numbers are: 90 / 0.8 is 112.5 and reads 113.
    dps[i] =
        Grouped(unit.AttackSpeed != 0 ? static_cast<float>(AtLevel(unit.AttackDamage, i)) / unit.AttackSpeed : 0.0f);
  const std::string gems = " " + TranslatedTerm::Common::Gems();
  // The cost grows by the factors 1, 3 and 9: a unit of cost 2 reads 2, 6 and 18, each followed by
  // the gems term. Stats passed through Same do not change with the level.
  return {
      {TranslatedTerm::Battle::Health(), PerLevel(unit.Health)},
      {TranslatedTerm::Battle::Armor(), PerLevel(unit.Armor)},
      {TranslatedTerm::Battle::Mana(), Same(std::to_string(unit.ManaMax))},
      {TranslatedTerm::Battle::DPS(), dps},
      {TranslatedTerm::Battle::Damage(), PerLevel(unit.AttackDamage)},
      {TranslatedTerm::Battle::AttackSpeed(), Same(fmt::format("{}", unit.AttackSpeed))},
      {TranslatedTerm::Battle::DamageType(), Same(unit.DamageType)},
      {TranslatedTerm::Battle::MovementSpeed(), Same(fmt::format("{}", unit.MovementSpeed))},
      {TranslatedTerm::Common::Cost(),
       {std::to_string(unit.Cost) + gems, std::to_string(unit.Cost * 3) + gems, std::to_string(unit.Cost * 9) + gems}},
  };
}

// A null unit leaves everything as it was, the back handling included. The caller sets pictures
// beforehand, because SetAbility reads it during this call.
void HowTo_UnitFocusOverlay::SetupUnitOverlay(const std::shared_ptr<const Unit>& unitInfo) {
  if (!unitInfo) return;
  // The handlers are stored and may run after the sheet is gone, so they check a weak reference
  // instead of capturing this.
  engine::Weak<HowTo_UnitFocusOverlay> self(this);
  BackLogic::AddInterception(
      [self] {
        if (HowTo_UnitFocusOverlay* o = self.Get()) o->CloseLayer();
      },
      BackLogic::InterceptType::PAGE);
  // Rebuilt on each opening, so units of an earlier catalogue do not linger. The arrows follow the
  // entry order kept here.
  listOfUnitsInGame.clear();
  unitNumberInList = 0;
  if (ArmyManager* army = ArmyManager::Instance())
    if (const ArmyManager::UnitMap* units = army->AllUnits())
      for (const auto& entry : units->Entries()) listOfUnitsInGame.push_back(entry.second);
  // Matching by TypeID finds the unit even when the caller holds a different object for it.
  // Without a match the index stays 0, and the right arrow leads to entry 1 of a longer list.
  for (std::size_t i = 0; i < listOfUnitsInGame.size(); ++i)
    if (listOfUnitsInGame[i] && listOfUnitsInGame[i]->TypeID == unitInfo->TypeID) {
      unitNumberInList = static_cast<int>(i);
      break;
    }
  SetContent(unitInfo);
  SetupMenuSwitcher();
  SetLore();
  SetAbility();
  SetStats();
  Set3D();
  if (ButtonClickBehaviour* b = changeUnitRight.Get())
    b->OnButtonClick = [self] {
      if (HowTo_UnitFocusOverlay* o = self.Get()) o->DirectionRight();
    };
  if (ButtonClickBehaviour* b = changeUnitLeft.Get())
    b->OnButtonClick = [self] {
      if (HowTo_UnitFocusOverlay* o = self.Get()) o->DirectionLeft();
    };
  node()->SetActive(true);
}

// Both callers reject a null unit first, and the dereference below depends on that. unitInfoHolder
// shares ownership, so the unit stays alive while the sheet refers to it.
void HowTo_UnitFocusOverlay::SetContent(const std::shared_ptr<const Unit>& unitInfo) {
  unitInfoHolder = unitInfo;
  const Unit& unit = *unitInfo;
  if (PageElement_Synergy* faction = factionSynergyObject.Get()) faction->Setup(unit.FactionSynergy);
  // The unitType label takes the unit's name and the unitName label its flavor name. Each falls
  // back to the raw Name when no translation is found.
  SetText(unitType, LocalizeHelper::GetUnitNameFromID(unit.TypeID).value_or(unit.Name));
  SetText(unitName, LocalizeHelper::GetUnitFlavorNameFromID(unit.TypeID).value_or(unit.Name));
  const std::vector<Synergy::SynergyType> classes =
      unit.ClassSynergies ? *unit.ClassSynergies : std::vector<Synergy::SynergyType>{};
  PageElement_Synergy* primary = classSynergyObjectPrimary.Get();
  PageElement_Synergy* secondary = classSynergyObjectSecondary.Get();
  // With one class, two icons sit evenly around the middle at -50 and 50, and the secondary one is
  // hidden. Otherwise the places are -100, 0 and 100, and the secondary icon has to be switched on
  // again, since a one-class unit shown before may have hidden it.
  if (classes.size() == 1) {
    PlaceHelpWidgetAtX(NodeOf(factionSynergyObject), -50);
    if (secondary) secondary->node()->SetActive(false);
    PlaceHelpWidgetAtX(NodeOf(classSynergyObjectPrimary), 50);
  } else {
    PlaceHelpWidgetAtX(NodeOf(factionSynergyObject), -100);
    PlaceHelpWidgetAtX(NodeOf(classSynergyObjectPrimary), 0);
    PlaceHelpWidgetAtX(NodeOf(classSynergyObjectSecondary), 100);
    if (secondary) {
      if (classes.size() > 1) secondary->Setup(classes[1]);
      secondary->node()->SetActive(true);
    }
  }
  if (primary && !classes.empty()) primary->Setup(classes[0]);
}

void HowTo_UnitFocusOverlay::SetLore() {
  if (!unitInfoHolder) return;
  SetText(loreTextHeader, LocalizeHelper::GetUnitNameFromID(unitInfoHolder->TypeID).value_or(unitInfoHolder->Name));
  SetText(loreTextHolder, LocalizeHelper::GetUnitDescriptionFromID(unitInfoHolder->TypeID).value_or(""));
}

void HowTo_UnitFocusOverlay::SetAbility() {
  if (!unitInfoHolder) return;
  SetText(abilityTextHeader, LocalizeHelper::GetUnitAbilityHeaderFromID(unitInfoHolder->TypeID).value_or(""));
  SetText(abilityTextHolder, LocalizeHelper::GetUnitAbilityDescriptionFromID(unitInfoHolder->TypeID).value_or(""));
  // Without a picture set the icon keeps the sprite it has. The picture is looked up by Type, the
  // texts above by TypeID.
  if (engine::Image* icon = abilityIcon.Get(); icon && pictures)
    icon->SetSprite(pictures->GetAbilityIcon(unitInfoHolder->Type));
}

void HowTo_UnitFocusOverlay::SetStats() {
  if (!unitInfoHolder) return;
  const std::vector<StatRow> rows = StatRows(*unitInfoHolder);
  for (std::size_t i = 0; i < rows.size() && i < statsHolderArray.size(); ++i)
    if (HowToUnitFocusStatHolder* row = statsHolderArray[i].Get())
      row->Setup(rows[i].values[0], rows[i].values[1], rows[i].values[2], rows[i].name);
}

void HowTo_UnitFocusOverlay::Set3D() {
  if (UnitController* shown = instantiatedUnit.Get()) shown->ReleaseAddresseableAsset();
  engine::Camera* camera = cameraCharacterModel.Get();
  engine::RawImage* image = rawImageRenderTexture.Get();
  // A request that still has its texture is kept, so stepping through units does not ask for
  // another one. A new request needs both the camera and the image.
  if ((!rtRequestInfo || !rtRequestInfo->AssignedRenderTexture) && camera && image) {
    rtRequestInfo = std::make_shared<RenderTextureQualityManager::RenderTextureRequestInfo>(camera, image);
    if (RenderTextureQualityManager* textures = QualityManager::RenderTextures()) textures->Assign(rtRequestInfo);
  }
  ArmyManager* army = ArmyManager::Instance();
  engine::Node* spawn = modelSpawnPoint.Get();
  if (!army || !spawn || !unitInfoHolder) return;
  engine::Weak<HowTo_UnitFocusOverlay> self(this);
  // Scale and lift are copied now, because unitInfoHolder may already hold another unit when the
  // model arrives.
  const engine::Vector3 scale = unitInfoHolder->ModelScaleUI3D();
  const float lift = unitInfoHolder->ModelHeightOffsetUI;
  // The previous handle goes in with the request and the first callback stores the new one, so the
  // next call passes on the latest load.
  army->InstantiateUnitController(
      unitInfoHolder->ContentAddress, spawn, unitControllerLoadOperationPreviousHandle,
      [self](ArmyManager::InstanceHandle handle) {
        if (HowTo_UnitFocusOverlay* o = self.Get()) o->unitControllerLoadOperationPreviousHandle = handle;
      },
      [self, scale, lift](UnitController* loaded) {
        HowTo_UnitFocusOverlay* o = self.Get();
        if (!o || !loaded) return;
        // The old model's node goes only now that its successor exists. The comparison covers the
        // same controller being delivered again, which must not be destroyed.
        if (UnitController* old = o->instantiatedUnit.Get(); old && old != loaded) engine::Destroy(old->node());
        o->instantiatedUnit = loaded;
        if (engine::Node* point = o->modelSpawnPoint.Get()) point->SetLocalEulerAngles({0, 180, 0});
        engine::Node* model = loaded->node();
        // Models come on the default layer; the sheet's camera films only its spawn point's.
        if (engine::Node* point = o->modelSpawnPoint.Get()) Util::ChangeLayersRecursively(model, point->layer());
        model->SetLocalScale(scale);
        // The lift is added to the model's own local height: a model at y 0.2 with a lift of 0.5
        // ends at 0.7.
        engine::Vector3 at = model->localPosition();
        at.y += lift;
        model->SetLocalPosition(at);
        if (engine::RawImage* raw = o->rawImageRenderTexture.Get()) raw->SetEnabled(true);
        if (engine::Camera* cam = o->cameraCharacterModel.Get()) cam->SetEnabled(true);
      },
      [](const std::string& address) {
        engine::Log::Warning("HowTo_UnitFocusOverlay | no unit model at \"" + address + "\": the sheet shows none");
      });
}

// The texts are set before Arrange, so the tabs are laid out with their translated labels in
// place. The group is switched off once that is done.
void HowTo_UnitFocusOverlay::SetupMenuSwitcher() {
  SetText(loreLabel, TranslatedTerm::Common::Lore());
  SetText(abilityLabel, TranslatedTerm::Common::Ability());
  SetText(statsLabel, TranslatedTerm::Common::Stats());
  engine::LayoutGroup* group = layoutGroup.Get();
  if (group) group->Arrange();
  engine::Weak<HowTo_UnitFocusOverlay> self(this);
  auto wire = [&self](const engine::Weak<ButtonClickBehaviour>& button, Tab tab) {
    if (ButtonClickBehaviour* b = button.Get())
      b->OnButtonClick = [self, tab] {
        if (HowTo_UnitFocusOverlay* o = self.Get()) o->ShowTab(tab);
      };
  };
  wire(loreButton, Tab::LORE);
  wire(abilityButton, Tab::ABILITY);
  wire(statsButton, Tab::STATS);
  if (group) group->SetEnabled(false);
}

void HowTo_UnitFocusOverlay::HideAllStates() {
  for (const auto* indicator : {&loreIndicator, &abilityIndicator, &statsIndicator})
    if (engine::Node* n = indicator->Get()) n->SetActive(false);
  for (const auto* label : {&loreLabel, &abilityLabel, &statsLabel})
    if (engine::Label* l = label->Get()) l->SetColor(basicColor);
}

void HowTo_UnitFocusOverlay::ShowTab(Tab tab) {
  HideAllStates();
  // The arrays follow the order of the Tab enumerators, because the cast value indexes them:
  // Tab::STATS is 2 and picks the last entries. A new or moved tab has to change in all three
  // alike, and in the loop's bound.
  const engine::Weak<engine::Node>* holders[] = {&loreHolder, &abilityHolder, &statsHolder};
  const engine::Weak<engine::Node>* indicators[] = {&loreIndicator, &abilityIndicator, &statsIndicator};
  const engine::Weak<engine::Label>* labels[] = {&loreLabel, &abilityLabel, &statsLabel};
  const auto chosen = static_cast<std::size_t>(tab);
  for (std::size_t i = 0; i < 3; ++i)
    if (engine::Node* n = holders[i]->Get()) n->SetActive(i == chosen);
  if (engine::Node* n = indicators[chosen]->Get()) n->SetActive(true);
  if (engine::Label* l = labels[chosen]->Get()) l->SetColor(engine::Color::white());
}

// The refill behind the arrows. Button handlers, back handling and the chosen tab stay as they
// are; for a null list entry the sheet keeps the unit it shows.
void HowTo_UnitFocusOverlay::SetupNewUnit(const std::shared_ptr<const Unit>& unitInfo) {
  if (!unitInfo) return;
  SetContent(unitInfo);
  if (engine::Node* point = modelSpawnPoint.Get()) point->SetLocalEulerAngles({0, 180, 0});
  Set3D();
  SetLore();
  SetAbility();
  SetStats();
}

// The % operator keeps the sign of its left side, hence the added count. With five units, a step
// left from 0 gives -1 and then 4, and a step right from 4 gives 5 and then 0. An empty list
// returns first, as the modulo would divide by zero.
void HowTo_UnitFocusOverlay::Step(int by) {
  const int count = static_cast<int>(listOfUnitsInGame.size());
  if (count == 0) return;
  unitNumberInList = ((unitNumberInList + by) % count + count) % count;
  SetupNewUnit(listOfUnitsInGame[static_cast<std::size_t>(unitNumberInList)]);
}

void HowTo_UnitFocusOverlay::DirectionRight() { Step(1); }
void HowTo_UnitFocusOverlay::DirectionLeft() { Step(-1); }

void HowTo_UnitFocusOverlay::CloseLayer() { node()->SetActive(false); }

void HowTo_UnitFocusOverlay::OnDisable() {
  if (UnitController* shown = instantiatedUnit.Get())
    if (ArmyManager* army = ArmyManager::Instance()) army->ReleaseAsset(shown->node());
  // Cleared so that a later Set3D does not release the same model a second time.
  instantiatedUnit = {};
  // The request object stays for a reopened sheet; its texture goes back.
  if (rtRequestInfo)
    if (RenderTextureQualityManager* textures = QualityManager::RenderTextures()) textures->Release(rtRequestInfo);
}

void HowTo_UnitFocusOverlay::RegisterComponentType() {
  // Binds names to the members a layout fills. The runtime state, such as the unit list, its index
  // and pictures, is set by code and left out.
  engine::ComponentRegistry::Instance()
      .Register<HowTo_UnitFocusOverlay>("HowTo_UnitFocusOverlay")
      .Field("factionSynergyObject", &HowTo_UnitFocusOverlay::factionSynergyObject)
      .Field("classSynergyObjectPrimary", &HowTo_UnitFocusOverlay::classSynergyObjectPrimary)
      .Field("classSynergyObjectSecondary", &HowTo_UnitFocusOverlay::classSynergyObjectSecondary)
      .Field("unitName", &HowTo_UnitFocusOverlay::unitName)
      .Field("unitType", &HowTo_UnitFocusOverlay::unitType)
      .Field("changeUnitRight", &HowTo_UnitFocusOverlay::changeUnitRight)
      .Field("changeUnitLeft", &HowTo_UnitFocusOverlay::changeUnitLeft)
      .Field("loreButton", &HowTo_UnitFocusOverlay::loreButton)
      .Field("abilityButton", &HowTo_UnitFocusOverlay::abilityButton)
      .Field("statsButton", &HowTo_UnitFocusOverlay::statsButton)
      .Field("layoutHolder", &HowTo_UnitFocusOverlay::layoutHolder)
      .Field("loreIndicator", &HowTo_UnitFocusOverlay::loreIndicator)
      .Field("abilityIndicator", &HowTo_UnitFocusOverlay::abilityIndicator)
      .Field("statsIndicator", &HowTo_UnitFocusOverlay::statsIndicator)
      .Field("loreLabel", &HowTo_UnitFocusOverlay::loreLabel)
      .Field("abilityLabel", &HowTo_UnitFocusOverlay::abilityLabel)
      .Field("statsLabel", &HowTo_UnitFocusOverlay::statsLabel)
      .Field("basicColor", &HowTo_UnitFocusOverlay::basicColor)
      .Field("normalFontMaterial", &HowTo_UnitFocusOverlay::normalFontMaterial)
      .Field("glowFontMaterial", &HowTo_UnitFocusOverlay::glowFontMaterial)
      .Field("layoutGroup", &HowTo_UnitFocusOverlay::layoutGroup)
      .Field("loreHolder", &HowTo_UnitFocusOverlay::loreHolder)
      .Field("abilityHolder", &HowTo_UnitFocusOverlay::abilityHolder)
      .Field("statsHolder", &HowTo_UnitFocusOverlay::statsHolder)
      .Field("loreTextHeader", &HowTo_UnitFocusOverlay::loreTextHeader)
      .Field("loreTextHolder", &HowTo_UnitFocusOverlay::loreTextHolder)
      .Field("abilityTextHeader", &HowTo_UnitFocusOverlay::abilityTextHeader)
      .Field("abilityTextHolder", &HowTo_UnitFocusOverlay::abilityTextHolder)
      .Field("abilityIcon", &HowTo_UnitFocusOverlay::abilityIcon)
      .Field("statsHolderArray", &HowTo_UnitFocusOverlay::statsHolderArray)
      .Field("rawImageRenderTexture", &HowTo_UnitFocusOverlay::rawImageRenderTexture)
      .Field("cameraCharacterModel", &HowTo_UnitFocusOverlay::cameraCharacterModel)
      .Field("modelSpawnPoint", &HowTo_UnitFocusOverlay::modelSpawnPoint);
}

}  // namespace Skarnvald
