/*
 * Start finds the renderer, and Update sets its texture offset from the unscaled clock, so the
 * scroll does not follow the time scale.
 */
#include "battlefield/effects/behaviours/offset_material_forever.h"

#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/scene3d/renderer.h"

namespace Skarnvald {

void OffsetMaterialForever::Start() { renderer_ = GetComponent<engine::Renderer>(); }

void OffsetMaterialForever::Update() {
  engine::Renderer* renderer = renderer_.Get();
  if (!renderer) return;
  // The offset comes from the absolute time and is not added up, so frame rate cannot make it
  // drift: at 4 s a speed of 0.5 gives 2.
  const float t = static_cast<float>(engine::Time::unscaledTime());
  renderer->material()->SetTextureOffset("_MainTex", {t * scrollSpeedX, t * scrollSpeedY});
}

void OffsetMaterialForever::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<OffsetMaterialForever>("OffsetMaterialForever")
      .Field("scrollSpeedX", &OffsetMaterialForever::scrollSpeedX)
      .Field("scrollSpeedY", &OffsetMaterialForever::scrollSpeedY);
}

}  // namespace Skarnvald
