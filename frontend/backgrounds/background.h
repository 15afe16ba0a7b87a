#pragma once
// A menu background (the component on a background's content): hosts the captain
// preview; the animated kinds override Play and Stop.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/model/captain.h"

namespace engine {
class CanvasGroup;
}

namespace Skarnvald {

class PageElement_ModelViewer;

class Background : public engine::Cloneable<Background> {
 public:
  engine::Weak<PageElement_ModelViewer> modelViewer;
  engine::Weak<engine::CanvasGroup> modelViewerCanvasGroup;
  bool CaptainIsVisible = false;

  virtual void Play() {}
  virtual void Stop() {}
  virtual void ToggleCaptainVisibility(bool toggle);
  virtual void SetAndShowCaptain(Captain::CaptainType type);

  // The base's fields, for the background kinds that extend it.
  static void RegisterComponentType();
};

}  // namespace Skarnvald
