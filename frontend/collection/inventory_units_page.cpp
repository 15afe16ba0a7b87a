/*
 * Shows one unit on a sheet with tabs. OnBeforeShow wires the tabs and buttons, sees to it that
 * the static unitHolder is filled if possible, writes the unit's name and faction, and in
 * landscape loads its model into the stage. The unit comes from DrawUnit, which matches a random
 * address against the catalogue and otherwise falls back to a catalogue unit that has an address.
 * Later, a press on an inactive tab leads to OpenTab, which swaps the visible content and the
 * selected look.
 */
#include "frontend/collection/inventory_units_page.h"

#include <random>
#include <string>

#include "app/pages/back_logic.h"
#include "app/widgets/button_click_behaviour.h"
#include "app/widgets/main_button.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/media/camera.h"
#include "engine/ui/label.h"
#include "engine/ui/raw_image.h"
#include "frontend/collection/info_bar.h"
#include "frontend/collection/tab1_content_controller.h"
#include "game/model/faction.h"
#include "online/army_manager.h"

namespace Skarnvald {

engine::Routine InventoryUnits_Page::OnBeforeShow() {
  SetupTabFunctionality();
  SetupInfoBar();
  // unitHolder is static, so a draw happens only while it is empty. When the draw returns null,
  // the labels keep their text, no model is loaded, and the next show tries again.
  if (!unitHolder) unitHolder = DrawUnit();
  if (unitHolder) {
    if (engine::Label* name = unitNameLabel.Get()) name->SetText(unitHolder->Name);
    if (engine::Label* faction = factionLabel.Get())
      faction->SetText(std::string(Faction::GetName(unitHolder->Faction)));
  }
  if (ButtonClickBehaviour* back = backButton.Get()) back->OnButtonClick = [] { BackLogic::GoBack(); };
  if (MainButton* side = sideButton.Get())
    side->Setup("", MainButtonColorPreset::BLUE_GREY, [] { engine::Log::Info("Sidebutton click"); });
  if (ContentFormatIsLandscape()) {
    if (engine::Node* holder = holder3D.Get()) holder->SetActive(true);
    // Has to come after the draw, because it reads the model address from unitHolder.
    SetupCharacterCamera();
  }
  co_return;
}

std::shared_ptr<Unit> InventoryUnits_Page::DrawUnit() {
  ArmyManager* army = ArmyManager::Instance();
  const ArmyManager::UnitMap* units = army ? army->AllUnits() : nullptr;
  if (!units) return nullptr;
  const std::string address = army->GetRandomUnitAddress();
  std::vector<std::string> known;
  for (const auto& [id, unit] : units->Entries())
    if (unit && !unit->ContentAddress.empty()) {
      // A match ends the search at once, so known is complete only when the whole catalogue was
      // passed without one.
      if (unit->ContentAddress == address) return army->GetNewUnitFromAddress(address);
      // An address held by several records is listed once for each, which raises its chance in the
      // fallback pick: a list of A, A, B gives A two chances in three.
      known.push_back(unit->ContentAddress);
    }
  if (known.empty()) {
    engine::Log::Warning("InventoryUnits_Page | no catalogue unit has a model address: the sheet shows no unit");
    return nullptr;
  }
  // The content holds models the catalogue has no record for: one of the catalogue's units instead.
  engine::Log::Warning("InventoryUnits_Page | the drawn unit address '" + address +
                       "' has no catalogue record: a catalogue unit is shown");
  // The empty list has already returned above; with a size of 0 the upper bound would wrap around
  // to the largest size_t.
  std::uniform_int_distribution<std::size_t> pick(0, known.size() - 1);
  static std::mt19937 random{std::random_device{}()};
  return army->GetNewUnitFromAddress(known[pick(random)]);
}

std::vector<engine::Node*> InventoryUnits_Page::TabContents() const {
  return {tab1ContentHolder.Get(), tab2ContentHolder.Get(), tab3ContentHolder.Get(), tab4ContentHolder.Get(),
          tab5ContentHolder.Get()};
}

void InventoryUnits_Page::SetupTabFunctionality() {
  engine::Weak<InventoryUnits_Page> self(this);
  for (const auto& tab : inActiveTabs) {
    ButtonClickBehaviour* b = tab.Get();
    if (!b) continue;
    engine::Weak<ButtonClickBehaviour> button(b);
    // The sibling index is read at the press, not at wiring, so it reflects the button's place at
    // that moment. Page and button are held weakly, and the press does nothing if either is gone.
    b->OnButtonClick = [self, button] {
      InventoryUnits_Page* page = self.Get();
      ButtonClickBehaviour* pressed = button.Get();
      if (page && pressed) page->OpenTab(pressed->node()->GetSiblingIndex());
    };
  }
  for (const auto& tab : activeTabs)
    if (ButtonClickBehaviour* b = tab.Get()) {
      // The name is copied into the handler, so the press needs neither the page nor the button.
      const std::string name = b->node()->name();
      b->OnButtonClick = [name] { engine::Log::Info(name); };
    }
}

void InventoryUnits_Page::OpenTab(int index) {
  // Everything is hidden before one tab is opened, so at most one holder stays visible. Index 2,
  // for example, then shows tab3ContentHolder and activeTabs[2].
  for (engine::Node* content : TabContents())
    if (content) content->SetActive(false);
  for (const auto& tab : activeTabs)
    if (ButtonClickBehaviour* b = tab.Get()) b->node()->SetActive(false);
  const std::vector<engine::Node*> contents = TabContents();
  if (index >= 0 && index < static_cast<int>(contents.size()) && contents[static_cast<std::size_t>(index)]) {
    contents[static_cast<std::size_t>(index)]->SetActive(true);
    if (index == 0)
      if (Tab1ContentController* tab1 = tab1Controller.Get()) tab1->SetupTab(unitHolder.get());
  }
  // Checked apart from the content above, since the length of activeTabs is not tied to the five
  // holders: with four entries, index 4 still opens the fifth holder and then only logs the
  // warning.
  if (index < 0 || index >= static_cast<int>(activeTabs.size())) {
    engine::Log::Warning("InventoryUnits_Page | no selected look for tab " + std::to_string(index) + ": skipped");
    return;
  }
  if (ButtonClickBehaviour* b = activeTabs[static_cast<std::size_t>(index)].Get()) b->node()->SetActive(true);
}

void InventoryUnits_Page::SetupInfoBar() { InfoBar::Setup(*this); }

void InventoryUnits_Page::SetupCharacterCamera() {
  // Without a unit or a model address there is nothing to load, and the stage stays untouched.
  if (!unitHolder || unitHolder->ContentAddress.empty()) return;
  stage_.Load(ModelStage::Kind::UNIT, unitHolder->ContentAddress,
              {modelSpawnPoint.Get(), rawImageRenderTexture.Get(), cameraCharacterModel.Get(),
               ContentFormatIsLandscape() ? 185.0f : 180.0f});
}

void InventoryUnits_Page::OnDestroy() {
  // The stage lets go of its model before the base page's teardown runs.
  stage_.Release();
  GamePage::OnDestroy();
}

void InventoryUnits_Page::RegisterComponentType() {
  RegisterPageType<InventoryUnits_Page>("InventoryUnits_Page");
  using P = InventoryUnits_Page;
  auto type = engine::ComponentRegistry::Instance()
                  .Extend<P>("InventoryUnits_Page", "InventoryUnits_Page")
                  .Field("inActiveTabs", &P::inActiveTabs)
                  .Field("activeTabs", &P::activeTabs)
                  .Field("tab1ContentHolder", &P::tab1ContentHolder)
                  .Field("tab2ContentHolder", &P::tab2ContentHolder)
                  .Field("tab3ContentHolder", &P::tab3ContentHolder)
                  .Field("tab4ContentHolder", &P::tab4ContentHolder)
                  .Field("tab5ContentHolder", &P::tab5ContentHolder)
                  .Field("tab1Controller", &P::tab1Controller)
                  .Field("unitNameLabel", &P::unitNameLabel)
                  .Field("factionLabel", &P::factionLabel)
                  .Field("labelGold", &P::labelGold)
                  .Field("backButton", &P::backButton)
                  .Field("sideButton", &P::sideButton)
                  .Field("holder3D", &P::holder3D)
                  .Field("modelSpawnPoint", &P::modelSpawnPoint)
                  .Field("rawImageRenderTexture", &P::rawImageRenderTexture)
                  .Field("cameraCharacterModel", &P::cameraCharacterModel);
  InfoBar::RegisterFields<P>(type);
}

}  // namespace Skarnvald
