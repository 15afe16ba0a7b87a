/*
 * Shows one captain's model during a battle and keeps late loads from touching a captain that has
 * moved on. Setup stores the data, takes a new loadGeneration_ and asks the army manager for a
 * controller; its callbacks carry that number with a weak self and act only while both still hold.
 * Release advances the number too, so a load in flight at that moment is discarded when it lands.
 * Animation and model scale calls go to the loaded controller and do nothing until there is one.
 */
#include "battlefield/board_captain.h"

#include <string>

#include "app/startup/asset_manager.h"
#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/core/tween.h"
#include "engine/scene3d/mesh_renderer.h"
#include "game/helpers/util.h"
#include "game/model/captain.h"
#include "online/army_manager.h"

namespace Skarnvald {

namespace {

// A ModelScale of 0 or -2 falls back to {1, 1, 1}; a positive one is passed on as ModelScale3D().
engine::Vector3 BoardScaleOf(const Captain& captain) {
  if (captain.ModelScale > 0) return captain.ModelScale3D();
  const float s = BoardCaptain::DEFAULT_MODEL_SCALE;
  return {s, s, s};
}

}  // namespace

void BoardCaptain::RegisterComponentType() {
  engine::ComponentRegistry::Instance().Register<BoardCaptain>("BoardCaptain");
}

void BoardCaptain::Setup(const std::shared_ptr<Captain>& captain) {
  if (Controller_.Get() || placeHolderCube_.Get()) Release();
  // The old model is already released by this point, so a null captain leaves no model standing.
  if (!captain) {
    Util::LogError("BoardCaptain Setup: Captain is null");
    return;
  }
  CaptainData_ = captain;
  const int generation = ++loadGeneration_;
  engine::Weak<BoardCaptain> self(this);
  auto placeCube = [self, generation](const std::string& address) {
    BoardCaptain* me = self.Get();
    if (!me || me->loadGeneration_ != generation) return;
    Util::LogError("BoardCaptain | no model for '" + address + "'; showing the placeholder cube.");
    engine::Node* cube = engine::Node::Create("Placeholder Cube", me->node());
    cube->SetLocalPosition({0, 0.5f, 0});
    cube->AddComponent<engine::MeshRenderer>()->SetPrimitive(engine::PrimitiveType::Cube);
    me->placeHolderCube_ = engine::Weak<engine::Node>(cube);
  };
  ArmyManager* army = AssetManager::Army();
  if (!army) return placeCube(captain->ContentAddress);
  army->InstantiateCaptainController(
      captain->ContentAddress, node(),
      [self, generation](CaptainController* controller) {
        BoardCaptain* me = self.Get();
        if (!me || me->loadGeneration_ != generation) {
          // A stale model is handed back here because no BoardCaptain holds it, so no later
          // Release would reach it.
          if (controller && AssetManager::Army()) AssetManager::Army()->ReleaseAsset(controller->node());
          return;
        }
        me->Controller_ = engine::Weak<CaptainController>(controller);
        if (!controller || !me->CaptainData_) return;
        me->ScaleUnit(BoardScaleOf(*me->CaptainData_));
        me->PlayAnimation(CaptainController::AnimationState::IDLE);
      },
      placeCube);
}

void BoardCaptain::Release() {
  ++loadGeneration_;
  if (CaptainController* controller = Controller_.Get()) {
    if (ArmyManager* army = AssetManager::Army()) {
      army->ReleaseAsset(controller->node());
    } else {
      engine::Destroy(controller->node());
    }
    CaptainData_.reset();
  }
  Controller_ = {};
  if (engine::Node* cube = placeHolderCube_.Get()) engine::Destroy(cube);
  placeHolderCube_ = {};
}

void BoardCaptain::PlayAnimation(CaptainController::AnimationState state) {
  if (CaptainController* c = Controller_.Get()) c->PlayAnimation(state);
}

void BoardCaptain::ScaleUnit(engine::Vector3 scale) {
  if (CaptainController* c = Controller_.Get()) c->node()->SetLocalScale(scale);
}

// Scales this component's own node, not the model's, so the bounce ends at one without disturbing
// the scale that ScaleUnit gave the model.
void BoardCaptain::ScaleUnitBounce(float seconds) {
  node()->SetLocalScale(engine::Vector3::zero());
  engine::Tweens::Scale(node(), engine::Vector3::one(), seconds).SetEase(engine::Ease::Spring);
}

}  // namespace Skarnvald
