/*
 * Scales a canvas to the game's current format. Awake and each LateUpdate read the format from
 * GameManager, store the matching reference size and match value, then call Apply, so a change of
 * format takes effect within a frame. Without a GameManager, Apply still runs with the values
 * already held.
 */
#include "app/canvas_scaler_extended.h"

#include "app/game_manager.h"
#include "engine/content/component_registry.h"

namespace Skarnvald {

void CanvasScalerExtended::Awake() {
  if (GameManager::Instance()) SetMatchWidthOrHeight(GameManager::Instance()->GameFormat());
  Apply();
}

void CanvasScalerExtended::LateUpdate() {
  if (GameManager::Instance()) SetMatchWidthOrHeight(GameManager::Instance()->GameFormat());
  Apply();
}

// A format other than LANDSCAPE or PORTRAIT leaves both fields as they were.
void CanvasScalerExtended::SetMatchWidthOrHeight(GameFormatType format) {
  if (format == GameFormatType::LANDSCAPE) {
    matchWidthOrHeight = 1;
    referenceResolution = {1920, 1080};
  } else if (format == GameFormatType::PORTRAIT) {
    matchWidthOrHeight = 0;
    referenceResolution = {1080, 1920};
  }
}

void CanvasScalerExtended::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<CanvasScalerExtended>("CanvasScalerExtended")
      .Custom("matchWidthOrHeight", [](CanvasScalerExtended& c, const engine::Json& v, engine::FieldContext& ctx) {
        engine::FieldCodec<float>::Read(v, c.matchWidthOrHeight, ctx);
      });
}

}  // namespace Skarnvald
