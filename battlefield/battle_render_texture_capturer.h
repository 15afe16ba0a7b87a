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
// Given the shape of a slot's picture, the set-up frames the row for it: the holders are
// spread so that one slot's share never reaches the next unit, and the camera's height and
// size fit a standing unit whole and centred into every share. Without a shape each slot
// gets an even share of the row's picture.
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
  // The box a unit is framed in, in its holder's units: the models stand up to about 1.8
  // tall and 1 wide, at an interface scale of about 1.9, some sunk by their height offset.
  static constexpr float UNIT_FRAME_BOTTOM = -0.45f;
  static constexpr float UNIT_FRAME_TOP = 3.75f;
  static constexpr float UNIT_FRAME_WIDTH = 2.2f;
  // Space between two slots' shares, as a part of a share's width.
  static constexpr float SHARE_GAP = 0.1f;

  // Settings of the scene: slot or offer index = index in the array.
  std::vector<engine::Node*> benchHolders;
  std::vector<engine::Node*> shopHolders;
  engine::Camera* benchCamera = nullptr;
  engine::Camera* shopCamera = nullptr;

  // Sets up the camera of the type over its holders for `target`; null for another type.
  // `slotAspect` is a slot picture's width over its height (0: even shares).
  RequestPtr Init(CameraType type, engine::RawImage* target, float slotAspect = 0);
  // Lines the holders up, centres the camera on them, has the quality manager give it a
  // texture sized for `target` and switches it on. The request is null without a quality
  // manager. A camera without a texture stays off (it would film over the screen). With a
  // `slotAspect` the spacing grows as the slots need and the camera frames them.
  RequestPtr SetupCamera(engine::Camera* cam, const std::vector<engine::Node*>& holders, float spacing,
                         engine::RawImage* target, float slotAspect = 0);
  // Stands the unit on the holder at `position` (none past the holders: the unit goes to
  // the scene root) at its interface scale and height, and shows it.
  void PlaceUnit(BoardUnit* unit, CameraType type, int position);
  void ToggleCamera(CameraType type, bool on);

  // The part of the camera's picture where the holder at `position` stands: framed for
  // the slot shape of the set-up, centred on the holder; without one, an even share of the
  // width per holder.
  engine::RawImage::UvRect RegionOf(CameraType type, int position) const;

  engine::Camera* CameraOf(CameraType type) const;
  const std::vector<engine::Node*>& HoldersOf(CameraType type) const;

  static void RegisterComponentType();

 protected:
  void Awake() override;
  void OnCloned(const engine::CloneMap& map) override;

 private:
  // One slot's share in the capture row's units; zero until a set-up with a slot shape.
  struct Share {
    float width = 0, height = 0;
  };
  Share shares_[2];
};

}  // namespace Skarnvald
