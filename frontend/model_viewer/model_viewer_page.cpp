/*
 * Renders a picked model or effect into a texture that a raw image displays, and turns button,
 * drag and wheel input into camera, animation and load calls. A pick in the selector dialog
 * reaches InstantiateModel or InstantiateEffect, which raise isFetchingAsset and take a new
 * loadSerial_; the arrival callback compares that serial, stores a weak reference and lowers the
 * flag. Models and effects share both the flag and the serial, so a load of one kind also blocks
 * the other. Animation requests stop the scrolling floor first, so walking has to start the floor
 * after its clip.
 */
#include "frontend/model_viewer/model_viewer_page.h"

#include <algorithm>
#include <cmath>

#include "app/device/skarnvald_input.h"
#include "app/pages/gui_manager.h"
#include "app/pages/modal_manager.h"
#include "app/startup/asset_manager.h"
#include "app/widgets/main_button.h"
#include "app/widgets/simple_rotate.h"
#include "battlefield/battle_board.h"
#include "battlefield/board_unit.h"
#include "battlefield/effects/effect_manager.h"
#include "battlefield/effects/units/unit_effect_catalogue.h"
#include "battlefield/effects/vfx.h"
#include "battlefield/i_unit_effect_controller.h"
#include "engine/content/component_registry.h"
#include "engine/core/device_info.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/data/json.h"
#include "engine/input/input_devices.h"
#include "engine/media/camera.h"
#include "engine/scene3d/animator.h"
#include "engine/scene3d/animator_controller.h"
#include "engine/scene3d/material_library.h"
#include "engine/scene3d/render_environment.h"
#include "engine/scene3d/volume.h"
#include "engine/ui/pointer_input.h"
#include "engine/ui/raw_image.h"
#include "frontend/model_viewer/model_viewer_selector_modal.h"
#include "game/helpers/util.h"
#include "game/model/spell_effect_info.h"

