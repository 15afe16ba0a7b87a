#pragma once
// A button placed in a template that opens the video tutorial dialog.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Button;
}

namespace Skarnvald {

class VideoTutorialButton : public engine::Cloneable<VideoTutorialButton> {
 public:
  // Loads the dialog, sets it up and shows it.
  static void OpenVideoTutorial();

  static void RegisterComponentType();

 protected:
  void Start() override;
};

}  // namespace Skarnvald
