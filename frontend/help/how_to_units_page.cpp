/*
 * Builds the unit encyclopedia and opens the unit sheet from it. One table, Sections, ties each
 * faction to its holder, its divider and its alliance; the toggles, the cell filling, the layout
 * and the field registration all run over it. OnBeforeShow fetches the pictures, wires the buttons
 * and then fills the sections, and FillSections ends by laying them out. A cell receives the page
 * and its picture set, and ActivateUnitOverlay hands the same pictures on to the sheet.
 */
#include "frontend/help/how_to_units_page.h"

#include "app/pages/gui_manager.h"
#include "app/pages/page_manager.h"
#include "app/startup/manager_wiring.h"
#include "app/widgets/button_click_behaviour.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/ui/layout_group.h"
#include "frontend/help/how_to_header_holder.h"
#include "frontend/help/how_to_unit_focus_overlay.h"
#include "frontend/help/unit_scroller_cell.h"
#include "online/army_manager.h"

namespace Skarnvald {

const std::array<HowToUnits_Page::Section, 13>& HowToUnits_Page::Sections() {
  using F = Faction::Type;
  using P = HowToUnits_Page;
// One name makes both the field strings and the member pointers, so they cannot drift apart:
// vrasmoth gives "vrasmothHolder" with &P::vrasmothHolder and "vrasmothDivider" with
// &P::vrasmothDivider. The GRAVHORN section goes by the prefix beast.
#define SKV_SECTION(faction, name, order) \
  Section { F::faction, #name "Holder", &P::name##Holder, #name "Divider", &P::name##Divider, order }
  static const std::array<Section, 13> sections = {
      SKV_SECTION(GRAVHORN, beast, false),
      SKV_SECTION(MORVESSA, morvessa, true),
      SKV_SECTION(CINDERVOLKS, cindervolks, true),
      SKV_SECTION(MARAVESH_UNDERSAL, maravesh, true),
      SKV_SECTION(BRASSHOLTS, brassholt, true),
      SKV_SECTION(DRAGGOTH, draggoth, false),
      SKV_SECTION(VRASMOTH, vrasmoth, false),
      SKV_SECTION(ZOLCARI, zolcari, true),
      SKV_SECTION(KREVVIN, krevvin, false),
      SKV_SECTION(VESSALINE, vessaline, false),
      SKV_SECTION(HALVAREN_ETERNALS, halvaren, true),
      SKV_SECTION(FERROWYN, ferrowyn, true),
      SKV_SECTION(ULVEXIS, ulvexis, false),
  };
#undef SKV_SECTION
  return sections;
}

engine::Routine HowToUnits_Page::OnBeforeShow() {
  // Has to come before FillSections, which gives the cells a pointer to this picture set.
  ManagerWiring::FillUnitPictures(unitPictures);
  if (HowTo_HeaderHolder* header = headerHolder.Get())
    if (PageManager* pages = GUIManager::Page()) header->Setup(pages->CurrentPageInfo().pageState);
  engine::Weak<HowToUnits_Page> self(this);
  if (ButtonClickBehaviour* b = orderButton.Get())
    b->OnButtonClick = [self] {
      if (HowToUnits_Page* page = self.Get()) page->ToggleAlliance(true);
    };
  if (ButtonClickBehaviour* b = chaosButton.Get())
    b->OnButtonClick = [self] {
      if (HowToUnits_Page* page = self.Get()) page->ToggleAlliance(false);
    };
  if (ButtonClickBehaviour* b = mercenaryButton.Get()) b->OnButtonClick = [] {};
  FillSections();
  co_return;
}

// The toggle's state lives in the enable image: active means on. Pressing order while it is on
// hides that image, shows the disable image and hides the order sections; the chaos sections are
// skipped. Without an enable image the toggle counts as off, so a press shows the sections.
void HowToUnits_Page::ToggleAlliance(bool order) {
  engine::Node* enable = (order ? orderEnableImage : chaosEnableImage).Get();
  engine::Node* disable = (order ? orderDisableImage : chaosDisableImage).Get();
  const bool wasOn = enable && enable->activeSelf();
  if (enable) enable->SetActive(!wasOn);
  if (disable) disable->SetActive(wasOn);
  for (const Section& s : Sections()) {
    if (s.order != order) continue;
    if (engine::Node* n = (this->*s.holder).Get()) n->SetActive(!wasOn);
    if (engine::Node* n = (this->*s.divider).Get()) n->SetActive(!wasOn);
  }
}

engine::Node* HowToUnits_Page::SectionHolder(Faction::Type faction) const {
  for (const Section& s : Sections())
    if (s.faction == faction) return (this->*s.holder).Get();
  return nullptr;
}

// Adds cells without removing earlier ones, so it is meant to run once per page object. Units
// without a model address are passed over silently, while a unit of faction NONE is logged first.
void HowToUnits_Page::FillSections() {
  ArmyManager* army = ArmyManager::Instance();
  const ArmyManager::UnitMap* units = army ? army->AllUnits() : nullptr;
  if (!units || !unitCell) return;
  for (const auto& entry : units->Entries()) {
    const std::shared_ptr<const Unit>& unit = entry.second;
    if (!unit || unit->ContentAddress.empty()) continue;
    if (unit->Faction == Faction::Type::NONE) {
      engine::Log::Error("ERROR, no faction found");
      continue;
    }
    engine::Node* holder = SectionHolder(unit->Faction);
    if (!holder) continue;
    engine::Node* made = unitCell.Instantiate(holder);
    auto* cell = made ? made->GetComponent<UnitScrollerCell>() : nullptr;
    if (!cell) {
      engine::Log::Error("HowToUnits_Page | the cell template has no UnitScrollerCell: '" + unit->Name +
                         "' is not listed");
      // A made cell without the component would stay in the section as an empty entry, so it is
      // destroyed before going on.
      if (made) engine::Destroy(made);
      continue;
    }
    cell->SetData(unit, this, &unitPictures);
  }
  LayOutSections();
}

void HowToUnits_Page::LayOutSections() {
  // The sections' heights follow their cells; the list around them is laid out after
  // them, so every section sits below the one before and the scroll reaches the last.
  engine::Node* list = nullptr;
  for (const Section& s : Sections()) {
    engine::Node* holder = (this->*s.holder).Get();
    if (!holder) continue;
    // The cells are arranged before the holder is fitted, as the holder's size follows from where
    // they end up.
    if (auto* grid = holder->GetComponent<engine::LayoutGroup>()) grid->Arrange();
    if (auto* fitter = holder->GetComponent<engine::ContentSizeFitter>()) fitter->Fit();
    // Ends as the parent of the last holder found, which relies on the sections sharing one
    // parent.
    list = holder->parent();
  }
  if (!list) return;
  if (auto* group = list->GetComponent<engine::LayoutGroup>()) group->Arrange();
  if (auto* fitter = list->GetComponent<engine::ContentSizeFitter>()) fitter->Fit();
}

void HowToUnits_Page::ActivateUnitOverlay(const std::shared_ptr<const Unit>& unitInfo) {
  if (HowTo_UnitFocusOverlay* overlay = unitOverlay.Get()) {
    // Set before the sheet opens, because SetupUnitOverlay already picks the ability icon from it.
    // The pointer refers to a member of this page.
    overlay->pictures = &unitPictures;
    overlay->SetupUnitOverlay(unitInfo);
  }
}

void HowToUnits_Page::RegisterComponentType() {
  RegisterPageType<HowToUnits_Page>("HowToUnits_Page");
  auto type = engine::ComponentRegistry::Instance()
                  .Extend<HowToUnits_Page>("HowToUnits_Page", "HowToUnits_Page")
                  .Field("headerHolder", &HowToUnits_Page::headerHolder)
                  .Field("unitCell", &HowToUnits_Page::unitCell)
                  .Field("unitOverlay", &HowToUnits_Page::unitOverlay)
                  .Field("orderButton", &HowToUnits_Page::orderButton)
                  .Field("chaosButton", &HowToUnits_Page::chaosButton)
                  .Field("mercenaryButton", &HowToUnits_Page::mercenaryButton)
                  .Field("orderEnableImage", &HowToUnits_Page::orderEnableImage)
                  .Field("orderDisableImage", &HowToUnits_Page::orderDisableImage)
                  .Field("chaosEnableImage", &HowToUnits_Page::chaosEnableImage)
                  .Field("chaosDisableImage", &HowToUnits_Page::chaosDisableImage)
                  .Field("rawImageRenderTextureLandscape", &HowToUnits_Page::rawImageRenderTextureLandscape)
                  .Field("rawImageRenderTexturePortrait", &HowToUnits_Page::rawImageRenderTexturePortrait)
                  .Field("cameraCharacterModel", &HowToUnits_Page::cameraCharacterModel)
                  .Field("modelSpawnPoint", &HowToUnits_Page::modelSpawnPoint)
                  .Field("blopShadow", &HowToUnits_Page::blopShadow)
                  .Field("isInLandscape", &HowToUnits_Page::isInLandscape);
  // Adds the 26 holder and divider fields from the table, so a new section needs no line of its
  // own here.
  for (const Section& s : Sections()) type.Field(s.holderName, s.holder).Field(s.dividerName, s.divider);
}

}  // namespace Skarnvald
