/*
 * Turns one captain into a list cell and moves the focus between cells. SetupData comes first: it
 * copies the texts, looks up icon, starting unit and traits by faction, and binds the tap. The tap
 * runs OnCellClick, which takes the focus from the cells in the page's captainCells and hands this
 * cell to the page for its details. isSelected marks the focus, while isActiveCaptain, set by the
 * page, marks the stored choice.
 */
#include "frontend/captains/captain_scroller_cell.h"

#include "app/startup/asset_manager.h"
#include "app/widgets/button_click_behaviour.h"
#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "frontend/captains/how_to_captains_page.h"
#include "game/helpers/localize_helper.h"
#include "online/army_manager.h"

namespace Skarnvald {

// A faction with its own case wins over the general range: HALVAREN_ETERNALS gives traits 4, 1 and
// 1, while one within 1 to 13 without a case gets the placeholder icon, no unit and traits 1, 2
// and 3.
std::optional<CaptainScrollerCell::FactionData> CaptainScrollerCell::DataForFaction(Faction::Type faction,
                                                                                    const CaptainScrollerCell& s) {
  using F = Faction::Type;
  switch (faction) {
    case F::MORVESSA: return FactionData{s.vethrisa, "", 7, 12, 9};
    case F::VRASMOTH: return FactionData{s.vrasmoth, "Units/Mirethane", 1, 10, 5};
    case F::KREVVIN: return FactionData{s.placeholderIcon, "Units/Rotcantor", 3, 2, 3};
    case F::VESSALINE: return FactionData{s.syrrene, "", 2, 11, 8};
    case F::HALVAREN_ETERNALS: return FactionData{s.vaelorinPrime, "Units/Aegant", 4, 1, 1};
    case F::FERROWYN: return FactionData{s.placeholderIcon, "Units/Leafcrone", 2, 2, 3};
    default: break;
  }
  const int value = static_cast<int>(faction);
  if (value >= 1 && value <= 13) return FactionData{s.placeholderIcon, "", 1, 2, 3};
  return std::nullopt;
}

void CaptainScrollerCell::SetupData(std::shared_ptr<const Captain> captain, HowToCaptains_Page* page, int id) {
  captainData = std::move(captain);
  mainPageRef = page;
  ID = id;
  // A null captain leaves the cell with its page and id but binds no tap.
  if (!captainData) return;
  captainType = captainData->Type;
  unitType = captainData->ContentAddress;
  captainName = LocalizeHelper::GetCaptainNameFromID(captainType).value_or(captainData->Name);
  if (engine::Label* label = captainCellLabel.Get()) {
    label->SetText(captainName);
    if (page && !page->ContentFormatIsLandscape()) label->node()->SetActive(false);
  }
  loreText = LocalizeHelper::GetCaptainDescriptionFromID(captainType).value_or(std::string());
  grandAlliance = std::string(Alliance::GetName(captainData->Alliance));
  if (std::optional<FactionData> data = DataForFaction(captainData->Faction, *this)) {
    if (engine::Image* icon = captainIcon.Get(); icon && !data->icon.empty()) icon->SetSprite(data->icon);
    // An empty address or a missing army manager gives a null unit, which hides the page's unit
    // widget.
    ArmyManager* army = AssetManager::Army();
    startingUnit =
        army && !data->startingUnitAddress.empty() ? army->GetNewUnitFromAddress(data->startingUnitAddress) : nullptr;
    traitID1 = data->traitID1;
    traitID2 = data->traitID2;
    traitID3 = data->traitID3;
  }
  if (ButtonClickBehaviour* b = button.Get()) {
    // The button stores the handler, so it holds the cell weakly and does nothing once the cell is
    // gone.
    engine::Weak<CaptainScrollerCell> self(this);
    b->OnButtonClick = [self] {
      if (CaptainScrollerCell* cell = self.Get()) cell->OnCellClick();
    };
  }
}

void CaptainScrollerCell::OnCellClick() {
  if (isSelected) return;
  HowToCaptains_Page* page = mainPageRef.Get();
  if (page)
    for (const auto& weak : page->captainCells)
      if (CaptainScrollerCell* other = weak.Get()) {
        // This cell is reset here too, so its own scale and flag have to be set after the loop.
        other->SetIconScale(1);
        other->isSelected = false;
      }
  SetIconScale(1.1f);
  if (page) page->LoadSelectedCaptainInfo(this);
  isSelected = true;
}

void CaptainScrollerCell::SetIconScale(float scale) {
  if (engine::Image* icon = captainIcon.Get()) icon->node()->SetLocalScale({scale, scale, scale});
}

void CaptainScrollerCell::ShowCrown(bool show) {
  if (engine::Image* crown = crownIcon.Get()) crown->node()->SetActive(show);
}

void CaptainScrollerCell::RegisterComponentType() {
  using T = CaptainScrollerCell;
  engine::ComponentRegistry::Instance()
      .Register<T>("CaptainScrollerCell")
      .Field("captainIcon", &T::captainIcon)
      .Field("crownIcon", &T::crownIcon)
      .Field("captainCellLabel", &T::captainCellLabel)
      .Field("button", &T::button)
      .Field("vethrisa", &T::vethrisa)
      .Field("vrasmoth", &T::vrasmoth)
      .Field("syrrene", &T::syrrene)
      .Field("vaelorinPrime", &T::vaelorinPrime)
      .Field("placeholderIcon", &T::placeholderIcon);
}

}  // namespace Skarnvald
