#pragma once
// Scrolls the main texture of its renderer's own material with the running time. A setting
// of the effect template; lives with its instance. Main loop only.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Renderer;
}

namespace Skarnvald {

class OffsetMaterialForever : public engine::Cloneable<OffsetMaterialForever> {
 public:
  float scrollSpeedX = 0.5f;
  float scrollSpeedY = 0.5f;

  static void RegisterComponentType();

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Weak<engine::Renderer> renderer_;
};

}  // namespace Skarnvald