namespace Skarnvald {

namespace {

using UnitState = UnitController::AnimationState;
using CaptainState = CaptainController::AnimationState;

// Writes at error level, so it is kept for things that went wrong; the normal "shown" line goes to
// the engine log directly.
void Log(const std::string& line) { engine::Log::Error("ModelViewer_Page | " + line); }

// The clip at `index` of the model's animation set, or null.
const engine::AnimationClip* ClipAt(const UnitController& unit, std::size_t index) {
  // The controller's own animator reference is preferred; the component lookup covers a model
  // where it is not set. An index past the end gives null, so a short animation set needs no check
  // by the caller.
  const engine::Animator* animator = unit.animator;
  if (!animator) animator = unit.GetComponent<engine::Animator>();
  if (!animator || !animator->runtimeAnimatorController()) return nullptr;
  const auto& clips = animator->runtimeAnimatorController()->animationClips();
  return index < clips.size() ? &clips[index] : nullptr;
}

// One component that is zero or negative discards the whole vector: {2, 0, 2} becomes {1, 1, 1},
// not {2, 1, 2}. A record without a usable scale therefore can't make the model vanish or turn
// inside out.
engine::Vector3 ScaleOr1(engine::Vector3 scale) {
  return scale.x > 0 && scale.y > 0 && scale.z > 0 ? scale : engine::Vector3{1, 1, 1};
}

}  // namespace

ModelViewer_Page::ModelViewer_Page() = default;
ModelViewer_Page::~ModelViewer_Page() = default;

// Members are listed by hand so that runtime state keeps its defaults. A new layout field has to
// be added here, in RegisterComponentType and, if it refers to something in the page's tree, in
// OnCloned; left out here, it would be empty in each copy.
ModelViewer_Page::ModelViewer_Page(const ModelViewer_Page& other)
    : engine::Cloneable<ModelViewer_Page, GamePage>(other),
      engine::DragHandler(other),
      ppVolume(other.ppVolume),
      skyboxMaterial(other.skyboxMaterial),
      modelRawImage(other.modelRawImage),
      cam(other.cam),
      cameraHolderHorizontal(other.cameraHolderHorizontal),
      cameraHolderVertical(other.cameraHolderVertical),
      modelSpawnPoint(other.modelSpawnPoint),
      blobShadow(other.blobShadow),
      simpleRotate(other.simpleRotate),
      boards(other.boards),
      animationButtonHolder(other.animationButtonHolder),
      effectsButtonHolder(other.effectsButtonHolder),
      effectHolder(other.effectHolder),
      buttonAutoRotate(other.buttonAutoRotate),
      buttonBoardView(other.buttonBoardView),
      buttonUnits(other.buttonUnits),
      buttonAnimateIdle(other.buttonAnimateIdle),
      buttonAnimateWalk(other.buttonAnimateWalk),
      buttonAnimateAttack(other.buttonAnimateAttack),
      buttonAnimateVictory(other.buttonAnimateVictory),
      buttonAnimateMovement(other.buttonAnimateMovement),
      buttonAnimateDeath(other.buttonAnimateDeath),
      buttonAnimateStunned(other.buttonAnimateStunned),
      buttonAnimateUltimate(other.buttonAnimateUltimate),
      buttonEffects(other.buttonEffects),
      buttonEffectReplay(other.buttonEffectReplay),
      currentSelectedOrder(other.currentSelectedOrder),
      currentSelectedChaos(other.currentSelectedChaos) {}

// The field is typed as a plain object, but InstantiateEffect stores nothing other than a VFX in
// it, which is what the static cast relies on.
VFX* ModelViewer_Page::currentVFX() const { return static_cast<VFX*>(currentVFX_.Get()); }

// Prepares everything the page needs before it is visible: depth of field, sky, buttons, render
// target and input. OnHide takes back the sky and the input, while the texture stays until
// OnDestroy.
engine::Routine ModelViewer_Page::OnBeforeShow() {
  engine::Volume* volume = ppVolume.Get();
  // Stays null when the volume, its profile or the effect is absent; CameraZoom then moves the
  // camera without setting a focus.
  dofComponent = volume && volume->profile ? volume->profile->TryGetDepthOfField() : nullptr;
  // The sky belongs to the world and not to this page, so OnHide has to clear it again.
  if (engine::World* world = node()->world()) engine::RenderEnvironment::Of(*world).skybox = skyboxMaterial;
  SetupButtons();
  renderTexture = std::make_shared<engine::RenderTexture>(TEXTURE_SIZE, TEXTURE_SIZE, DEPTH_BITS,
                                                          engine::RenderTextureFormat::DefaultHDR);
  // Camera and image share one texture: what the first draws, the second shows on the page.
  if (engine::Camera* camera = cam.Get()) {
    camera->SetTargetTexture(renderTexture);
    camera->SetEnabled(true);
  }
  if (engine::RawImage* image = modelRawImage.Get()) {
    image->SetEnabled(true);
    image->SetTexture(renderTexture);
  }
  // Old subscriptions are dropped before the input object they point to is replaced.
  inputHandles_.Clear();
  inputAsset_ = std::make_unique<SkarnvaldInput>();
  inputAsset_->UI().Enable();
  // The device list is handed the address of an action map that inputAsset_ owns, so it must be
  // unregistered before inputAsset_ is reset. OnHide does so.
  if (auto* devices = engine::InputDevices::Current()) devices->Register(&inputAsset_->UI());
  engine::Weak<ModelViewer_Page> self(this);
  inputHandles_ +=
      inputAsset_->ScrollWheel().performed.Add([self](const engine::InputAction::CallbackContext& context) {
        if (ModelViewer_Page* me = self.Get()) me->CameraZoom(context.ReadValue<engine::Vector2>().y);
      });
  ArmyManager* army = AssetManager::Army();
  const std::size_t units = army && army->AllUnits() ? army->AllUnits()->Entries().size() : 0;
  const std::size_t captains = army && army->AllCaptains() ? army->AllCaptains()->Entries().size() : 0;
  engine::Log::Info("ModelViewer_Page | shown: " + std::to_string(units) + " units and " + std::to_string(captains) +
                    " captains to pick from");
  co_return;
}

// Also called by OnDestroy, so it has to cope with a second run and with a page whose input was
// never created. The input object itself is kept, only disabled and unregistered.
void ModelViewer_Page::OnHide() {
  if (engine::World* world = node()->world()) engine::RenderEnvironment::Of(*world).skybox = nullptr;
  inputHandles_.Clear();
  if (inputAsset_) {
    inputAsset_->UI().Disable();
    if (auto* devices = engine::InputDevices::Current()) devices->Unregister(&inputAsset_->UI());
  }
}

// Order matters here: input is unregistered before its owner is reset, and camera and image let go
// of the texture before it is released.
void ModelViewer_Page::OnDestroy() {
  OnHide();
  CancelBoardMovement();
  // Makes the serial of a running load stale, so a model or effect that still arrives is let go by
  // its callback and not attached to a dying page.
  ++loadSerial_;
  // Only a load still running is released through its handle; a model that has arrived is released
  // through its controller in the next step.
  if (modelLoad_.IsValid() && !modelLoad_.IsDone()) modelLoad_.Release();
  ReleaseShownModel();
  if (VFX* vfx = currentVFX()) engine::Destroy(vfx->node());
  if (engine::Camera* camera = cam.Get()) camera->SetTargetTexture(nullptr);
  if (engine::RawImage* image = modelRawImage.Get()) image->SetTexture(nullptr);
  if (renderTexture) renderTexture->Release();
  renderTexture.reset();
  inputAsset_.reset();
  GamePage::OnDestroy();
}

void ModelViewer_Page::SetupButtons() {
  engine::Weak<ModelViewer_Page> self(this);
  // Wraps an action so that a click does nothing once the page is gone. The page and the function
  // pointer are captured by value, so the handlers outlive the local table of rows below.
  auto on = [self](void (*action)(ModelViewer_Page&)) {
    return [self, action] {
      if (ModelViewer_Page* me = self.Get()) action(*me);
    };
  };
  struct Row {
    engine::Weak<MainButton>* button;
    const char* label;
    MainButtonColorPreset preset;
    void (*action)(ModelViewer_Page&);
  };
  using P = MainButtonColorPreset;
  using M = ModelViewer_Page;
  const Row rows[] = {
      {&buttonAutoRotate, "Auto Rotate", P::BLUE_GREY, [](M& m) { m.ToggleAutoRotate(); }},
      {&buttonBoardView, "Board View", P::BLUE_GREY, [](M& m) { m.BoardView(); }},
      {&buttonUnits, "Select Unit", P::BLUE_GREY, [](M& m) { m.OpenUnitSelector(); }},
      {&buttonAnimateIdle, "Idle", P::BLACK,
       [](M& m) {
         // With neither model present the captain overload runs; it finds no captain and merely
         // puts the floor back at rest.
         m.SetIdleToggled(true);
         if (m.currentUnit())
           m.PlayAnimation(UnitState::IDLE);
         else
           m.PlayAnimation(CaptainState::IDLE);
       }},
      {&buttonAnimateWalk, "Walk", P::BLACK,
       [](M& m) {
         // The clip goes first because PlayAnimation cancels the board movement; in the other
         // order the floor would stop at once. With a captain shown no clip is played and only the
         // floor scrolls.
         m.SetIdleToggled(false);
         if (m.currentUnit()) m.PlayAnimation(UnitState::WALK);
         m.StartBoardMovement();
       }},
      {&buttonAnimateAttack, "Attack", P::BLUE_GREY, [](M& m) { m.PlayAnimation(UnitState::ATTACK); }},
      {&buttonAnimateVictory, "Victory", P::BLUE_GREY,
       [](M& m) {
         if (m.currentUnit())
           m.PlayAnimation(UnitState::VICTORY);
         else
           m.PlayAnimation(CaptainState::VICTORY);
       }},
      {&buttonAnimateMovement, "Movement", P::BLUE_GREY, [](M& m) { m.PlayAnimation(UnitState::MOVEMENT); }},
      {&buttonAnimateDeath, "Death", P::BLUE_GREY,
       [](M& m) {
         UnitController* unit = m.currentUnit();
         // Captains have no death state here, so the button does nothing for them. For a unit, the
         // effect controller is told as well, so that it can react to the death along with the
         // clip.
         if (!unit) return;
         m.PlayAnimation(UnitState::DEATH);
         if (unit->ultimateEffectController) unit->ultimateEffectController->OnUnitDeath();
       }},
      {&buttonAnimateStunned, "Stun", P::BLUE_GREY, [](M& m) { m.PlayAnimation(UnitState::STUNNED); }},
      {&buttonAnimateUltimate, "Ultimate", P::BLUE_GREY, [](M& m) { m.FireUltimate(); }},
      {&buttonEffects, "Select VFX", P::BLUE_GREY, [](M& m) { m.OpenEffectSelector(); }},
      {&buttonEffectReplay, "Replay VFX", P::BLUE_GREY,
       [](M& m) {
         // Empty until an effect has been picked on this page.
         if (!m.lastPlayedEffect.empty()) m.InstantiateEffect(m.lastPlayedEffect);
       }},
  };
  for (const Row& row : rows) {
    MainButton* button = row.button->Get();
    // A button missing from the layout costs only its own function; the remaining rows are still
    // set up.
    if (!button) {
      Log(std::string("the layout has no \"") + row.label + "\" button: skipped");
      continue;
    }
    button->Setup(row.label, row.preset, on(row.action));
  }
  SetIdleToggled(true);
  if (MainButton* idle = buttonAnimateIdle.Get()) engine::PointerInput::SetSelected(idle->node());
}

// Idle and Walk act as a pair in which exactly one is lit. Only the look changes here; the clips
// are played by the callers.
void ModelViewer_Page::SetIdleToggled(bool idle) {
  if (MainButton* b = buttonAnimateIdle.Get()) b->SetToggledState(idle);
  if (MainButton* b = buttonAnimateWalk.Get()) b->SetToggledState(!idle);
}

// The turntable's enabled flag is the only record of the state, and the button is lit from it
// after the change, so the two can't drift apart.
void ModelViewer_Page::ToggleAutoRotate() {
  SimpleRotate* turntable = simpleRotate.Get();
  if (!turntable) return;
  turntable->SetEnabled(!turntable->enabled());
  if (MainButton* b = buttonAutoRotate.Get()) b->SetToggledState(turntable->enabled());
}

// Looks down on the floor at 60 degrees from a fixed distance of 650.
void ModelViewer_Page::BoardView() {
  if (engine::Node* h = cameraHolderHorizontal.Get()) h->SetLocalEulerAngles({0, 180, 0});
  if (engine::Node* v = cameraHolderVertical.Get()) v->SetLocalEulerAngles({60, 0, 0});
  if (engine::Camera* camera = cam.Get()) {
    engine::Vector3 p = camera->node()->localPosition();
    p.z = -650;
    camera->node()->SetLocalPosition(p);
  }
  // A step of zero leaves the distance alone, as -650 lies within the limits, but refreshes the
  // focus to 6.5, which setting the position directly does not do.
  CameraZoom(0);
}

// Moves the camera along its local z axis, where values are negative: from -650 a step of 100
// gives -550, while a step of 600 would give -50 and is held at -100.
void ModelViewer_Page::CameraZoom(float value) {
  engine::Camera* camera = cam.Get();
  if (!camera) return;
  engine::Vector3 p = camera->node()->localPosition();
  // The far limit is the smaller number.
  p.z = std::clamp(p.z + value, CAM_ZOOM_MAX, CAM_ZOOM_MIN);
  camera->node()->SetLocalPosition(p);
  // The focus follows the distance to the model at a hundredth of the scale and with the sign
  // turned: z = -550 focuses at 5.5.
  if (dofComponent) dofComponent->focusDistance = p.z / -100.0f;
}

void ModelViewer_Page::OnDrag(engine::PointerEventData& eventData) {
  // The floor of 1 keeps a device that reports no density from causing a division by zero.
  // Dividing by density makes the turn depend on finger travel: at 200 dots per inch, 40 dots turn
  // 40 * 50 / 200 = 10 degrees.
  const float dpi = std::max(1.0f, engine::DeviceInfo::ScreenDpi());
  currentRotationX += eventData.delta.x * DRAG_DEGREES / dpi;
  if (SimpleRotate* turntable = simpleRotate.Get()) {
    // Only the sign of the turntable's speed follows the drag; taking the absolute value first
    // keeps repeated drags from flipping it back and forth.
    const float speed = std::fabs(turntable->rotationSpeed);
    turntable->rotationSpeed = eventData.delta.x > 0 ? speed : -speed;
  }
  if (engine::Node* h = cameraHolderHorizontal.Get()) h->SetLocalEulerAngles({0, currentRotationX, 0});
  currentRotationY += eventData.delta.y * DRAG_DEGREES / dpi;
  // The angle is negated on this axis only. Horizontal and vertical turns sit on separate holders,
  // so each can be set outright without disturbing the other.
  if (engine::Node* v = cameraHolderVertical.Get()) v->SetLocalEulerAngles({-currentRotationY, 0, 0});
}

// The dialog is handed over in a callback, and its own handlers may outlive the page, so the page
// is held weakly at both levels and checked on each use.
void ModelViewer_Page::OpenUnitSelector() {
  ModalManager* modals = GUIManager::Modal();
  if (!modals) return;
  engine::Weak<ModelViewer_Page> self(this);
  modals->Instantiate(ModalType::MODEL_VIEWER_SELECTOR, [self](Modal* modal) {
    ModelViewer_Page* me = self.Get();
    auto* selector = dynamic_cast<ModelViewerSelector_Modal*>(modal);
    ArmyManager* army = AssetManager::Army();
    // Units are required, whereas a null captain catalogue is passed on to the dialog. On failure
    // the dialog is never shown, and a line is logged only if the page still exists.
    if (!me || !selector || !army || !army->AllUnits()) {
      if (me) Log("no selector dialog or no catalogue: nothing to pick from");
      return;
    }
    // The two faction choices are stored on the page so that the next opening of the dialog starts
    // from them.
    selector->OnChaosSelected = [self](Faction::Type f) {
      if (ModelViewer_Page* p = self.Get()) p->currentSelectedChaos = f;
    };
    selector->OnOrderSelected = [self](Faction::Type f) {
      if (ModelViewer_Page* p = self.Get()) p->currentSelectedOrder = f;
    };
    selector->OnUnitSelection = [self](const std::string& address) {
      if (ModelViewer_Page* p = self.Get()) p->InstantiateModel(address);
    };
    selector->Setup(*army->AllUnits(), army->AllCaptains(), me->currentSelectedOrder, me->currentSelectedChaos);
    selector->Show();
  });
}

// Uses the same dialog as the unit selector, but set up with a plain list of addresses. Without an
// effect service the list is empty and the dialog still opens.
void ModelViewer_Page::OpenEffectSelector() {
  ModalManager* modals = GUIManager::Modal();
  if (!modals) return;
  engine::Weak<ModelViewer_Page> self(this);
  modals->Instantiate(ModalType::MODEL_VIEWER_SELECTOR, [self](Modal* modal) {
    ModelViewer_Page* me = self.Get();
    auto* selector = dynamic_cast<ModelViewerSelector_Modal*>(modal);
    if (!me || !selector) return;
    selector->OnUnitSelection = [self](const std::string& address) {
      ModelViewer_Page* p = self.Get();
      if (!p) return;
      // Remembered before the load is tried, so Replay can repeat a pick that was refused because
      // another load was running.
      p->lastPlayedEffect = address;
      p->InstantiateEffect(address);
    };
    EffectManager* effects = EffectManager::Instance();
    selector->Setup(effects ? effects->EffectAddresses : std::vector<std::string>{});
    selector->Show();
  });
}

// Covers both kinds without asking which one is shown; at most one of the references is set. A
// visual effect is left alone, as it has its own slot and goes when the next effect replaces it.
void ModelViewer_Page::ReleaseShownModel() {
  if (UnitController* unit = currentUnit_.Get()) unit->ReleaseAddresseableAsset();
  if (CaptainController* captain = currentCaptain_.Get()) captain->ReleaseAddresseableAsset();
  currentUnit_ = {};
  currentCaptain_ = {};
  if (engine::Node* shadow = blobShadow.Get()) shadow->SetActive(false);
}

// Lowering the flag is the essential part: while it is up, InstantiateModel and InstantiateEffect
// turn every request away.
void ModelViewer_Page::LoadFailed(const std::string& what) {
  Log(what + "; pick another");
  isFetchingAsset = false;
}

// Runs in three stages: turn away requests that can't or needn't be served, release the old model,
// then ask the army manager for the new one. Success ends in OnUnitArrived or OnCaptainArrived,
// failure in LoadFailed.
void ModelViewer_Page::InstantiateModel(const std::string& address) {
  if (engine::Node* holder = animationButtonHolder.Get()) holder->SetActive(true);
  if (engine::Node* holder = effectsButtonHolder.Get()) holder->SetActive(true);
  if (isFetchingAsset) return;
  ArmyManager* army = AssetManager::Army();
  if (!army) {
    Log("no catalogue: '" + address + "' cannot be shown");
    return;
  }
  // Picking the captain already on show changes nothing. This has to come before the release
  // below, which would take that captain away.
  if (CaptainController* captain = currentCaptain_.Get()) {
    const std::shared_ptr<const Captain> shown = captain->Data;
    if (shown && shown->ContentAddress == address) return;
  }
  // The old model goes before the new one is requested, so after a failed load the viewer is
  // empty.
  ReleaseShownModel();
  engine::Node* spawn = modelSpawnPoint.Get();
  if (!spawn) return;
  // Raised before the request, so that a callback arriving during the call can lower it again;
  // raised afterwards, it would stay up and block further picks.
  isFetchingAsset = true;
  const int serial = ++loadSerial_;
  engine::Weak<ModelViewer_Page> self(this);
  // A load that ends without a model frees the viewer for the next pick.
  auto watch = [self, serial, address](ArmyManager::InstanceHandle handle) {
    ModelViewer_Page* me = self.Get();
    if (!me) return;
    // Kept so that OnDestroy can release a load that is still running.
    me->modelLoad_ = handle;
    handle.Completed([self, serial, address](const ArmyManager::InstanceHandle& done) {
      ModelViewer_Page* page = self.Get();
      // A lowered flag means this load was already settled by another callback, so a failure is
      // not reported twice. A stale serial means the result is no longer this page's concern.
      if (!page || serial != page->loadSerial_ || !page->isFetchingAsset) return;
      engine::Node* model = done.Succeeded() ? done.Result() : nullptr;
      if (!model) {
        page->LoadFailed("the model '" + address + "' failed to load" +
                         (done.error().empty() ? std::string() : " (" + done.error() + ")"));
      } else if (!model->GetComponent<UnitController>() && !model->GetComponent<CaptainController>()) {
        // The load succeeded but produced something the viewer can't drive. It is destroyed here
        // since no controller exists through which it could be released later.
        engine::Destroy(model);
        page->LoadFailed("'" + address + "' holds no unit or captain model");
      }
    });
  };
  auto unknown = [self](const std::string& a) {
    if (ModelViewer_Page* me = self.Get()) me->LoadFailed("no model at '" + a + "'");
  };
  if (army->UnitAddressExists(address)) {
    army->InstantiateUnitController(
        address, spawn, modelLoad_, watch,
        [self, serial, address](UnitController* unit) {
          ModelViewer_Page* me = self.Get();
          // A null unit needs no report here: the completion handler in watch deals with failed
          // loads and with models that lack a controller.
          if (!unit) return;
          if (!me || serial != me->loadSerial_) {
            // A late arrival has no owner, so its asset is given back at once; simply returning
            // would leave the model under the spawn point or leak it.
            unit->ReleaseAddresseableAsset();
            return;
          }
          me->OnUnitArrived(unit, address);
        },
        unknown);
  } else if (army->CaptainAddressExists(address)) {
    army->InstantiateCaptainController(
        address, spawn, modelLoad_, watch,
        [self, serial, address](CaptainController* captain) {
          ModelViewer_Page* me = self.Get();
          if (!captain) {
            // Here the callback reports a missing captain itself. The flag check keeps that to one
            // report when the completion handler has already spoken.
            if (me && serial == me->loadSerial_ && me->isFetchingAsset)
              me->LoadFailed("the captain model '" + address + "' failed to load");
            return;
          }
          if (!me || serial != me->loadSerial_) {
            captain->ReleaseAddresseableAsset();
            return;
          }
          me->OnCaptainArrived(captain, address);
        },
        unknown);
  } else {
    LoadFailed("'" + address + "' is neither a unit nor a captain of the catalogue");
  }
  // Puts the floor back at rest, so a walk begun with the previous model does not go on under the
  // new one.
  CancelBoardMovement();
}

// Shared last step for units and captains. It also ends the load by lowering isFetchingAsset, so
// each arrival has to pass through here.
void ModelViewer_Page::ShowModel(engine::Node* model, engine::Vector3 scale) {
  engine::Node* spawn = modelSpawnPoint.Get();
  if (spawn) {
    // The spawn point grows from nothing to 100, and OutBack carries it slightly past that before
    // it settles. The model is its child, so its own scale multiplies: a record scale of 1.5 ends
    // at 150.
    spawn->SetLocalScale({0, 0, 0});
    spawn->SetLocalEulerAngles({0, 180, 0});
    // Only the viewer's camera films the viewer's layer.
    Util::ChangeLayersRecursively(model, spawn->layer());
    engine::Tweens::Scale(spawn, {SPAWN_SCALE, SPAWN_SCALE, SPAWN_SCALE}, SPAWN_SCALE_SECONDS)
        .SetEase(engine::Ease::OutBack);
  }
  model->SetLocalScale(ScaleOr1(scale));
  if (engine::Node* shadow = blobShadow.Get()) shadow->SetActive(true);
  isFetchingAsset = false;
  SetIdleToggled(true);
}

void ModelViewer_Page::OnUnitArrived(UnitController* unit, const std::string& address) {
  currentUnit_ = engine::Weak<UnitController>(unit);
  currentAddress = address;
  engine::Vector3 scale{1, 1, 1};
  ArmyManager* army = AssetManager::Army();
  if (const ArmyManager::UnitMap* units = army ? army->AllUnits() : nullptr)
    for (const auto& [id, record] : units->Entries())
      if (record && record->ContentAddress == address) {
        // Equipping happens before the model is shown and needs the record's type, which the
        // address alone does not give. If no record matches, the scale stays 1 and no controller
        // is equipped here.
        scale = record->ModelScale3D();
        // The board gives a unit its effect controller as it loads the model; here too.
        UnitEffectCatalogue::Equip(*unit, record->Type);
        break;
      }
  ShowModel(unit->node(), scale);
  // Slots 7 and 8 of the shared set hold the base clips of these names; a unit of its own
  // replaces them.
  const engine::AnimationClip* stun = ClipAt(*unit, 7);
  // ClipAt counts from zero, so index 6 is the seventh slot and index 7 the eighth. A button is
  // hidden when its slot is missing or still holds the base clip: a clip named "STUNNED" hides
  // Stun, one with another name shows it.
  const engine::AnimationClip* ultimate = ClipAt(*unit, 6);
  if (MainButton* b = buttonAnimateStunned.Get()) b->node()->SetActive(stun && stun->name != "STUNNED");
  if (MainButton* b = buttonAnimateUltimate.Get()) b->node()->SetActive(ultimate && ultimate->name != "ULTIMATE_FIRE");
  unit->PlayAnimation(UnitState::IDLE);
}

// Same path as for a unit, without effect equipment or the check for clips of its own.
void ModelViewer_Page::OnCaptainArrived(CaptainController* captain, const std::string& address) {
  currentCaptain_ = engine::Weak<CaptainController>(captain);
  currentAddress = address;
  engine::Vector3 scale{1, 1, 1};
  ArmyManager* army = AssetManager::Army();
  if (const ArmyManager::CaptainMap* captains = army ? army->AllCaptains() : nullptr)
    for (const auto& [type, record] : captains->Entries())
      if (record && record->ContentAddress == address) {
        scale = record->ModelScale3D();
        break;
      }
  ShowModel(captain->node(), scale);
  captain->PlayAnimation(CaptainState::IDLE);
}

void ModelViewer_Page::InstantiateEffect(const std::string& effectAddress) {
  // Replay is wanted as soon as an effect was picked, with or without a model.
  if (engine::Node* holder = effectsButtonHolder.Get()) holder->SetActive(true);
  if (isFetchingAsset) return;
  // The previous effect goes before the service is even looked up, so a failed pick leaves none on
  // show. A model on show stays, and the effect plays at the same spawn point.
  if (VFX* shown = currentVFX()) engine::Destroy(shown->node());
  currentVFX_ = {};
  EffectManager* effects = EffectManager::Instance();
  engine::Node* spawn = modelSpawnPoint.Get();
  if (!effects || !spawn) {
    Log("no effect service: '" + effectAddress + "' cannot be shown");
    return;
  }
  isFetchingAsset = true;
  const int serial = ++loadSerial_;
  engine::Weak<ModelViewer_Page> self(this);
  effects->InstantiateVFX(
      effectAddress, spawn,
      [self, serial](VFX* vfx) {
        ModelViewer_Page* me = self.Get();
        // An effect that comes too late is destroyed, since nothing else would hold a reference to
        // it.
        if (!me || serial != me->loadSerial_) {
          if (vfx) engine::Destroy(vfx->node());
          return;
        }
        // Lowered before the null check, so an empty result frees the viewer too.
        me->isFetchingAsset = false;
        me->currentVFX_ = engine::Weak<engine::Object>(vfx);
        if (!vfx) return;
        // The effect takes the spawn point's layer, as a model does in ShowModel, and is moved
        // there before it becomes active and plays.
        if (engine::Node* point = me->modelSpawnPoint.Get()) Util::ChangeLayersRecursively(vfx->node(), point->layer());
        vfx->node()->SetActive(true);
        vfx->Play();
      },
      [self](const std::string& address) {
        if (ModelViewer_Page* me = self.Get()) me->LoadFailed("no effect at '" + address + "'");
      });
}

// Other states than STUNNED and WALK first go through IDLE, so that a one-off clip starts from the
// idle pose and not from the middle of a walk. WALK skips this, and with it the Idle light its
// button has just put out; STUNNED leaves all lights as they are.
void ModelViewer_Page::PlayAnimation(UnitController::AnimationState state) {
  CancelBoardMovement();
  UnitController* unit = currentUnit_.Get();
  if (!unit) return;
  if (state != UnitState::STUNNED) {
    if (MainButton* b = buttonAnimateStunned.Get()) b->SetToggledState(false);
    if (state != UnitState::WALK) {
      SetIdleToggled(true);
      unit->PlayAnimation(UnitState::IDLE);
    }
  }
  unit->PlayAnimation(state);
}

// Captains have no walk or stun here, so Idle is lit for whichever state is asked for.
void ModelViewer_Page::PlayAnimation(CaptainController::AnimationState state) {
  CancelBoardMovement();
  CaptainController* captain = currentCaptain_.Get();
  if (!captain) return;
  SetIdleToggled(true);
  captain->PlayAnimation(state);
}

void ModelViewer_Page::FireUltimate() {
  UnitController* unit = currentUnit_.Get();
  if (!unit) return;
  // The clip plays even when the unit has no effect controller; only the effects below depend on
  // one.
  PlayAnimation(UnitState::ULTIMATE_FIRE);
  IUnitEffectController* effects = unit->ultimateEffectController;
  if (!effects) return;
  engine::Node* model = unit->node();
  // The first press gives the shown model its board unit and board; later presses reuse them.
  auto* caster = model->GetComponent<BoardUnit>();
  if (!caster) {
    caster = model->AddComponent<BoardUnit>();
    ArmyManager* army = AssetManager::Army();
    // The board unit's data is looked up by currentAddress, which OnUnitArrived set along with the
    // unit, so the two belong together.
    caster->UpdateUnitData(army ? army->GetNewUnitFromAddress(currentAddress) : nullptr);
  }
  auto* board = model->GetComponent<BattleBoard>();
  if (!board) {
    // Both components sit on the model's own node, so a newly picked model starts without them and
    // gets fresh ones. Effects fall back to the page's node if the layout names no holder.
    board = model->AddComponent<BattleBoard>();
    board->effectHolder = effectHolder.Get() ? effectHolder.Get() : node();
    // The viewer's floor is the board on screen.
    board->IsBoardShownInFocus = true;
  }
  // Caster and effect controller must both know the board before the ultimate is fired, so this is
  // repeated on each press.
  caster->SetBattleBoard(board);
  effects->SetBattleBoard(board);
  auto info = std::make_shared<SpellEffectInfo>();
  info->CasterBoardUnit = caster;
  effects->OnUltimateFire(info);
}

// From rest the first board slides from 0 to 325 while the second slides from -325 to 0. At the
// end of a lap the second lies exactly where the first began, so the jump back to the start is not
// visible.
void ModelViewer_Page::StartBoardMovement() {
  if (boards.size() < 2) return;
  engine::Node* first = boards[0].Get();
  engine::Node* second = boards[1].Get();
  if (!first || !second) return;
  // Running tweens are ended first, or two endless ones would pull at the same board.
  engine::Tweens::Cancel(tweenIDA);
  engine::Tweens::Cancel(tweenIDB);
  second->SetActive(true);
  engine::Vector3 a = first->localPosition(), b = second->localPosition();
  tweenIDA = engine::Tweens::MoveLocal(first, {a.x, a.y, BOARD_LENGTH}, BOARD_WALK_SECONDS).SetLoops(-1).id();
  tweenIDB = engine::Tweens::MoveLocal(second, {b.x, b.y, 0}, BOARD_WALK_SECONDS).SetLoops(-1).id();
}

// Restores the resting layout that StartBoardMovement counts on: first board at 0, second one
// length behind it and hidden. It may be called when nothing moves, and copes with fewer than two
// boards.
void ModelViewer_Page::CancelBoardMovement() {
  engine::Tweens::Cancel(tweenIDA);
  engine::Tweens::Cancel(tweenIDB);
  tweenIDA = tweenIDB = 0;
  if (!boards.empty())
    if (engine::Node* first = boards[0].Get()) first->SetLocalPosition({0, 0, 0});
  if (boards.size() > 1)
    if (engine::Node* second = boards[1].Get()) {
      second->SetLocalPosition({0, 0, -BOARD_LENGTH});
      second->SetActive(false);
    }
}

// Points each reference at the matching object in the copy; one left out would go on steering the
// template's camera or buttons. The sky material is not remapped, as it is no part of the page's
// tree.
void ModelViewer_Page::OnCloned(const engine::CloneMap& map) {
  GamePage::OnCloned(map);
  ppVolume = map.Remap(ppVolume);
  modelRawImage = map.Remap(modelRawImage);
  cam = map.Remap(cam);
  for (auto* n : {&cameraHolderHorizontal, &cameraHolderVertical, &modelSpawnPoint, &blobShadow, &animationButtonHolder,
                  &effectsButtonHolder, &effectHolder})
    *n = map.Remap(*n);
  simpleRotate = map.Remap(simpleRotate);
  for (auto& b : boards) b = map.Remap(b);
  for (auto* b : {&buttonAutoRotate, &buttonBoardView, &buttonUnits, &buttonAnimateIdle, &buttonAnimateWalk,
                  &buttonAnimateAttack, &buttonAnimateVictory, &buttonAnimateMovement, &buttonAnimateDeath,
                  &buttonAnimateStunned, &buttonAnimateUltimate, &buttonEffects, &buttonEffectReplay})
    *b = map.Remap(*b);
}

// The names given here are the keys a layout uses, so renaming one breaks layouts that set it. The
// page type is registered first, and Extend then adds this page's fields to it.
void ModelViewer_Page::RegisterComponentType() {
  using P = ModelViewer_Page;
  RegisterPageType<P>("ModelViewer_Page");
  engine::ComponentRegistry::Instance()
      .Extend<P>("ModelViewer_Page", "ModelViewer_Page")
      .Field("ppVolume", &P::ppVolume)
      .Custom("skyboxMaterial",
              [](P& page, const engine::Json& v, engine::FieldContext& ctx) {
                // The material is built from JSON by the library of the current world, so without
                // a world the field fails with a message. On a bad description the library's error
                // is passed on and the page's sky is left unset.
                engine::World* world = engine::World::Current();
                if (!world) return ctx.Fail("materials need a world");
                std::string error;
                engine::MaterialPtr material = engine::MaterialLibrary::Of(*world).FromJson(v, error);
                if (!material) return ctx.Fail(error);
                page.skyboxMaterial = std::move(material);
              })
      .Field("modelRawImage", &P::modelRawImage)
      .Field("cam", &P::cam)
      .Field("cameraHolderHorizontal", &P::cameraHolderHorizontal)
      .Field("cameraHolderVertical", &P::cameraHolderVertical)
      .Field("modelSpawnPoint", &P::modelSpawnPoint)
      .Field("simpleRotate", &P::simpleRotate)
      .Field("blobShadow", &P::blobShadow)
      .Field("boards", &P::boards)
      .Field("animationButtonHolder", &P::animationButtonHolder)
      .Field("effectsButtonHolder", &P::effectsButtonHolder)
      .Field("effectHolder", &P::effectHolder)
      .Field("buttonAutoRotate", &P::buttonAutoRotate)
      .Field("buttonBoardView", &P::buttonBoardView)
      .Field("buttonUnits", &P::buttonUnits)
      .Field("buttonAnimateIdle", &P::buttonAnimateIdle)
      .Field("buttonAnimateWalk", &P::buttonAnimateWalk)
      .Field("buttonAnimateAttack", &P::buttonAnimateAttack)
      .Field("buttonAnimateVictory", &P::buttonAnimateVictory)
      .Field("buttonAnimateMovement", &P::buttonAnimateMovement)
      .Field("buttonAnimateDeath", &P::buttonAnimateDeath)
      .Field("buttonAnimateStunned", &P::buttonAnimateStunned)
      .Field("buttonAnimateUltimate", &P::buttonAnimateUltimate)
      .Field("buttonEffects", &P::buttonEffects)
      .Field("buttonEffectReplay", &P::buttonEffectReplay);
}

}  // namespace Skarnvald
