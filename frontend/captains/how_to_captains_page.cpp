/*
 * Runs the captain page from the server's list to the stored choice. OnBeforeShow wires the
 * portrait controls and sends the request; OnCaptainsLoaded matches the reply with the catalogue,
 * builds the cells and focuses the stored captain. Focus goes through a cell's OnCellClick, which
 * calls back into LoadSelectedCaptainInfo to fill the details, and ActivateSelectedCaptain stores
 * the captain held in currentCaptainHolder. Paging steps currentCaptainIndex through captainCells,
 * so the order in which the cells are built is the order of paging.
 */
#include "frontend/captains/how_to_captains_page.h"

#include "app/pages/gui_manager.h"
#include "app/pages/page_manager.h"
#include "app/startup/asset_manager.h"
#include "app/startup/game_manager.h"
#include "app/startup/manager_wiring.h"
#include "app/widgets/button_click_behaviour.h"
#include "app/widgets/main_button.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/tween.h"
#include "engine/ui/label.h"
#include "frontend/backgrounds/background.h"
#include "frontend/backgrounds/background_manager.h"
#include "frontend/captains/captain_detail_widgets.h"
#include "frontend/captains/captain_scroller_cell.h"
#include "frontend/model_viewer/page_element_model_viewer.h"
#include "game/helpers/localize_helper.h"
#include "game/helpers/page_state.h"
#include "game/settings/config.h"
#include "online/army_manager.h"
#include "online/data_manager.h"
#include "text/translated_term.h"

