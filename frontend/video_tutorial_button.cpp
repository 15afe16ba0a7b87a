/*
 * Opens the video tutorial dialog when the button beside this component is clicked; a missing
 * dialog host or a wrong dialog type is logged and nothing is shown.
 */
#include "frontend/video_tutorial_button.h"

#include "app/pages/gui_manager.h"
#include "app/pages/modal_manager.h"
#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/ui/button.h"
#include "frontend/video_tutorial_modal.h"
#include "game/helpers/util.h"

namespace Skarnvald {

void VideoTutorialButton::Start() {
  // The handler captures nothing, so it does not depend on this component staying alive.
  if (engine::Button* b = GetComponent<engine::Button>()) b->onClick = [] { OpenVideoTutorial(); };
}

void VideoTutorialButton::OpenVideoTutorial() {
  ModalManager* modals = GUIManager::Modal();
  if (!modals) {
    Util::LogError("No dialog host to open the video tutorial");
    return;
  }
  modals->Instantiate(ModalType::VIDEO_TUTORIAL, [](Modal* modal) {
    auto* tutorial = dynamic_cast<VideoTutorial_Modal*>(modal);
    if (!tutorial) {
      Util::LogError("Modals/VideoTutorial holds no VideoTutorial_Modal");
      return;
    }
    // Setup runs before Show, so the dialog is ready when it appears.
    tutorial->Setup();
    tutorial->Show();
  });
}

void VideoTutorialButton::RegisterComponentType() {
  engine::ComponentRegistry::Instance().Register<VideoTutorialButton>("VideoTutorialButton");
}

}  // namespace Skarnvald
