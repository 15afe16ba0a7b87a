#pragma once
// The menu background behind the front-end pages (a part of the UI manager content): loads
// the background content of the selected captain's faction for the run's screen format,
// plays it, and keeps it while pages of the same kind follow one another.
#include <string>

#include "app/pages/background_config.h"
#include "app/pages/i_background_manager.h"
#include "engine/content/content_store.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Node;
}

namespace Skarnvald {

class Background;

class BackgroundManager : public engine::Cloneable<BackgroundManager>, public IBackgroundManager {
 public:
  BackgroundConfig config;
  engine::Weak<engine::Node> backgroundHolder;
  engine::Weak<engine::Node> backgroundCanvas;
  engine::InstanceHandle loadHandle;
  BackgroundConfig::BackgroundType CurrentBackgroundType = BackgroundConfig::BackgroundType::NONE;

  Background* CurrentBackground() const { return currentBackground_.Get(); }

  engine::Routine Set(BackgroundConfig::BackgroundType type) override;
  // Stops and releases the background, and forgets its kind so that the next Set of the
  // same kind loads it again (a page after a match gets its background back).
  void UnloadCurrentBackground() override;
  void ToggleCaptainVisibility(bool toggle) override;

  // How many backgrounds were loaded (for the round-trip checks).
  int LoadCount() const { return loadCount_; }

  static void RegisterComponentType();

 private:
  engine::Weak<Background> currentBackground_;
  int loadCount_ = 0;
  int serial_ = 0;
};

}  // namespace Skarnvald
