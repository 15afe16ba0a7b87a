#pragma once
// Two off-screen cameras that film unit models on the interface's layer (10) into render
// textures: one over a row of bench holders, one over a row of shop holders. The bench and
// shop widgets hand over the raw image that shows the picture and keep the returned
// request; the render-texture quality manager sizes the texture for that image.
//
//   auto request = capturer->Init(BattleRenderTextureCapturer::CameraType::BENCH, rawImage);
//   capturer->PlaceUnit(boardUnit, BattleRenderTextureCapturer::CameraType::BENCH, slot);
//   capturer->ToggleCamera(BattleRenderTextureCapturer::CameraType::SHOP, false);
//
// Cameras are off until set up. Lives with the battle scene; main loop only.
#include <vector>

#include "app/device/render_texture_quality_manager.h"
#include "engine/core/component.h"
#include "engine/ui/raw_image.h"

namespace engine {
class Camera;
class Node;
}  // namespace engine

namespace Skarnvald {

class BoardUnit;

class BattleRenderTextureCapturer : public engine::Cloneable<BattleRenderTextureCapturer> {
 public:
  enum class CameraType { BENCH = 0, SHOP = 1 };
  using RequestPtr = RenderTextureQualityManager::RequestPtr;

  static constexpr float BENCH_POSITIONS_SPACING = 1.33f;
  static constexpr float SHOP_POSITIONS_SPACING = 1.5f;
  static constexpr float PORTRAIT_HOLDER_SCALE_MULTIPLIER_BENCH = 1.3f;
  static constexpr float PORTRAIT_HOLDER_SCALE_MULTIPLIER_SHOP = 1.35f;

  // Settings of the scene: slot or offer index = index in the array.
  std::vector<engine::Node*> benchHolders;
  std::vector<engine::Node*> shopHolders;
  engine::Camera* benchCamera = nullptr;
  engine::Camera* shopCamera = nullptr;

  // Sets up the camera of the type over its holders for `target`; null for another type.
  RequestPtr Init(CameraType type, engine::RawImage* target);
  // Lines the holders up, centres the camera on them, has the quality manager give it a
  // texture sized for `target` and switches it on. The request is null without a quality
  // manager. A camera without a texture stays off (it would film over the screen).
  RequestPtr SetupCamera(engine::Camera* cam, const std::vector<engine::Node*>& holders, float spacing,
                         engine::RawImage* target);
  // Stands the unit on the holder at `position` (none past the holders: the unit goes to
  // the scene root) at its interface scale and height, and shows it.
  void PlaceUnit(BoardUnit* unit, CameraType type, int position);
  void ToggleCamera(CameraType type, bool on);

  // The part of the camera's picture where the holder at `position` stands: one even
  // share of the width per holder, the row being centred in the picture.
  engine::RawImage::UvRect RegionOf(CameraType type, int position) const;

  engine::Camera* CameraOf(CameraType type) const;
  const std::vector<engine::Node*>& HoldersOf(CameraType type) const;

  static void RegisterComponentType();

 protected:
  void Awake() override;
  void OnCloned(const engine::CloneMap& map) override;
};

}  // namespace Skarnvald
