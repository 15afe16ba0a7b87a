#pragma once
// The backgrounds that only play and stop: nothing adds tweens to their lists yet, the
// stop still cancels whatever is listed.
#include <vector>

#include "engine/core/tween.h"
#include "frontend/backgrounds/background.h"

namespace Skarnvald {

class PlainBackground : public engine::Cloneable<PlainBackground, Background> {
 public:
  bool isActive = false;
  bool hasIntroBeenRun = false;
  std::vector<engine::TweenId> tweenList;

  void Play() override;
  void Stop() override;
};

class BackgroundMorvessaController : public engine::Cloneable<BackgroundMorvessaController, PlainBackground> {};
class BackgroundVrasmothController : public engine::Cloneable<BackgroundVrasmothController, PlainBackground> {};
class BackgroundKrevvin : public engine::Cloneable<BackgroundKrevvin, PlainBackground> {};
class BackgroundVessalineController : public engine::Cloneable<BackgroundVessalineController, PlainBackground> {};
class BackgroundFerrowyn : public engine::Cloneable<BackgroundFerrowyn, PlainBackground> {};

void RegisterPlainBackgroundTypes();

}  // namespace Skarnvald
