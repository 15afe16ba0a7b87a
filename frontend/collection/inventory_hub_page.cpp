/*
 * Prepares the collection hub each time it is about to show: the four tile buttons go through
 * TilePress, the back button goes to BackLogic, and the shine starts in either format. Landscape
 * additionally turns on the info bar and the 3D holder, then loads a random unit model into the
 * stage. The stage and the shine component are the page's own runtime state, and the stage is
 * released on destruction.
 */
#include "frontend/collection/inventory_hub_page.h"

#include <random>

#include "app/pages/back_logic.h"
#include "app/pages/gui_manager.h"
#include "app/pages/page_manager.h"
#include "app/widgets/button_click_behaviour.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/media/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/raw_image.h"
#include "frontend/collection/info_bar.h"
#include "frontend/collection/tile_press.h"
#include "frontend/shine_sweep.h"

namespace Skarnvald {

engine::Routine Inventory_Hub_Page::OnBeforeShow() {
  TilePress::Wire(unitsButton, unitsTile, [] {
    if (PageManager* pages = GUIManager::Page()) pages->Show(PageState::INVENTORY_UNITS, true);
  });
  TilePress::Wire(captainsButton, captainsTile, [] {});
  TilePress::Wire(effectsButton, effectsTile, [] { engine::Log::Info("effectsButton Clicked"); });
  TilePress::Wire(presentationButton, presentationTile, [] { engine::Log::Info("presentationButton Clicked"); });
  if (ButtonClickBehaviour* back = backButton.Get()) back->OnButtonClick = [] { BackLogic::GoBack(); };
  if (ContentFormatIsLandscape()) {
    if (engine::Node* bar = infoBarHolder.Get()) bar->SetActive(true);
    if (engine::Node* holder = holder3D.Get()) holder->SetActive(true);
    SetupCharacterCamera();
    SetupInfoBar();
  }
  StatueShine();
  co_return;
}

void Inventory_Hub_Page::SetupInfoBar() { InfoBar::Setup(*this); }

void Inventory_Hub_Page::SetupCharacterCamera() {
  // The page is made fresh on every show, so the generator is static: it is seeded once per run
  // and later shows continue its sequence.
  static std::mt19937 random{std::random_device{}()};
  // Both bounds of the distribution are inclusive, hence the minus one: five addresses give an
  // index from 0 to 4.
  unitChosen = STATUE_ADDRESSES[std::uniform_int_distribution<std::size_t>(0, STATUE_ADDRESSES.size() - 1)(random)];
  stage_.Load(ModelStage::Kind::UNIT, unitChosen,
              {modelSpawnPoint.Get(), rawImageRenderTexture.Get(), cameraCharacterModel.Get(),
               ContentFormatIsLandscape() ? 185.0f : 180.0f});
}

void Inventory_Hub_Page::StatueShine() {
  // The component is added only while the weak reference is empty; a repeated call reuses the same
  // sweep, so two of them do not run for one page.
  if (!shine_.Get()) shine_ = node()->AddComponent<ShineSweep>();
  shine_.Get()->Begin(statueShine, ShineStartX(), ShineEndX());
}

engine::TweenId Inventory_Hub_Page::tweenId() const {
  const ShineSweep* sweep = shine_.Get();
  return sweep ? sweep->PendingCall() : 0;
}

void Inventory_Hub_Page::OnDestroy() {
  // The model stage goes first, before the base page does its own teardown.
  stage_.Release();
  GamePage::OnDestroy();
}

void Inventory_Hub_Page::RegisterComponentType() {
  RegisterPageType<Inventory_Hub_Page>("Inventory_Hub_Page");
  auto type = engine::ComponentRegistry::Instance()
                  .Extend<Inventory_Hub_Page>("Inventory_Hub_Page", "Inventory_Hub_Page")
                  .Field("unitsButton", &Inventory_Hub_Page::unitsButton)
                  .Field("captainsButton", &Inventory_Hub_Page::captainsButton)
                  .Field("effectsButton", &Inventory_Hub_Page::effectsButton)
                  .Field("presentationButton", &Inventory_Hub_Page::presentationButton)
                  .Field("unitsTile", &Inventory_Hub_Page::unitsTile)
                  .Field("captainsTile", &Inventory_Hub_Page::captainsTile)
                  .Field("effectsTile", &Inventory_Hub_Page::effectsTile)
                  .Field("presentationTile", &Inventory_Hub_Page::presentationTile)
                  .Field("backButton", &Inventory_Hub_Page::backButton)
                  .Field("statueShine", &Inventory_Hub_Page::statueShine)
                  .Field("infoBarHolder", &Inventory_Hub_Page::infoBarHolder)
                  .Field("labelGold", &Inventory_Hub_Page::labelGold)
                  .Field("holder3D", &Inventory_Hub_Page::holder3D)
                  .Field("modelSpawnPoint", &Inventory_Hub_Page::modelSpawnPoint)
                  .Field("rawImageRenderTexture", &Inventory_Hub_Page::rawImageRenderTexture)
                  .Field("cameraCharacterModel", &Inventory_Hub_Page::cameraCharacterModel);
  // Adds the six small buttons to the same registration. The page's members must keep the names
  // InfoBar uses, since its templates reach them by name.
  InfoBar::RegisterFields<Inventory_Hub_Page>(type);
}

}  // namespace Skarnvald
