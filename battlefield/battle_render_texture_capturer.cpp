/*
 * Lays out rows of holders, aims a camera at each row and works out which part of its picture
 * belongs to which slot. SetupCamera stores the size of one slot's share in shares_, and RegionOf
 * later turns that size, the holder's place and the camera's view into texture coordinates. The
 * holders' scale must therefore be final before Init, and a change of spacing or view needs a new
 * set-up. PlaceUnit can run before or after it, since units simply follow their holders.
 */
#include "battlefield/battle_render_texture_capturer.h"

#include <algorithm>

#include "app/device/quality_manager.h"
#include "battle/battle_config.h"
#include "battlefield/battle_board.h"
#include "battlefield/board_unit.h"
#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/media/camera.h"
#include "engine/ui/raw_image.h"
#include "game/model/unit.h"

namespace Skarnvald {

void BattleRenderTextureCapturer::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<BattleRenderTextureCapturer>("BattleRenderTextureCapturer")
      .Field("benchHolders", &BattleRenderTextureCapturer::benchHolders)
      .Field("shopHolders", &BattleRenderTextureCapturer::shopHolders)
      .Field("benchCamera", &BattleRenderTextureCapturer::benchCamera)
      .Field("shopCamera", &BattleRenderTextureCapturer::shopCamera);
}

void BattleRenderTextureCapturer::OnCloned(const engine::CloneMap& map) {
  for (auto*& n : benchHolders) n = map.Remap(n);
  for (auto*& n : shopHolders) n = map.Remap(n);
  benchCamera = map.Remap(benchCamera);
  shopCamera = map.Remap(shopCamera);
}

void BattleRenderTextureCapturer::Awake() {
  ToggleCamera(CameraType::BENCH, false);
  ToggleCamera(CameraType::SHOP, false);
  // Landscape keeps the holders' scene scale. The portrait scale is set here, ahead of Init,
  // because SetupCamera reads it to size the shares.
  if (BattleConfig::IsLandscape()) return;
  const float bench = PORTRAIT_HOLDER_SCALE_MULTIPLIER_BENCH, shop = PORTRAIT_HOLDER_SCALE_MULTIPLIER_SHOP;
  for (engine::Node* h : benchHolders)
    if (h) h->SetLocalScale({bench, bench, bench});
  for (engine::Node* h : shopHolders)
    if (h) h->SetLocalScale({shop, shop, shop});
}

engine::Camera* BattleRenderTextureCapturer::CameraOf(CameraType type) const {
  switch (type) {
    case CameraType::BENCH: return benchCamera;
    case CameraType::SHOP: return shopCamera;
  }
  return nullptr;
}

const std::vector<engine::Node*>& BattleRenderTextureCapturer::HoldersOf(CameraType type) const {
  // Anything other than SHOP gets the bench row, while CameraOf returns null for an unknown type.
  return type == CameraType::SHOP ? shopHolders : benchHolders;
}

BattleRenderTextureCapturer::RequestPtr BattleRenderTextureCapturer::Init(CameraType type, engine::RawImage* target,
                                                                          float slotAspect) {
  switch (type) {
    case CameraType::SHOP: return SetupCamera(shopCamera, shopHolders, SHOP_POSITIONS_SPACING, target, slotAspect);
    case CameraType::BENCH: return SetupCamera(benchCamera, benchHolders, BENCH_POSITIONS_SPACING, target, slotAspect);
  }
  return nullptr;
}

