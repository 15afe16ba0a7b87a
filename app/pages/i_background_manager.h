#pragma once
// What the page framework uses of the menu background manager (a front-end component in
// the UI manager content): set the background kind (a routine the show sequence waits
// for), show or hide the captain in it, and drop it (the battle page does once shown).
#include "app/pages/background_config.h"
#include "engine/core/routine.h"

namespace Skarnvald {

class IBackgroundManager {
 public:
  virtual ~IBackgroundManager() = default;
  virtual engine::Routine Set(BackgroundConfig::BackgroundType type) = 0;
  virtual void ToggleCaptainVisibility(bool toggle) = 0;
  virtual void UnloadCurrentBackground() = 0;
};

}  // namespace Skarnvald
