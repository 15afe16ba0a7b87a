/*
 * Gives several backgrounds one shared Play and Stop, which set flags and cancel listed tweens,
 * and registers the concrete classes under their names.
 */
#include "frontend/backgrounds/plain_backgrounds.h"

#include "engine/content/component_registry.h"

namespace Skarnvald {

void PlainBackground::Play() {
  isActive = true;
  hasIntroBeenRun = true;
}

// Cancels before clearing, since the ids needed for cancelling are read from the list.
// hasIntroBeenRun stays true after a stop.
void PlainBackground::Stop() {
  for (engine::TweenId id : tweenList) engine::Tweens::Cancel(id);
  isActive = false;
  tweenList.clear();
}

// PlainBackground itself is not registered here, just the classes derived from it.
void RegisterPlainBackgroundTypes() {
  auto& r = engine::ComponentRegistry::Instance();
  r.Register<BackgroundMorvessaController>("BackgroundMorvessaController");
  r.Extend<BackgroundMorvessaController>("BackgroundMorvessaController", "Background");
  r.Register<BackgroundVrasmothController>("BackgroundVrasmothController");
  r.Extend<BackgroundVrasmothController>("BackgroundVrasmothController", "Background");
  r.Register<BackgroundKrevvin>("BackgroundKrevvin");
  r.Extend<BackgroundKrevvin>("BackgroundKrevvin", "Background");
  r.Register<BackgroundVessalineController>("BackgroundVessalineController");
  r.Extend<BackgroundVessalineController>("BackgroundVessalineController", "Background");
  r.Register<BackgroundFerrowyn>("BackgroundFerrowyn");
  r.Extend<BackgroundFerrowyn>("BackgroundFerrowyn", "Background");
}

}  // namespace Skarnvald
