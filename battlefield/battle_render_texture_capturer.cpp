#include "battlefield/battle_render_texture_capturer.h"

#include "app/device/quality_manager.h"
#include "battle/battle_config.h"
#include "battle/model/unit.h"
#include "battlefield/battle_board.h"
#include "battlefield/board_unit.h"
#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/media/camera.h"
#include "engine/ui/raw_image.h"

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
  return type == CameraType::SHOP ? shopHolders : benchHolders;
}

BattleRenderTextureCapturer::RequestPtr BattleRenderTextureCapturer::Init(CameraType type, engine::RawImage* target) {
  switch (type) {
    case CameraType::SHOP: return SetupCamera(shopCamera, shopHolders, SHOP_POSITIONS_SPACING, target);
    case CameraType::BENCH: return SetupCamera(benchCamera, benchHolders, BENCH_POSITIONS_SPACING, target);
  }
  return nullptr;
}

BattleRenderTextureCapturer::RequestPtr BattleRenderTextureCapturer::SetupCamera(
    engine::Camera* cam, const std::vector<engine::Node*>& holders, float spacing, engine::RawImage* target) {
  for (std::size_t i = 0; i < holders.size(); ++i)
    if (engine::Node* h = holders[i]) h->SetLocalPosition({float(i) * spacing, 0, float(i)});
  if (!cam) return nullptr;
  const float n = static_cast<float>(holders.size());
  cam->node()->SetLocalPosition({(n - 1) * spacing * 0.5f, 1, -3});
  auto request = std::make_shared<RenderTextureQualityManager::RenderTextureRequestInfo>(cam, target);
  if (RenderTextureQualityManager* textures = QualityManager::RenderTextures()) {
    textures->Assign(request);
  } else {
    request = nullptr;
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
  n->SetParent(holder, false);
  n->SetLocalRotation(engine::Quaternion::identity());
  const std::shared_ptr<Unit> data = unit->UnitData();
  n->SetLocalPosition(data ? data->ModelHeightOffset3D() : engine::Vector3::zero());
  n->SetLocalScale(engine::Vector3::one());
  if (data) unit->ScaleUnit(data->ModelScaleUI);
  n->SetActive(true);
}

engine::RawImage::UvRect BattleRenderTextureCapturer::RegionOf(CameraType type, int position) const {
  const int count = static_cast<int>(HoldersOf(type).size());
  if (count <= 0 || position < 0 || position >= count) return {};
  const float share = 1.0f / static_cast<float>(count);
  return {static_cast<float>(position) * share, 0, share, 1};
}

void BattleRenderTextureCapturer::ToggleCamera(CameraType type, bool on) {
  if (engine::Camera* cam = CameraOf(type)) cam->SetEnabled(on && cam->targetTexture());
}

}  // namespace Skarnvald
