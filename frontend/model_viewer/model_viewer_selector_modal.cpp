/*
 * Fills and runs a picker dialog that lists either units and captains by faction or effects in one
 * flat list. The two Setup paths clone an entry button for each address, and a click on an entry
 * hands that address to OnUnitSelection and then hides the dialog. Faction buttons go through
 * SelectFaction, which reports the choice, opens that faction's holder alone on its side and moves
 * the marker and sub-header. Order and chaos are kept apart, so one holder of each side can be
 * open at once. The handlers have to be set by the opener before a click for the choice to reach
 * anyone.
 */
#include "frontend/model_viewer/model_viewer_selector_modal.h"

#include "app/pages/back_logic.h"
#include "app/pages/gui_manager.h"
#include "app/pages/modal_manager.h"
#include "app/widgets/button_click_behaviour.h"
#include "app/widgets/main_button.h"
#include "engine/content/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/helpers/localize_helper.h"
#include "game/model/alliance.h"

namespace Skarnvald {

namespace {

using F = Faction::Type;

// Each row gives the faction, whether it is on the order side, its index in that side's holder
// list and its sub-header text. The indices start again at 0 for chaos, so they must match the
// order of orderHolders and chaosHolders in the layout.
constexpr std::array<ModelViewerSelector_Modal::FactionRow, 13> kFactions = {{
    {F::MORVESSA, true, 0, "Morvessa"},
    {F::CINDERVOLKS, true, 1, "Cindervolks"},
    {F::MARAVESH_UNDERSAL, true, 2, "Maravesh Undersal"},
    {F::BRASSHOLTS, true, 3, "Brassholt Overlords"},
    {F::ZOLCARI, true, 4, "Zolcari"},
    {F::HALVAREN_ETERNALS, true, 5, "Halvaren Eternals"},
    {F::FERROWYN, true, 6, "Ferrowyn"},
    {F::GRAVHORN, false, 0, "Gravhorn"},
    {F::DRAGGOTH, false, 1, "Draggoth"},
    {F::VRASMOTH, false, 2, "Vrasmoth"},
    {F::KREVVIN, false, 3, "Krevvin"},
    {F::VESSALINE, false, 4, "Vessaline"},
    {F::ULVEXIS, false, 5, "Ulvexis"},
}};

}  // namespace

// The table is constant and lives as long as the program, so the reference and the row pointers
// from RowOf stay valid.
const std::array<ModelViewerSelector_Modal::FactionRow, 13>& ModelViewerSelector_Modal::FactionTable() {
  return kFactions;
}

// Null for a faction without a row; callers treat that as having no holder and no sub-header.
const ModelViewerSelector_Modal::FactionRow* ModelViewerSelector_Modal::RowOf(Faction::Type faction) {
  for (const FactionRow& row : kFactions)
    if (row.faction == faction) return &row;
  return nullptr;
}

// Drops everything up to and including the first slash: "VFX/Fire/Big" becomes "Fire/Big". An
// address without a slash is returned whole.
std::string ModelViewerSelector_Modal::EffectLabel(const std::string& address) {
  const std::size_t slash = address.find('/');
  return slash == std::string::npos ? address : address.substr(slash + 1);
}

// Vrasmoth, for instance, is a chaos row with index 2 and so gives chaosHolders[2]. The result is
// null when the faction has no row, the layout lists too few holders or the reference is empty.
engine::Node* ModelViewerSelector_Modal::GetHolderFromFaction(Faction::Type faction) const {
  const FactionRow* row = RowOf(faction);
  if (!row) return nullptr;
  const auto& holders = row->order ? orderHolders : chaosHolders;
  const auto index = static_cast<std::size_t>(row->holder);
  return index < holders.size() ? holders[index].Get() : nullptr;
}

// The buttons are separate named fields, so this mapping stands beside the table. A new faction
// needs a row there, a case here, and its button in OnCloned and in the registration. The result
// can be null even for a known faction if the layout leaves the field empty.
ButtonClickBehaviour* ModelViewerSelector_Modal::GetButtonFromFaction(Faction::Type faction) const {
  const engine::Weak<ButtonClickBehaviour>* button = nullptr;
  switch (faction) {
    case F::MORVESSA: button = &morvessaButton; break;
    case F::CINDERVOLKS: button = &cindervolksButton; break;
    case F::MARAVESH_UNDERSAL: button = &maraveshButton; break;
    case F::BRASSHOLTS: button = &brassholtsButton; break;
    case F::ZOLCARI: button = &zolcariButton; break;
    case F::HALVAREN_ETERNALS: button = &halvarenButton; break;
    case F::FERROWYN: button = &ferrowynButton; break;
    case F::GRAVHORN: button = &gravhornButton; break;
    case F::DRAGGOTH: button = &draggothButton; break;
    case F::VRASMOTH: button = &vrasmothButton; break;
    case F::KREVVIN: button = &krevvinButton; break;
    case F::VESSALINE: button = &vessalineButton; break;
    case F::ULVEXIS: button = &ulvexisButton; break;
    default: return nullptr;
  }
  return button->Get();
}

// Clones the layout's entry button, or builds a plain one if the layout has none. Returns null and
// records nothing when there is no holder or the clone has no MainButton.
MainButton* ModelViewerSelector_Modal::AddEntry(engine::Node* holder, const std::string& label,
                                                MainButtonColorPreset preset, const std::string& address) {
  if (!holder) return nullptr;
  MainButton* button = nullptr;
  if (MainButton* templ = entryButton.Get()) {
    engine::Node* copy = engine::Node::Instantiate(*templ->node(), holder);
    // The template may be inactive in the layout, and a clone would then be hidden too.
    copy->SetActive(true);
    button = copy->GetComponent<MainButton>();
  } else {
    button = MainButton::Create(label, holder, {240, 56});
  }
  if (!button) return nullptr;
  // The click handler holds only a weak reference, so a click after the dialog has been destroyed
  // does nothing. The address is captured by value, as the caller's string need not live that
  // long.
  engine::Weak<ModelViewerSelector_Modal> self(this);
  button->Setup(label, preset, false, [self, address] {
    if (ModelViewerSelector_Modal* me = self.Get()) me->Pick(address);
  });
  entries_.emplace_back(button);
  return button;
}

// Reports the choice first and hides the dialog afterwards. When the modal manager blocks hiding,
// the address is still reported and the dialog stays open.
void ModelViewerSelector_Modal::Pick(const std::string& address) {
  // Copied first: the dialog may go while the handler runs.
  auto handler = OnUnitSelection;
  if (handler) handler(address);
  if (ModalManager* modals = GUIManager::Modal(); modals && !modals->BlockHide()) modals->HideLogic();
}

// The effect mode: hides the unit parts and fills one list, in the order of the given addresses.
// SetupButtons is not called here, which is why the back button gets its handler in this method.
void ModelViewerSelector_Modal::Setup(const std::vector<std::string>& assetAddresses) {
  DisableUnitHolders();
  if (engine::Node* effects = effectsHolder.Get()) effects->SetActive(true);
  if (ButtonClickBehaviour* back = backButton.Get()) back->OnButtonClick = [] { BackLogic::GoBack(); };
  engine::Node* layout = effectsLayout.Get();
  // Without the list no entry can be placed, but the back button is already wired, so the user can
  // still leave.
  if (!layout) {
    engine::Log::Error("ModelViewerSelector_Modal | the layout has no effect list: no effect can be picked");
    return;
  }
  for (const std::string& address : assetAddresses)
    AddEntry(layout, EffectLabel(address), MainButtonColorPreset::BLUE_GREY, address);
}

// Units only, with no captain entries. Open uses this form.
void ModelViewerSelector_Modal::Setup(const ArmyManager::UnitMap& units, Faction::Type startOrder,
                                      Faction::Type startChaos) {
  Setup(units, nullptr, startOrder, startChaos);
}

// Entries are added to all holders up front, including closed ones, so switching factions later
// only shows and hides holders. Captains are added before units and therefore stand first within
// their faction.
void ModelViewerSelector_Modal::Setup(const ArmyManager::UnitMap& units, const ArmyManager::CaptainMap* captains,
                                      Faction::Type startOrder, Faction::Type startChaos) {
  if (engine::Node* header = headerHolder.Get()) header->SetActive(true);
  if (captains)
    for (const auto& [type, captain] : captains->Entries()) {
      // An entry without a content address has no model to show, so it is left out without a
      // message. A missing holder is logged instead, since a model that exists could then not be
      // picked.
      if (!captain || captain->ContentAddress.empty()) continue;
      engine::Node* holder = GetHolderFromFaction(captain->Faction);
      if (!holder) {
        engine::Log::Warning("ModelViewerSelector_Modal | captain " + captain->Name +
                             " has no faction holder: left out");
        continue;
      }
      // Prefers the localized name and falls back to the one in the catalogue.
      const std::string name = LocalizeHelper::GetCaptainNameFromID(captain->Type).value_or(captain->Name);
      AddEntry(holder, name, MainButtonColorPreset::GOLDEN, captain->ContentAddress);
    }
  for (const auto& [id, unit] : units.Entries()) {
    if (!unit || unit->ContentAddress.empty()) continue;
    engine::Node* holder = GetHolderFromFaction(unit->Faction);
    if (!holder) {
      engine::Log::Warning("ModelViewerSelector_Modal | unit " + unit->Name + " has no faction holder: left out");
      continue;
    }
    // The colour follows the unit's alliance: blue for order, red for anything else. The holder
    // was chosen by faction.
    AddEntry(holder, unit->Name,
             unit->Alliance == Alliance::Type::ORDER ? MainButtonColorPreset::BLUE : MainButtonColorPreset::RED,
             unit->ContentAddress);
  }
  SetupButtons();
  OpenFactionTransforms(startOrder, startChaos);
}

// Stores the handlers before the entries are built. The start factions are opened without calling
// OnOrderSelected or OnChaosSelected, so the caller hears only of choices made by the user.
void ModelViewerSelector_Modal::Open(const ArmyManager::UnitMap& units, Faction::Type order, Faction::Type chaos,
                                     DebugUnitPickerCallbacks callbacks) {
  OnUnitSelection = std::move(callbacks.OnUnitSelection);
  OnOrderSelected = std::move(callbacks.OnOrderSelected);
  OnChaosSelected = std::move(callbacks.OnChaosSelected);
  Setup(units, order, chaos);
}

// Assigns the handlers rather than adding to them, so running it again does not make one click
// count twice. Factions whose button is missing from the layout are skipped.
void ModelViewerSelector_Modal::SetupButtons() {
  if (ButtonClickBehaviour* back = backButton.Get()) back->OnButtonClick = [] { BackLogic::GoBack(); };
  engine::Weak<ModelViewerSelector_Modal> self(this);
  for (const FactionRow& row : kFactions) {
    ButtonClickBehaviour* button = GetButtonFromFaction(row.faction);
    if (!button) continue;
    const Faction::Type faction = row.faction;
    button->OnButtonClick = [self, faction] {
      if (ModelViewerSelector_Modal* me = self.Get()) me->SelectFaction(faction);
    };
  }
}

// A faction that belongs to neither order nor chaos is ignored. Otherwise only the holders of its
// own side are closed: choosing Draggoth hides Gravhorn and leaves Morvessa open.
void ModelViewerSelector_Modal::SelectFaction(Faction::Type faction) {
  const Alliance::Type alliance = Faction::GetAlliance(faction);
  const bool order = alliance == Alliance::Type::ORDER;
  if (!order && alliance != Alliance::Type::CHAOS) return;
  // Copied, so the call still runs on a valid function if the handler replaces or clears the
  // field.
  auto handler = order ? OnOrderSelected : OnChaosSelected;
  if (handler) handler(faction);
  if (order)
    ResetHoldersOrder();
  else
    ResetHoldersChaos();
  if (engine::Node* holder = GetHolderFromFaction(faction)) holder->SetActive(true);
  MoveMarker(order ? orderMarker.Get() : chaosMarker.Get(), GetButtonFromFaction(faction));
  SetSubHeader(order ? orderSubHeader.Get() : chaosSubHeader.Get(), faction);
}

// Copies only x, so the marker slides along the button row and keeps the height the layout gave
// it. If either node lacks a RectTransform, the whole local position is copied instead.
void ModelViewerSelector_Modal::MoveMarker(engine::Node* marker, ButtonClickBehaviour* button) {
  if (!marker || !button) return;
  auto* markerRect = marker->GetComponent<engine::RectTransform>();
  auto* buttonRect = button->node()->GetComponent<engine::RectTransform>();
  if (markerRect && buttonRect)
    markerRect->anchoredPosition.x = buttonRect->anchoredPosition.x;
  else
    marker->SetLocalPosition(button->node()->localPosition());
}

// Puts both sides into their starting state without calling the selection handlers. Both sides are
// closed before either start holder is opened, so a later reset cannot hide one that was just
// opened.
void ModelViewerSelector_Modal::OpenFactionTransforms(Faction::Type startOrder, Faction::Type startChaos) {
  ResetHoldersOrder();
  ResetHoldersChaos();
  if (engine::Node* holder = GetHolderFromFaction(startOrder)) holder->SetActive(true);
  if (engine::Node* holder = GetHolderFromFaction(startChaos)) holder->SetActive(true);
  // The marker moves only when the start faction really belongs to its side; otherwise it stays
  // where the layout put it.
  if (Faction::GetAlliance(startOrder) == Alliance::Type::ORDER)
    MoveMarker(orderMarker.Get(), GetButtonFromFaction(startOrder));
  if (Faction::GetAlliance(startChaos) == Alliance::Type::CHAOS)
    MoveMarker(chaosMarker.Get(), GetButtonFromFaction(startChaos));
  SetSubHeader(chaosSubHeader.Get(), startChaos);
  SetSubHeader(orderSubHeader.Get(), startOrder);
}

void ModelViewerSelector_Modal::ResetHoldersOrder() {
  for (const auto& h : orderHolders)
    if (engine::Node* holder = h.Get()) holder->SetActive(false);
}

void ModelViewerSelector_Modal::ResetHoldersChaos() {
  for (const auto& h : chaosHolders)
    if (engine::Node* holder = h.Get()) holder->SetActive(false);
}

// A faction without a row clears the text, so the name of an earlier faction does not remain.
void ModelViewerSelector_Modal::SetSubHeader(engine::Label* label, Faction::Type faction) {
  if (!label) return;
  const FactionRow* row = RowOf(faction);
  label->SetText(row ? std::string(row->subHeader) : std::string());
}

// Used by the effect mode to hide everything that belongs to choosing by faction. Parts the layout
// does not have are skipped.
void ModelViewerSelector_Modal::DisableUnitHolders() {
  for (const auto* n : {&middleLineHolder, &factionSelectorHolder, &buttonGridHolder, &headerHolder})
    if (engine::Node* node = n->Get()) node->SetActive(false);
}

// Turns the copied references from the source's nodes to the clone's own. A new node or component
// field has to be added here too, or the clone would act on the original dialog.
void ModelViewerSelector_Modal::OnCloned(const engine::CloneMap& map) {
  Modal::OnCloned(map);
  for (auto* b : {&backButton, &morvessaButton, &cindervolksButton, &maraveshButton, &brassholtsButton, &zolcariButton,
                  &halvarenButton, &ferrowynButton, &gravhornButton, &draggothButton, &vrasmothButton, &krevvinButton,
                  &vessalineButton, &ulvexisButton})
    *b = map.Remap(*b);
  entryButton = map.Remap(entryButton);
  for (auto* n : {&headerHolder, &middleLineHolder, &factionSelectorHolder, &buttonGridHolder, &effectsHolder,
                  &effectsLayout, &orderMarker, &chaosMarker})
    *n = map.Remap(*n);
  orderSubHeader = map.Remap(orderSubHeader);
  chaosSubHeader = map.Remap(chaosSubHeader);
  for (auto& h : orderHolders) h = map.Remap(h);
  for (auto& h : chaosHolders) h = map.Remap(h);
  // The entries and handlers belong to the source dialog and its opener. The clone starts without
  // them and gets its own through Setup and Open.
  entries_.clear();
  OnUnitSelection = nullptr;
  OnOrderSelected = nullptr;
  OnChaosSelected = nullptr;
}

// Binds each field to the name under which the content stores it. Renaming a string here breaks
// the link to existing layouts, and a field that is not listed is not filled from them.
void ModelViewerSelector_Modal::RegisterComponentType() {
  using M = ModelViewerSelector_Modal;
  // The modal type is registered first, as the call below extends it with this class's fields.
  RegisterModalType<M>("ModelViewerSelector_Modal");
  engine::ComponentRegistry::Instance()
      .Extend<M>("ModelViewerSelector_Modal", "ModelViewerSelector_Modal")
      .Field("backButton", &M::backButton)
      .Field("entryButton", &M::entryButton)
      .Field("headerHolder", &M::headerHolder)
      .Field("middleLineHolder", &M::middleLineHolder)
      .Field("factionSelectorHolder", &M::factionSelectorHolder)
      .Field("buttonGridHolder", &M::buttonGridHolder)
      .Field("effectsHolder", &M::effectsHolder)
      .Field("effectsLayout", &M::effectsLayout)
      .Field("orderMarker", &M::orderMarker)
      .Field("chaosMarker", &M::chaosMarker)
      .Field("orderSubHeader", &M::orderSubHeader)
      .Field("chaosSubHeader", &M::chaosSubHeader)
      .Field("morvessaButton", &M::morvessaButton)
      .Field("cindervolksButton", &M::cindervolksButton)
      .Field("maraveshButton", &M::maraveshButton)
      .Field("brassholtsButton", &M::brassholtsButton)
      .Field("zolcariButton", &M::zolcariButton)
      .Field("halvarenButton", &M::halvarenButton)
      .Field("ferrowynButton", &M::ferrowynButton)
      .Field("gravhornButton", &M::gravhornButton)
      .Field("draggothButton", &M::draggothButton)
      .Field("vrasmothButton", &M::vrasmothButton)
      .Field("krevvinButton", &M::krevvinButton)
      .Field("vessalineButton", &M::vessalineButton)
      .Field("ulvexisButton", &M::ulvexisButton)
      .Field("orderHolders", &M::orderHolders)
      .Field("chaosHolders", &M::chaosHolders);
}

}  // namespace Skarnvald
