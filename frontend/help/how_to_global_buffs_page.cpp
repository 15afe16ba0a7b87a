/*
 * Prepares the global-buff page each time it is about to be shown: the back button is wired and,
 * in landscape only, the statue is loaded through the page's model stage. The stage receives the
 * spawn point, image and camera from the template and is released when the page is destroyed.
 */
#include "frontend/help/how_to_global_buffs_page.h"

#include "app/pages/back_logic.h"
#include "app/widgets/button_click_behaviour.h"
#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/media/camera.h"
#include "engine/ui/label.h"
#include "engine/ui/raw_image.h"
#include "frontend/help/pop_up_how_to_buffs.h"

namespace Skarnvald {

engine::Routine HowToGlobalBuffs_Page::OnBeforeShow() {
  if (ButtonClickBehaviour* back = backButton.Get()) back->OnButtonClick = [] { BackLogic::GoBack(); };
  if (ContentFormatIsLandscape()) {
    if (engine::Node* holder = holder3D.Get()) holder->SetActive(true);
    stage_.Load(ModelStage::Kind::UNIT, STATUE_ADDRESS,
                {modelSpawnPoint.Get(), rawImageRenderTexture.Get(), cameraCharacterModel.Get(), 185.0f});
  }
  // There is nothing to wait for, but this keyword is what makes the function a coroutine that
  // yields a Routine.
  co_return;
}

void HowToGlobalBuffs_Page::OnDestroy() {
  // Released before the base class runs its own teardown.
  stage_.Release();
  GamePage::OnDestroy();
}

void HowToGlobalBuffs_Page::RegisterComponentType() {
  RegisterPageType<HowToGlobalBuffs_Page>("HowToGlobalBuffs_Page");
  using P = HowToGlobalBuffs_Page;
  engine::ComponentRegistry::Instance()
      .Extend<P>("HowToGlobalBuffs_Page", "HowToGlobalBuffs_Page")
      .Field("backButton", &P::backButton)
      .Field("holder3D", &P::holder3D)
      .Field("modelSpawnPoint", &P::modelSpawnPoint)
      .Field("rawImageRenderTexture", &P::rawImageRenderTexture)
      .Field("cameraCharacterModel", &P::cameraCharacterModel)
      .Field("popUpHolder", &P::popUpHolder);
}

}  // namespace Skarnvald
