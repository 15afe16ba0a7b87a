/*
 * Shows or hides the captain preview of a menu background and passes the chosen captain to the
 * model viewer. Either reference may be unset; its part of the work is then skipped.
 */
#include "frontend/backgrounds/background.h"

#include "engine/content/component_registry.h"
#include "engine/ui/canvas_group.h"
#include "frontend/model_viewer/page_element_model_viewer.h"

namespace Skarnvald {

void Background::ToggleCaptainVisibility(bool toggle) {
  if (engine::CanvasGroup* group = modelViewerCanvasGroup.Get()) group->SetEnabled(toggle);
  // Hiding also tells the viewer; showing leaves the model to SetAndShowCaptain.
  if (!toggle)
    if (PageElement_ModelViewer* viewer = modelViewer.Get()) viewer->Hide();
}

void Background::SetAndShowCaptain(Captain::CaptainType type) {
  if (PageElement_ModelViewer* viewer = modelViewer.Get()) viewer->SetupCaptain(type);
}

void Background::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<Background>("Background")
      .Field("modelViewer", &Background::modelViewer)
      .Field("modelViewerCanvasGroup", &Background::modelViewerCanvasGroup);
}

}  // namespace Skarnvald