namespace Skarnvald {

namespace {

// The cast gives null both for a missing manager and for one of another kind, so callers have a
// single case to test.
Background* CurrentBackground() {
  auto* backgrounds = dynamic_cast<BackgroundManager*>(GUIManager::Background());
  return backgrounds ? backgrounds->CurrentBackground() : nullptr;
}

// Any missing link from background to viewer to spawn point ends in null, and the caller then
// skips the turn.
engine::Node* PreviewSpawnPoint() {
  Background* background = CurrentBackground();
  PageElement_ModelViewer* viewer = background ? background->modelViewer.Get() : nullptr;
  return viewer ? viewer->modelSpawnPoint.Get() : nullptr;
}

void SetText(const engine::Weak<engine::Label>& label, const std::string& text) {
  if (engine::Label* l = label.Get()) l->SetText(text);
}

}  // namespace

engine::Routine HowToCaptains_Page::OnBeforeShow() {
  if (ContentFormatIsLandscape()) {
    if (engine::Node* n = captainLandscapeImageHolder.Get()) n->SetActive(true);
    if (engine::Node* n = rotateImageHolder.Get()) n->SetActive(true);
  } else {
    // The handlers live in the widgets, so they hold the page weakly and do nothing once it is
    // gone.
    engine::Weak<HowToCaptains_Page> self(this);
    if (Swipeable* swipe = swipeableComponent.Get())
      swipe->OnSwipe = [self](Swipeable::SwipeDirection d) {
        if (HowToCaptains_Page* page = self.Get()) page->OnSwipe(d);
      };
    if (ButtonClickBehaviour* b = nextCaptainRightButton.Get())
      b->OnButtonClick = [self] {
        if (HowToCaptains_Page* page = self.Get()) page->NextCaptain(false);
      };
    if (ButtonClickBehaviour* b = nextCaptainLeftButton.Get())
      b->OnButtonClick = [self] {
        if (HowToCaptains_Page* page = self.Get()) page->NextCaptain(true);
      };
  }
  ManagerWiring::FillUnitPictures(unitPictures);
  // The list is refilled on each call; without clearing it a second show would append the
  // catalogue again.
  CaptainsFromAssetManager.clear();
  if (ArmyManager* army = AssetManager::Army())
    if (const ArmyManager::CaptainMap* all = army->AllCaptains())
      for (const auto& [type, captain] : all->Entries()) CaptainsFromAssetManager.push_back(captain);
  GetCaptains();
  // The routine gives up one frame but does not wait for the reply; the cells are built whenever
  // OnCaptainsLoaded runs.
  co_await engine::NextFrame();
}

void HowToCaptains_Page::GetCaptains() {
  FieldMap post;
  if (GameManager* game = GameManager::Instance())
    post = game->GetContentVersionPostData();
  else
    post.Set("version", "1");
  // The platform is set after the branch because the assignment from the game manager replaces the
  // whole map.
  post.Set("platform", Config::STORE_PLATFORM());
  engine::Weak<HowToCaptains_Page> self(this);
  LoadData(
      GET_CAPTAINS_URL, &post,
      [self](const engine::Json& reply) {
        if (HowToCaptains_Page* page = self.Get()) page->OnCaptainsLoaded(reply);
      },
      nullptr);
}

void HowToCaptains_Page::OnCaptainsLoaded(const engine::Json& reply) {
  engine::Json data = reply["data"];
  // A reply without captains is logged and dropped before a cell is built or the focus moves.
  if (!data.NotNull() || !data["captains"].NotNull()) {
    engine::Log::Error("HowToCaptains_Page: the captain list came without captains: " + reply.ToString());
    return;
  }
  ArmyManager* army = AssetManager::Army();
  std::vector<std::shared_ptr<const Captain>> listed;
  for (const std::shared_ptr<Captain>& fromServer : Captain::CaptainsFromToken(data["captains"])) {
    if (!fromServer) continue;
    // The server's entry serves to name the type; gems, health and the rest come from the
    // catalogue's captain.
    std::shared_ptr<const Captain> known = army ? army->GetCaptainFromType(fromServer->Type) : nullptr;
    if (!known) {
      engine::Log::Warning("HowToCaptains_Page: captain '" + fromServer->TypeStringID +
                           "' is not in the catalogue; skipped");
      continue;
    }
    // The catalogue's captain is shared and const, so Enabled is set on a clone and the catalogue
    // stays unchanged.
    std::shared_ptr<Captain> enabled = known->Clone();
    enabled->Enabled = true;
    listed.push_back(std::move(enabled));
  }
  if (listed.empty()) return;
  // The cells have to exist before the stored captain is looked up, since that search runs over
  // captainCells.
  SetupCaptains(listed);
  LoadPreviouslySelectedCaptain();
  if (engine::Node* spawn = PreviewSpawnPoint())
    engine::Tweens::Rotate(spawn, engine::Quaternion::Euler(0, 180, 0), 0.5f).SetEase(engine::Ease::InOutBack);
}

// In landscape an alliance other than ORDER and CHAOS goes under featuredTransform, which in
// portrait takes the whole list.
engine::Node* HowToCaptains_Page::HolderFor(const Captain& captain) const {
  if (!ContentFormatIsLandscape()) return featuredTransform.Get();
  switch (captain.Alliance) {
    case Alliance::Type::ORDER: return orderHolder.Get();
    case Alliance::Type::CHAOS: return chaosHolder.Get();
    default: return featuredTransform.Get();
  }
}

void HowToCaptains_Page::SetupCaptains(const std::vector<std::shared_ptr<const Captain>>& captains) {
  if (!captainCell) return;
  int index = 0;
  for (const std::shared_ptr<const Captain>& captain : captains) {
    engine::Node* made = captainCell.Instantiate(HolderFor(*captain));
    CaptainScrollerCell* cell = made ? made->GetComponent<CaptainScrollerCell>() : nullptr;
    if (!cell) {
      // An instance without the component would stay under the holder, so it is destroyed. The
      // loop then ends, because the next captain would be made from the same template.
      if (made) engine::Destroy(made);
      engine::Log::Error("HowToCaptains_Page: the captain cell template has no CaptainScrollerCell");
      return;
    }
    // Ids follow the list from 0, so three captains get 0, 1 and 2.
    cell->SetupData(captain, this, index++);
    captainCells.emplace_back(cell);
  }
}

// If no cell has the stored type, nothing gets the focus or a crown. The loop does not stop at a
// match, so with a repeated type the last cell ends up in focus.
void HowToCaptains_Page::LoadPreviouslySelectedCaptain() {
  const Captain::CaptainType selected = DataManager::SelectedCaptainType();
  for (int i = 0; i < static_cast<int>(captainCells.size()); ++i) {
    CaptainScrollerCell* cell = captainCells[i].Get();
    if (!cell || cell->captainType != selected) continue;
    // This has to be set before the click: LoadSelectedCaptainInfo reads it to decide between the
    // main menu and the select button.
    cell->isActiveCaptain = true;
    cell->OnCellClick();
    cell->isSelected = true;
    cell->ShowCrown(true);
    currentCaptainIndex = i;
  }
}

void HowToCaptains_Page::LoadSelectedCaptainInfo(CaptainScrollerCell* cell) {
  if (!cell || !cell->captainData) return;
  // Held apart from the cell, so that ActivateSelectedCaptain knows what to store when the button
  // is pressed later.
  currentCaptainHolder = cell->captainData;
  const Captain& captain = *currentCaptainHolder;
  SetupCaptainModel(captain.Type);
  SetText(gemAmountLabel, std::to_string(captain.Gems));
  SetText(healthAmountLabel, std::to_string(captain.Health));
  SetText(captainName, cell->captainName);
  SetText(loreTextLabel, cell->loreText);
  // Of the cell's three trait ids the page shows the first.
  if (CaptainTraitIcon* trait = captainTrait.Get()) trait->SetupTrait(traitlist.GetTraitInfo(cell->traitID1), this);
  if (UnitObjectCaptainSelect* unit = startingUnit.Get()) unit->SetupUnit(cell->startingUnit, this);
  if (MainButton* choose = chooseCaptainButton.Get()) {
    // The way back is offered when the captain is the stored one and its cell is marked active;
    // otherwise the button selects.
    if (captain.Type == DataManager::SelectedCaptainType() && cell->isActiveCaptain) {
      choose->Setup(TranslatedTerm::Common::MainMenu(), MainButtonColorPreset::BLUE, [] {
        if (PageManager* pages = GUIManager::Page()) pages->Show(PageState::MAIN, false);
      });
    } else {
      engine::Weak<HowToCaptains_Page> self(this);
      choose->Setup(TranslatedTerm::Common::Select(), MainButtonColorPreset::BLUE_GREY, [self] {
        if (HowToCaptains_Page* page = self.Get()) page->ActivateSelectedCaptain();
      });
    }
  }
  // A captain outside CHAOS gets the order pool, including one whose alliance is neither of the
  // two.
  const bool chaos = captain.Alliance == Alliance::Type::CHAOS;
  if (engine::Node* n = orderPoolHolder.Get()) n->SetActive(!chaos);
  if (engine::Node* n = chaosPoolHolder.Get()) n->SetActive(chaos);
  for (const auto& weak : chaos ? listOfPoolUnitsChaos : listOfPoolUnitsOrder)
    if (UnitPoolObject_CaptainSelect* pool = weak.Get()) pool->SetupUnitPoolObject(this);
}

void HowToCaptains_Page::ActivateSelectedCaptain() {
  if (!currentCaptainHolder) return;
  CaptainScrollerCell* chosen = nullptr;
  // One pass takes the mark and crown off the cells and finds the captain in focus by its string
  // id. With duplicates the first match is kept, so a single cell is crowned afterwards.
  for (const auto& weak : captainCells) {
    CaptainScrollerCell* cell = weak.Get();
    if (!cell) continue;
    cell->isActiveCaptain = false;
    cell->ShowCrown(false);
    if (!chosen && cell->captainData && cell->captainData->TypeStringID == currentCaptainHolder->TypeStringID)
      chosen = cell;
  }
  if (!chosen) return;
  chosen->isSelected = true;
  chosen->isActiveCaptain = true;
  chosen->ShowCrown(true);
  // The choice is stored before the page changes, so the main page already finds the new captain.
  DataManager::SetSelectedCaptain(currentCaptainHolder->Type);
  if (PageManager* pages = GUIManager::Page()) pages->Show(PageState::MAIN, true);
}

// Swiping left moves forward and right moves back; up and down match neither test and change
// nothing.
void HowToCaptains_Page::OnSwipe(Swipeable::SwipeDirection direction) {
  if (direction == Swipeable::SwipeDirection::LEFT) NextCaptain(false);
  if (direction == Swipeable::SwipeDirection::RIGHT) NextCaptain(true);
}

void HowToCaptains_Page::NextCaptain(bool isSwipingRight) {
  const int count = static_cast<int>(captainCells.size());
  if (count == 0) return;
  // The count is added before the remainder because in C++ a negative operand gives a negative
  // result. With three cells, back from 0 is (0 - 1 + 3) % 3 = 2, and forward from 2 is 3 % 3 = 0.
  currentCaptainIndex = isSwipingRight ? (currentCaptainIndex - 1 + count) % count : (currentCaptainIndex + 1) % count;
  // Paging uses the same path as a tap, so scale, flags and details stay in step.
  if (CaptainScrollerCell* cell = captainCells[currentCaptainIndex].Get()) cell->OnCellClick();
}

void HowToCaptains_Page::SetupCaptainModel(Captain::CaptainType type) {
  if (Background* background = CurrentBackground()) background->SetAndShowCaptain(type);
}

// The number is not read: the page has one trait icon, and the trait goes there.
void HowToCaptains_Page::SetTraitInfo(const TraitConfig::Trait* trait, int /*traitNumber*/) {
  if (CaptainTraitIcon* icon = captainTrait.Get()) icon->SetupTrait(trait, this);
}

namespace {

// Traits are appended in file order. A value that is not a list is reported through the context
// and adds nothing.
void ReadTraits(HowToCaptains_Page& page, const engine::Json& v, engine::FieldContext& ctx) {
  if (!v.IsArray()) return ctx.Fail("expected a list of traits");
  for (const engine::Json& t : v.Elements()) {
    TraitConfig::Trait trait;
    trait.ID = t["ID"].GetInt();
    trait.sprite = t["sprite"].GetString();
    trait.nameText = t["nameText"].GetString();
    trait.descriptionText = t["descriptionText"].GetString();
    page.traitlist.traitList.push_back(std::move(trait));
  }
}

}  // namespace

// traitlist goes through ReadTraits because it is a list of records, which has to be built entry
// by entry.
void HowToCaptains_Page::RegisterComponentType() {
  using T = HowToCaptains_Page;
  RegisterPageType<T>("HowToCaptains_Page");
  engine::ComponentRegistry::Instance()
      .Extend<T>("HowToCaptains_Page", "HowToCaptains_Page")
      .Field("captainCell", &T::captainCell)
      .Field("featuredTransform", &T::featuredTransform)
      .Field("orderHolder", &T::orderHolder)
      .Field("chaosHolder", &T::chaosHolder)
      .Field("scrollBar", &T::scrollBar)
      .Field("captainLandscapeImageHolder", &T::captainLandscapeImageHolder)
      .Field("rotateImageHolder", &T::rotateImageHolder)
      .Field("captainName", &T::captainName)
      .Field("loreTextLabel", &T::loreTextLabel)
      .Field("healthAmountLabel", &T::healthAmountLabel)
      .Field("gemAmountLabel", &T::gemAmountLabel)
      .Field("captainTrait", &T::captainTrait)
      .Field("startingUnit", &T::startingUnit)
      .Field("chooseCaptainButton", &T::chooseCaptainButton)
      .Custom("traitlist", ReadTraits)
      .Field("orderPoolHolder", &T::orderPoolHolder)
      .Field("chaosPoolHolder", &T::chaosPoolHolder)
      .Field("listOfPoolUnitsOrder", &T::listOfPoolUnitsOrder)
      .Field("listOfPoolUnitsChaos", &T::listOfPoolUnitsChaos)
      .Field("swipeableComponent", &T::swipeableComponent)
      .Field("nextCaptainRightButton", &T::nextCaptainRightButton)
      .Field("nextCaptainLeftButton", &T::nextCaptainLeftButton);
}

}  // namespace Skarnvald
