/*
 * Loads a unit or captain model through the army manager and, once it arrives, binds a new render
 * texture to the page's camera and raw image. Load only starts the request; the layer, texture and
 * bindings are set in the arrival callback. Each request watches the liveness flag that was
 * current when it began, and Release turns that flag off, which is how a late arrival learns that
 * its stage has moved on.
 */
#include "battlefield/model_stage.h"

#include "battlefield/captain_controller.h"
#include "battlefield/unit_controller.h"
#include "engine/core/node.h"
#include "engine/media/camera.h"
#include "engine/ui/raw_image.h"
#include "game/helpers/util.h"
#include "online/army_manager.h"

namespace Skarnvald {

ModelStage::ModelStage() : alive_(std::make_shared<Alive>()) {}

ModelStage::~ModelStage() { Release(); }

void ModelStage::Load(Kind kind, const std::string& address, const Parts& parts,
                      std::function<void(engine::Node* model)> onReady,
                      std::function<void(const std::string& address)> onFail) {
  ArmyManager* army = ArmyManager::Instance();
  if (!army || !parts.spawnPoint) return;
  // The callback captures `this` as a plain pointer, so it has to test the flag before it touches
  // a member. The page's node, image and camera are held weakly as well, since they can be
  // destroyed while the load runs.
  std::weak_ptr<Alive> alive = alive_;
  engine::Weak<engine::Node> spawn(parts.spawnPoint);
  engine::Weak<engine::RawImage> raw(parts.rawImage);
  engine::Weak<engine::Camera> camera(parts.camera);
  auto arrived = [this, alive, spawn, raw, camera, yaw = parts.yaw, size = parts.textureSize,
                  onReady](engine::Node* model) {
    if (!model) return;
    auto owner = alive.lock();
    if (!owner || !owner->alive) {
      // The page went while the model loaded.
      if (ArmyManager* a = ArmyManager::Instance()) a->ReleaseAsset(model);
      return;
    }
    model_ = model;
    if (engine::Node* point = spawn.Get()) {
      point->SetLocalEulerAngles({0, yaw, 0});
      // Only the stage's camera draws the stage's layer.
      Util::ChangeLayersRecursively(model, point->layer());
    }
    texture_ = std::make_shared<engine::RenderTexture>(size, size, DEPTH_BITS);
    rawImage_ = raw;
    camera_ = camera;
    if (engine::RawImage* r = raw.Get()) {
      r->SetEnabled(true);
      r->SetTexture(texture_);
    }
    if (engine::Camera* c = camera.Get()) {
      c->SetEnabled(true);
      c->SetTargetTexture(texture_);
    }
    if (onReady) onReady(model);
  };
  // Both kinds end in the same callback. A null controller becomes a null node, which leaves the
  // stage unbound and onReady uncalled.
  if (kind == Kind::UNIT)
    army->InstantiateUnitController(
        address, parts.spawnPoint, [arrived](UnitController* unit) { arrived(unit ? unit->node() : nullptr); }, onFail);
  else
    army->InstantiateCaptainController(
        address, parts.spawnPoint,
        [arrived](CaptainController* captain) { arrived(captain ? captain->node() : nullptr); }, onFail);
}

void ModelStage::Release() {
  alive_->alive = false;
  // A fresh flag makes the stage loadable again: requests begun earlier find the old flag false or
  // freed, later ones watch this one.
  alive_ = std::make_shared<Alive>();
  if (engine::Node* model = model_.Get())
    if (ArmyManager* army = ArmyManager::Instance()) army->ReleaseAsset(model);
  model_ = {};
  if (engine::RawImage* r = rawImage_.Get()) r->SetTexture(nullptr);
  if (engine::Camera* c = camera_.Get()) c->SetTargetTexture(nullptr);
  texture_.reset();
}

}  // namespace Skarnvald
