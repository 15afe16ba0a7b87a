/*
 * Prepares the friends page: the buttons first, then a captain model in landscape only, the
 * placeholder rows and the info bar. The model lives on stage_, which the page loads in
 * SetupCharacterCamera and releases in OnDestroy. Rows fill themselves through FriendObject, and a
 * missing row template doesn't stop the info bar from being set up.
 */
#include "frontend/mockups/friends_page.h"

#include "app/pages/back_logic.h"
#include "app/widgets/button_click_behaviour.h"
#include "app/widgets/main_button.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/media/camera.h"
#include "engine/ui/label.h"
#include "engine/ui/raw_image.h"
#include "frontend/collection/info_bar.h"
#include "frontend/mockups/friend_object.h"

namespace Skarnvald {

engine::Routine Friends_Page::OnBeforeShow() {
  if (ButtonClickBehaviour* back = backButton.Get()) back->OnButtonClick = [] { BackLogic::GoBack(); };
  if (MainButton* add = addFriendButton.Get())
    add->Setup("Add/Remove friends", MainButtonColorPreset::BLUE_GREY, true,
               [] { engine::Log::Info("Activate Add Friend"); });
  if (ContentFormatIsLandscape()) SetupCharacterCamera(CAPTAIN_ADDRESS);
  SpawnFriendObjects();
  SetupInfoBar();
  co_return;
}

// Hands the stage its spawn point, target image, camera and a number that depends on the format:
// 185 in landscape, 180 otherwise.
void Friends_Page::SetupCharacterCamera(const std::string& unitType) {
  engine::Weak<Friends_Page> self(this);
  stage_.Load(ModelStage::Kind::CAPTAIN, unitType,
              {modelSpawnPoint.Get(), rawImageRenderTextureLandscape.Get(), cameraCharacterModel.Get(),
               ContentFormatIsLandscape() ? 185.0f : 180.0f},
              [self](engine::Node*) {
                if (Friends_Page* page = self.Get())
                  if (engine::Node* shadow = page->blopShadow.Get()) shadow->SetActive(false);
              });
}

// Adds FRIEND_ROWS rows to those already under the holder, so it is meant to run once for each
// page instance.
void Friends_Page::SpawnFriendObjects() {
  engine::Node* holder = friendObjectsHolder.Get();
  if (!holder || !friendObject) {
    engine::Log::Warning("Friends_Page | no row holder or row template: no friends shown");
    return;
  }
  for (int i = 0; i < FRIEND_ROWS; ++i) {
    engine::Node* made = friendObject.Instantiate(holder);
    auto* row = made ? made->GetComponent<FriendObject>() : nullptr;
    // The same template would fail for each row, so the loop ends here, after removing the clone
    // that can't be filled.
    if (!row) {
      engine::Log::Error("Friends_Page | the row template has no FriendObject");
      if (made) engine::Destroy(made);
      return;
    }
    instantiatedFriendObjects.emplace_back(row);
    row->SetupFriendInfo();
  }
}

void Friends_Page::SetupInfoBar() { InfoBar::Setup(*this); }

void Friends_Page::OnDestroy() {
  // The stage is released before the base class tears the page down.
  stage_.Release();
  GamePage::OnDestroy();
}

void Friends_Page::RegisterComponentType() {
  RegisterPageType<Friends_Page>("Friends_Page");
  using P = Friends_Page;
  // The builder is kept in a variable because InfoBar adds its own fields to the same type below.
  auto type = engine::ComponentRegistry::Instance()
                  .Extend<P>("Friends_Page", "Friends_Page")
                  .Field("backButton", &P::backButton)
                  .Field("addFriendButton", &P::addFriendButton)
                  .Field("friendObject", &P::friendObject)
                  .Field("friendObjectsHolder", &P::friendObjectsHolder)
                  .Field("labelGold", &P::labelGold)
                  .Field("rawImageRenderTextureLandscape", &P::rawImageRenderTextureLandscape)
                  .Field("cameraCharacterModel", &P::cameraCharacterModel)
                  .Field("modelSpawnPoint", &P::modelSpawnPoint)
                  .Field("blopShadow", &P::blopShadow);
  InfoBar::RegisterFields<P>(type);
}

}  // namespace Skarnvald