BattleRenderTextureCapturer::RequestPtr BattleRenderTextureCapturer::SetupCamera(
    engine::Camera* cam, const std::vector<engine::Node*>& holders, float spacing, engine::RawImage* target,
    float slotAspect) {
  // The share is found by comparing the camera with the two members, so a camera from elsewhere
  // has none and keeps the plain spacing even when a slot shape is given.
  Share* share = nullptr;
  if (cam && cam == benchCamera) share = &shares_[int(CameraType::BENCH)];
  if (cam && cam == shopCamera) share = &shares_[int(CameraType::SHOP)];
  const bool framed = slotAspect > 0 && share;
  // The holders carry the layout's scale, and the units on them with it.
  const float scale = !holders.empty() && holders[0] ? holders[0]->localScale().y : 1.0f;
  float lift = 1;
  if (framed) {
    // The share's height fits the unit's box, its width follows the slot; the next holder
    // stands beyond the share's edge.
    share->height = std::max((UNIT_FRAME_TOP - UNIT_FRAME_BOTTOM) * scale, UNIT_FRAME_WIDTH * scale / slotAspect);
    // At scale 1 the box is 4.2 tall and 2.2 wide. A square slot gives a share of 4.2 by 4.2; for
    // a narrow slot of aspect 0.5 the width decides, 2.2 / 0.5 = 4.4 tall and 2.2 wide.
    share->width = share->height * slotAspect;
    spacing = std::max(spacing, share->width * (1 + SHARE_GAP));
    // The middle of the box: (-0.45 + 3.75) / 2 = 1.65 at scale 1. The camera is raised to it so
    // that the space above and below is equal.
    lift = (UNIT_FRAME_BOTTOM + UNIT_FRAME_TOP) * 0.5f * scale;
  } else if (share) {
    *share = {};
  }
  for (std::size_t i = 0; i < holders.size(); ++i)
    if (engine::Node* h = holders[i]) h->SetLocalPosition({float(i) * spacing, 0, float(i)});
  // The holders are lined up even without a camera; only the filming is left out.
  if (!cam) return nullptr;
  const float n = static_cast<float>(holders.size());
  // Halfway between the first and last holder: six holders 4.62 apart put the camera at x = 11.55.
  cam->node()->SetLocalPosition({(n - 1) * spacing * 0.5f, lift, -3});
  auto request = std::make_shared<RenderTextureQualityManager::RenderTextureRequestInfo>(cam, target);
  // Assigned before the view is sized and the camera switched on, since those steps read the
  // camera's aspect and target texture.
  if (RenderTextureQualityManager* textures = QualityManager::RenderTextures()) {
    textures->Assign(request);
  } else {
    request = nullptr;
  }
  if (framed) {
    // The whole row in the picture's width, a share's height in its height: whichever
    // needs the larger view.
    cam->orthographic = true;
    // From the left edge of the first share to the right edge of the last. The floor of 0 keeps an
    // empty row from counting as a negative distance.
    const float row = std::max(n - 1, 0.0f) * spacing + share->width;
    // An orthographic size is half the view's height. Six square slots make a row of 5 * 4.62 +
    // 4.2 = 27.3; at a camera aspect of 6 that needs a height of 4.55, more than the share's 4.2,
    // so the size is 2.275. The lower limit on the aspect avoids a division by zero.
    cam->orthographicSize = 0.5f * std::max(share->height, row / std::max(cam->aspect(), 1e-3f));
  }
  // Without a texture it would film over the screen.
  cam->SetEnabled(cam->targetTexture() != nullptr);
  return request;
}

void BattleRenderTextureCapturer::PlaceUnit(BoardUnit* unit, CameraType type, int position) {
  if (!unit || !unit->node()) return;
  unit->ResetRotations();
  const std::vector<engine::Node*>& holders = HoldersOf(type);
  engine::Node* holder = position >= 0 && position < static_cast<int>(holders.size())
                             ? holders[static_cast<std::size_t>(position)]
                             : nullptr;
  engine::Node* n = unit->node();
  // The parent is changed first, as the rotation, position and scale below are local to it.
  n->SetParent(holder, false);
  n->SetLocalRotation(engine::Quaternion::identity());
  const std::shared_ptr<Unit> data = unit->UnitData();
  n->SetLocalPosition(data ? data->ModelHeightOffset3D() : engine::Vector3::zero());
  // The node goes back to scale 1, dropping what a board placement may have left; the interface
  // scale is applied through ScaleUnit instead.
  n->SetLocalScale(engine::Vector3::one());
  if (data) unit->ScaleUnit(data->ModelScaleUI);
  n->SetActive(true);
}

engine::RawImage::UvRect BattleRenderTextureCapturer::RegionOf(CameraType type, int position) const {
  const std::vector<engine::Node*>& holders = HoldersOf(type);
  const int count = static_cast<int>(holders.size());
  // A position outside the row gets the default rectangle.
  if (count <= 0 || position < 0 || position >= count) return {};
  const Share& share = shares_[type == CameraType::SHOP ? 1 : 0];
  const engine::Camera* cam = CameraOf(type);
  const engine::Node* holder = holders[static_cast<std::size_t>(position)];
  // Without a framed set-up the width is 0 and the even split below applies.
  if (share.width > 0 && cam && holder && cam->orthographicSize > 0) {
    const float viewHeight = 2 * cam->orthographicSize, viewWidth = viewHeight * cam->aspect();
    // Holder and camera positions are both local, so they must share a parent. For the six square
    // slots at aspect 6 the view is 27.3 wide and starts at 11.55 - 13.65 = -2.1; slot 0 also
    // starts at -2.1, giving x = 0 and a width of 4.2 / 27.3, about 0.154.
    const float left = cam->node()->localPosition().x - viewWidth * 0.5f;
    const float x = holder->localPosition().x - share.width * 0.5f;
    // The share is centred in the view's height, on the camera.
    return {(x - left) / viewWidth, 0.5f - share.height / viewHeight * 0.5f, share.width / viewWidth,
            share.height / viewHeight};
  }
  const float even = 1.0f / static_cast<float>(count);
  // Full height and an equal part of the width: position 1 of 3 holders starts at 1/3 and is 1/3
  // wide.
  return {static_cast<float>(position) * even, 0, even, 1};
}

void BattleRenderTextureCapturer::ToggleCamera(CameraType type, bool on) {
  // Switching on has no effect until a texture is assigned; switching off always works if the
  // camera exists.
  if (engine::Camera* cam = CameraOf(type)) cam->SetEnabled(on && cam->targetTexture());
}

}  // namespace Skarnvald
