#pragma once
// The model viewer (page state MODEL_VIEWER), a developer tool: one unit or captain model
// of the catalogue, or one visual effect, on an orbiting camera with depth of field. Drag
// orbits, the wheel zooms; buttons play the model's animations, walk it over two boards
// that scroll like one endless floor, fire the unit's ultimate through its effect
// controller, and pick models and effects in the selector dialog.
//
// At most one load runs at a time; a load that fails or names an unknown address is logged
// and frees the viewer for the next pick. Made fresh on every show; main loop only.
#include <memory>
#include <string>

#include "app/pages/game_page.h"
#include "battlefield/captain_controller.h"
#include "battlefield/unit_controller.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/tween.h"
#include "engine/media/render_texture.h"
#include "engine/scene3d/material.h"
#include "engine/ui/pointer_event_data.h"
#include "game/model/faction.h"
#include "online/army_manager.h"

namespace engine {
class Camera;
class Node;
class RawImage;
class Volume;
struct DepthOfField;
}  // namespace engine

namespace Skarnvald {

class MainButton;
class SimpleRotate;
class SkarnvaldInput;
class VFX;

class ModelViewer_Page : public engine::Cloneable<ModelViewer_Page, GamePage>, public engine::DragHandler {
 public:
  static constexpr float CAM_ZOOM_MIN = -100.0f;
  static constexpr float CAM_ZOOM_MAX = -1000.0f;
  static constexpr float BOARD_LENGTH = 325.0f;
  static constexpr float BOARD_WALK_SECONDS = 6.0f;
  static constexpr float SPAWN_SCALE = 100.0f;
  static constexpr float SPAWN_SCALE_SECONDS = 0.15f;
  static constexpr int TEXTURE_SIZE = 2048;
  static constexpr int DEPTH_BITS = 16;
  // What the orbit turns per dot of drag (scaled by the screen's density).
  static constexpr float DRAG_DEGREES = 50.0f;

  // Set in the layout.
  engine::Weak<engine::Volume> ppVolume;
  engine::MaterialPtr skyboxMaterial;
  engine::Weak<engine::RawImage> modelRawImage;
  engine::Weak<engine::Camera> cam;
  engine::Weak<engine::Node> cameraHolderHorizontal, cameraHolderVertical, modelSpawnPoint, blobShadow;
  engine::Weak<SimpleRotate> simpleRotate;
  std::vector<engine::Weak<engine::Node>> boards;
  engine::Weak<engine::Node> animationButtonHolder, effectsButtonHolder;
  // Where the effects of an ultimate stand (the viewer's own floor).
  engine::Weak<engine::Node> effectHolder;
  engine::Weak<MainButton> buttonAutoRotate, buttonBoardView, buttonUnits, buttonAnimateIdle, buttonAnimateWalk,
      buttonAnimateAttack, buttonAnimateVictory, buttonAnimateMovement, buttonAnimateDeath, buttonAnimateStunned,
      buttonAnimateUltimate, buttonEffects, buttonEffectReplay;

  // Runtime.
  engine::DepthOfField* dofComponent = nullptr;
  engine::RenderTexturePtr renderTexture;
  std::string currentAddress;
  std::string lastPlayedEffect;
  float currentRotationX = 0;
  float currentRotationY = 0;
  bool isFetchingAsset = false;
  engine::TweenId tweenIDA = 0, tweenIDB = 0;
  Faction::Type currentSelectedOrder = Faction::Type::MORVESSA;
  Faction::Type currentSelectedChaos = Faction::Type::GRAVHORN;

  ModelViewer_Page();
  ~ModelViewer_Page() override;
  // A copy (a page made from its template) starts without a model, input or texture.
  ModelViewer_Page(const ModelViewer_Page& other);

  UnitController* currentUnit() const { return currentUnit_.Get(); }
  CaptainController* currentCaptain() const { return currentCaptain_.Get(); }
  VFX* currentVFX() const;
  SkarnvaldInput* inputAsset() const { return inputAsset_.get(); }

  engine::Routine OnBeforeShow() override;
  void OnHide() override;
  void OnDrag(engine::PointerEventData& eventData) override;

  void CameraZoom(float value);
  void BoardView();
  void ToggleAutoRotate();
  void InstantiateModel(const std::string& address);
  void InstantiateEffect(const std::string& effectAddress);
  void PlayAnimation(UnitController::AnimationState state);
  void PlayAnimation(CaptainController::AnimationState state);
  void FireUltimate();
  void StartBoardMovement();
  void CancelBoardMovement();
  void OpenUnitSelector();
  void OpenEffectSelector();

  void OnCloned(const engine::CloneMap& map) override;
  static void RegisterComponentType();

 protected:
  void OnDestroy() override;

 private:
  void SetupButtons();
  void ReleaseShownModel();
  void OnUnitArrived(UnitController* unit, const std::string& address);
  void OnCaptainArrived(CaptainController* captain, const std::string& address);
  void ShowModel(engine::Node* model, engine::Vector3 scale);
  // A model or effect load ended without anything to show.
  void LoadFailed(const std::string& what);
  void SetIdleToggled(bool idle);

  std::unique_ptr<SkarnvaldInput> inputAsset_;
  engine::Subscriptions inputHandles_;
  engine::Weak<UnitController> currentUnit_;
  engine::Weak<CaptainController> currentCaptain_;
  engine::Weak<engine::Object> currentVFX_;
  ArmyManager::InstanceHandle modelLoad_;
  // Counts loads: a load that ends after a newer one began (or the page went) is let go.
  int loadSerial_ = 0;
};

}  // namespace Skarnvald
