/*
 * Binds one unit's data to its model on the battlefield and replays the unit's recorded round.
 * Setup resets state, subscribes to the start of playback and begins a model load whose result
 * counts only while loadGeneration_ is unchanged. When playback starts, OnPlaybackStart hooks the
 * playback clock, and ExecuteTickEvents then walks TickEvents in list order, passing due events to
 * HandleTickEvent, which moves, turns and animates the unit and writes its health, armour and
 * mana. UnitData_ is shared by nearly all of this and is null while no unit is bound; Release
 * undoes the binding.
 */
#include "battlefield/board_unit.h"

#include <cmath>
#include <utility>

#include "app/media/audio_manager.h"
#include "app/media/bank_container.h"
#include "app/startup/asset_manager.h"
#include "battle/battle_config.h"
#include "battle/battle_engine.h"
#include "battle/battle_info.h"
#include "battle/battle_manager.h"
#include "battlefield/battle_board.h"
#include "battlefield/battlefield_cast.h"
#include "battlefield/battlefield_controller.h"
#include "battlefield/effects/battle_effect_events_controller.h"
#include "battlefield/effects/general_effect_controller.h"
#include "battlefield/effects/units/unit_effect_catalogue.h"
#include "battlefield/i_unit_effect_controller.h"
#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/core/tween.h"
#include "engine/scene3d/mesh_renderer.h"
#include "game/helpers/util.h"
#include "game/model/battle_log_data.h"
#include "game/model/spell_effect_info.h"
#include "game/model/unit.h"
#include "online/army_manager.h"

namespace Skarnvald {

namespace {

using EventType = TickEvent::EventType;
using AnimationState = UnitController::AnimationState;
using VisualStyle = IUnitStatusBar::VisualStyle;

BattleEngine* Engine() { return BattleManager::Engine(); }

// An empty id or a missing battle gives null, which callers take to mean that there is no such
// unit on the board.
BoardUnit* BoardUnitOf(const std::shared_ptr<BattleInfo>& info, const std::string& battleID) {
  if (battleID.empty() || !info) return nullptr;
  return AsBoardUnit(info->GetBoardUnitFromBoardID(battleID));
}

}  // namespace

void BoardUnit::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<BoardUnit>("BoardUnit")
      .Field("rotationHolder", &BoardUnit::rotationHolder)
      .Field("boxCollider", &BoardUnit::boxCollider);
}

// Members of BoardUnit not named here start from their default initialisers, not from the source's
// values. The two copied pointers still refer to the source's nodes until OnCloned remaps them to
// the clone's own.
BoardUnit::BoardUnit(const BoardUnit& other)
    : engine::Cloneable<BoardUnit>(other),
      IBoardUnit(other),
      rotationHolder(other.rotationHolder),
      boxCollider(other.boxCollider) {}

void BoardUnit::OnCloned(const engine::CloneMap& map) {
  rotationHolder = map.Remap(rotationHolder);
  boxCollider = map.Remap(boxCollider);
}

engine::Vector3 BoardUnit::LocalPosition() const { return node() ? node()->localPosition() : engine::Vector3{}; }

void BoardUnit::SetBattleBoard(BattleBoard* board) { battleBoard_ = engine::Weak<BattleBoard>(board); }

// False while no unit is bound or no battle was running when the data was set, since battleInfo_
// is taken in UpdateUnitData.
bool BoardUnit::IsOwnedByPlayer() const {
  return UnitData_ && battleInfo_ && UnitData_->PlayerOwnerID == battleInfo_->PlayerSelfID();
}

// Playback goes on for boards that are not shown; this test is what skips their attack handling,
// hit sounds and smooth turns. A unit without a board counts as out of focus.
bool BoardUnit::InFocus() const {
  BattleBoard* board = battleBoard_.Get();
  return board && board->IsBoardShownInFocus;
}

// --- binding

void BoardUnit::Setup(const std::shared_ptr<Unit>& unit) {
  // Release must come before UpdateUnitData, because it clears UnitData_ and would otherwise wipe
  // the unit just bound.
  if (Controller_.Get() || placeHolderCube_.Get()) Release();
  UpdateUnitData(unit);
  if (!UnitData_) return;
  // The flag keeps repeated Setup calls to one playback subscription. It is set only when an
  // engine exists, so a Setup made before the battle engine is there leaves the next one free to
  // subscribe.
  if (!isSubscribedToBattleEvents_) {
    if (BattleEngine* engine = Engine()) {
      playbackHandle_ = engine->OnState_Playback.Add([this] { OnPlaybackStart(); });
      isSubscribedToBattleEvents_ = true;
    }
  }
  // Remembers where the unit stood when the load began. OnModelLoaded uses it for the level-up
  // effect, but reads the play state again for scale and layer, as the unit may have moved between
  // bench and board meanwhile.
  const bool onBoard = unit->CurrentPlayState == Unit::Location::BOARD;
  // Both callbacks below capture this number. If Setup runs again while model 4 is loading, the
  // counter becomes 5 or more, and the result for 4 no longer matches and is dropped.
  const int generation = ++loadGeneration_;
  engine::Weak<BoardUnit> self(this);
  auto placeCube = [self, generation](const std::string& address) {
    BoardUnit* me = self.Get();
    if (!me || me->loadGeneration_ != generation) return;
    Util::LogError("BoardUnit | no model for '" + address + "'; showing the placeholder cube.");
    engine::Node* cube = engine::Node::Create("Placeholder Cube", me->rotationHolder ? me->rotationHolder : me->node());
    cube->SetLocalPosition({0, 0.5f, 0});
    cube->AddComponent<engine::MeshRenderer>()->SetPrimitive(engine::PrimitiveType::Cube);
    me->placeHolderCube_ = engine::Weak<engine::Node>(cube);
  };
  ArmyManager* army = AssetManager::Army();
  if (!army) {
    placeCube(unit->ContentAddress);
    return;
  }
  // The model goes under rotationHolder when there is one, so that turning the holder turns the
  // model and leaves the unit's root node alone. The previous load's handle is passed in, and the
  // callback keeps the new one for the next Setup.
  army->InstantiateUnitController(
      unit->ContentAddress, rotationHolder ? rotationHolder : node(), unitControllerLoadOperationPreviousHandle_,
      [self](ArmyManager::InstanceHandle handle) {
        if (BoardUnit* me = self.Get()) me->unitControllerLoadOperationPreviousHandle_ = std::move(handle);
      },
      [self, generation, onBoard](UnitController* controller) {
        BoardUnit* me = self.Get();
        if (!me || me->loadGeneration_ != generation) {
          // Set up again or released while loading: this model has no unit any more.
          if (controller && AssetManager::Army()) AssetManager::Army()->ReleaseAsset(controller->node());
          return;
        }
        me->OnModelLoaded(controller, onBoard);
      },
      placeCube);
}

// Finishes what Setup began once the model is there. A null controller or a unit released
// meanwhile ends it before any styling.
void BoardUnit::OnModelLoaded(UnitController* controller, bool placedOnBoard) {
  Controller_ = engine::Weak<UnitController>(controller);
  if (!controller || !UnitData_) return;
  UnitEffectCatalogue::Equip(*controller, UnitData_->Type);
  const bool onBoard = UnitData_->CurrentPlayState == Unit::Location::BOARD;
  ScaleUnit(onBoard ? UnitData_->ModelScale : UnitData_->ModelScaleUI);
  SetLayer(onBoard ? LayerType::BOARD : LayerType::UI);
  // Must be read before UpgradeCheck, which clears IsUpgrade; read afterwards it would be false
  // and the victory animation would never be chosen.
  const bool upgraded = UnitData_->IsUpgrade && !upgradeFired_;
  UpgradeCheck(placedOnBoard);
  PlayAnimation(upgraded ? AnimationState::VICTORY : AnimationState::IDLE);
}

// Celebrates an upgrade once per binding. Both flags are changed before any effect or listener
// runs, so a listener that comes back here finds nothing left to do. Clearing IsUpgrade on the
// shared Unit also stops a later Setup with the same unit from repeating it.
void BoardUnit::UpgradeCheck(bool placedOnBoard) {
  if (!UnitData_ || !UnitData_->IsUpgrade || upgradeFired_) return;
  upgradeFired_ = true;
  UnitData_->IsUpgrade = false;
  if (placedOnBoard) {
    if (BattlefieldController* battlefield = CurrentBattlefieldController();
        battlefield && battlefield->effectEventController)
      battlefield->effectEventController->PlayEffectOutsidePlaybackOnBoardTarget(
          this, false, AddressConfig::EffectType::GENERAL_LEVEL_UP);
  }
  if (BattleEngine* engine = Engine()) engine->OnAction_UnitUpgraded.Invoke(this);
  if (BankContainer* banks = AudioManager::SoundBanks())
    banks->GetBattleUISound(UIBattle_SoundBank::SoundTypeBattle::UPGRADE_UNIT).Play();
}

// Swaps the data without touching the model. Health and armour are refilled to their maximum, so a
// unit that ended the last round at 120 of 500 health starts again at 500; mana keeps its value. A
// null unit still resets the collider, rotation and upgrade flag.
void BoardUnit::UpdateUnitData(const std::shared_ptr<Unit>& unit) {
  BattleEngine* engine = Engine();
  battleInfo_ = engine ? engine->CurrentBattleInfo() : nullptr;
  ResetInternalLogic();
  UnitData_ = unit;
  if (!unit) return;
  unit->HealthCurrent = unit->HealthMax();
  unit->ArmorCurrent = unit->ArmorMax();
}

// Clearing upgradeFired_ re-arms UpgradeCheck for the next unit, and the collider is switched on
// again because HandleDeath turns it off.
void BoardUnit::ResetInternalLogic() {
  upgradeFired_ = false;
  ResetRotations();
  ToggleUnitCollider(true);
}

void BoardUnit::Release() {
  // Makes any load still in flight stale, so its model is returned instead of appearing on an
  // emptied unit.
  ++loadGeneration_;
  if (UnitController* controller = Controller_.Get()) {
    if (ArmyManager* army = AssetManager::Army()) {
      army->ReleaseAsset(controller->node());
    } else {
      engine::Destroy(controller->node());
    }
  }
  spellEffectInfo_.reset();
  UnitData_.reset();
  Controller_ = {};
  if (engine::Node* cube = placeHolderCube_.Get()) engine::Destroy(cube);
  placeHolderCube_ = {};
  ResetInternalLogic();
  // Runs after UnitData_ is cleared, so listeners of OnReleaseStatusBar see a unit without data.
  // The release branch does not need the data; only showing a bar does.
  ToggleStatusBar(false);
  CancelTweens();
  Unsubscribe();
}

void BoardUnit::Unsubscribe() {
  playbackHandle_.Reset();
  clockHandle_.Reset();
  isSubscribedToBattleEvents_ = false;
}

// Advancing the generation turns away pending load callbacks. The status bar is given back through
// the event because this class does not own its pooling or destruction.
void BoardUnit::OnDestroy() {
  ++loadGeneration_;
  if (BattleStatusBar) OnReleaseStatusBar.Invoke(this);
  Unsubscribe();
}

void BoardUnit::CancelTweens() {
  engine::Tweens::Cancel(tweenMoveID_);
  engine::Tweens::Cancel(tweenRotateID_);
  engine::Tweens::Cancel(tweenOnAttackFireTimer_);
  // Zero stands for no tween here, so later checks and cancels do not act on an id that has
  // already been given up.
  tweenMoveID_ = tweenRotateID_ = tweenOnAttackFireTimer_ = 0;
  isTweenRotating_ = false;
}

// --- status bar and values

void BoardUnit::ToggleStatusBar(bool toggle) {
  if (toggle) {
    if (!UnitData_) return;
    if (BattleStatusBar) {
      BattleStatusBar->SetInitialStyle(this);
    } else {
      OnRequestStatusBar.Invoke(this);
    }
  } else if (BattleStatusBar) {
    OnReleaseStatusBar.Invoke(this);
  }
}

void BoardUnit::SetStatusBarStyle(VisualStyle style) {
  if (BattleStatusBar) BattleStatusBar->SetVisualStyle(style);
}

// Takes the new total, not a change, and stores it unclamped. Listeners are told after the data
// and bar are updated, so they read the new value; without a bound unit they are not told at all.
void BoardUnit::SetHealth(int value) {
  if (!UnitData_) return;
  UnitData_->HealthCurrent = value;
  if (BattleStatusBar) BattleStatusBar->UpdateHealth(UnitData_->HealthCurrent, UnitData_->HealthMax(), true);
  OnUnitHealthUpdated.Invoke(value);
}

void BoardUnit::SetArmor(int value) {
  if (!UnitData_) return;
  UnitData_->ArmorCurrent = value;
  if (BattleStatusBar) BattleStatusBar->UpdateArmor(UnitData_->ArmorCurrent, UnitData_->ArmorMax());
  OnUnitArmorUpdated.Invoke(value);
}

void BoardUnit::SetMana(int value) {
  if (!UnitData_) return;
  UnitData_->ManaCurrent = value;
  if (BattleStatusBar) BattleStatusBar->UpdateMana(UnitData_->ManaCurrent, UnitData_->ManaMax);
  OnUnitManaUpdates.Invoke(value);
}

void BoardUnit::SetLevel(int value) {
  if (!UnitData_) return;
  UnitData_->SetLevel(value);
  if (BattleStatusBar) BattleStatusBar->UpdateLevel(value);
}

// --- transform

void BoardUnit::ScaleUnit(float scale) {
  if (UnitController* c = Controller_.Get()) c->node()->SetLocalScale({scale, scale, scale});
}

void BoardUnit::ScaleUnitBounce(float seconds) {
  // A bounce still running would go on writing the same scale, so it is cancelled before the node
  // is set to zero for the new one.
  engine::Tweens::Cancel(tweenScaleID_);
  node()->SetLocalScale(engine::Vector3::zero());
  tweenScaleID_ = engine::Tweens::Scale(node(), engine::Vector3::one(), seconds).SetEase(engine::Ease::Spring).id();
}

void BoardUnit::SetLayer(LayerType type) {
  if (!node()) return;
  Util::ChangeLayersRecursively(
      node(), type == LayerType::BOARD ? BattleConfig::LAYER_BATTLE_BOARD : BattleConfig::LAYER_BATTLE_BOARD_UI);
}

// Finds the yaw from the root node's forward to the target, which must be in the same space as the
// node's local position. With a rotationHolder the root's forward is unaffected by earlier turns,
// so the angle is absolute and does not build up from call to call.
void BoardUnit::RotateUnit(engine::Vector3 target, bool rotateInstantly, std::function<void()> OnComplete) {
  const engine::Vector3 forward = node()->forward();
  const float angle = engine::Vector3::SignedAngle(forward, target - node()->localPosition(), node()->up());
  RotateUnit(angle, rotateInstantly, std::move(OnComplete));
}

void BoardUnit::RotateUnit(float angle, bool rotateInstantly, std::function<void()> OnComplete) {
  // The old turn is stopped before either path below, or it would keep overwriting the new angle.
  if (isTweenRotating_) {
    engine::Tweens::Cancel(tweenRotateID_);
    isTweenRotating_ = false;
  }
  BattleBoard* board = battleBoard_.Get();
  // A mirrored board is seen from the other side, so the model is turned half a circle: 90 becomes
  // -90, and 180 becomes 0.
  if (board && board->BoardDirection == BattleBoard::BoardMirrorDirection::MIRRORED) angle -= 180;
  engine::Node* holder = rotationHolder ? rotationHolder : node();
  BattleEngine* engine = Engine();
  // Outside playback a turn snaps into place. This path returns without calling OnComplete, which
  // belongs to the tweened turn.
  if (!engine || !engine->PlaybackIsRunning() || rotateInstantly) {
    holder->SetLocalEulerAngles({0, angle, 0});
    return;
  }
  isTweenRotating_ = true;
  engine::Weak<BoardUnit> self(this);
  tweenRotateID_ = engine::Tweens::Rotate(holder, engine::Quaternion::Euler(0, angle, 0), ROTATION_TIME)
                       .SetEase(engine::Ease::InQuad)
                       .OnComplete([self, OnComplete = std::move(OnComplete)] {
                         if (BoardUnit* me = self.Get()) me->isTweenRotating_ = false;
                         if (OnComplete) OnComplete();
                       })
                       .id();
}

void BoardUnit::ResetRotations() {
  if (rotationHolder) rotationHolder->SetLocalRotation(engine::Quaternion::identity());
  ResetContinousRotation();
}

void BoardUnit::ResetContinousRotation() {
  updateRotationContinuously_ = false;
  rotationBoardUnitTarget_ = {};
}

void BoardUnit::ToggleUnitCollider(bool on) {
  if (boxCollider) boxCollider->SetEnabled(on);
}

// Keeps an attacker facing a target that moves. The turn is instant because a tween started every
// frame would be cancelled by the next before getting anywhere.
void BoardUnit::LateUpdate() {
  if (!updateRotationContinuously_ || !InFocus()) return;
  if (BoardUnit* target = rotationBoardUnitTarget_.Get()) RotateUnit(target->LocalPosition(), true);
}

void BoardUnit::PlayAnimation(AnimationState state) {
  if (UnitController* c = Controller_.Get()) c->PlayAnimation(state, UnitData_.get());
}

void BoardUnit::AnimationSetWalkSpeed(float value) {
  if (UnitController* c = Controller_.Get()) c->AnimationSetWalkSpeed(value);
}

void BoardUnit::OnPointerDown() {
  if (BattleBoard* board = battleBoard_.Get()) board->OnUnitPointerDown(this);
  OnClick.Invoke(this);
}

void BoardUnit::DebugResetUnitController() {
  CancelTweens();
  if (!UnitData_) return;
  node()->SetLocalPosition(UnitData_->BoardPosition3D());
  ResetRotations();
  // The row decides the facing: row 2 looks along 0 degrees and row 3 along 180.
  RotateUnit(UnitData_->BoardPosition.y < 3 ? 0.0f : 180.0f, true);
  PlayAnimation(AnimationState::IDLE);
  if (UnitData_->IsDead) {
    UnitData_->IsDead = false;
    PlayAnimation(AnimationState::MOVEMENT);
  }
  if (!BattleStatusBar) OnRequestStatusBar.Invoke(this);
  SetStatusBarStyle(VisualStyle::IDLE);
}

// --- playback

void BoardUnit::OnPlaybackStart() {
  if (!UnitData_ || UnitData_->CurrentPlayState != Unit::Location::BOARD) return;
  // A spell of the last round must not lend its targets to this one.
  spellEffectInfo_.reset();
  if (!UnitData_->TickEvents.empty()) {
    currentTickEventIndex_ = 0;
    if (BattleEngine* engine = Engine())
      clockHandle_ = engine->OnPlaybackTimeUpdate.Add([this](float timer) { ExecuteTickEvents(timer); });
  }
  if (BattleStatusBar) {
    BattleStatusBar->SetDataForNewRound();
    // A unit that starts off the board keeps a clear bar until its MOVE_INSTANT event activates it
    // and switches the bar to the fighting style.
    BattleStatusBar->SetVisualStyle(UnitData_->StartOffBoard ? VisualStyle::CLEAR : VisualStyle::FIGHTING);
  }
}

// Plays all events whose time has come, so one slow frame may handle several: with events at 1.0,
// 1.2 and 2.0 seconds, a timer of 1.5 plays two and leaves the third for a later call. The loop
// stops at the first event still ahead, which relies on the list being in time order.
void BoardUnit::ExecuteTickEvents(float timer) {
  while (true) {
    // Checked on every pass because a handler may release the unit in mid-loop. Resetting the
    // handle ends the clock subscription once the list is used up.
    if (!UnitData_ || UnitData_->TickEvents.empty() ||
        currentTickEventIndex_ >= static_cast<int>(UnitData_->TickEvents.size())) {
      clockHandle_.Reset();
      return;
    }
    currentTickEvent_ = UnitData_->TickEvents[static_cast<std::size_t>(currentTickEventIndex_)];
    if (!currentTickEvent_) {
      ++currentTickEventIndex_;
      continue;
    }
    if (currentTickEvent_->TickTimeInSeconds() > timer) return;
    // Stops the walk cycle only when no move tween is running and no further step follows. Without
    // the look-ahead the legs would halt between two neighbouring tiles.
    if (!engine::Tweens::IsRunning(tweenMoveID_) && !MoveCheck(static_cast<std::size_t>(currentTickEventIndex_)))
      AnimationSetWalkSpeed(0);
    // The list may be swapped by a handler (a release): keep the event alive meanwhile.
    const std::shared_ptr<TickEvent> evt = currentTickEvent_;
    HandleTickEvent(*evt);
    ++currentTickEventIndex_;
  }
}

// Looks from the given event onward for the first one that settles the matter; hits, heals, mana
// and other neutral events are passed over. From HIT, MANA, MOVE the answer is true, from HIT,
// ATTACK, MOVE it is false. The caller must have checked UnitData_.
bool BoardUnit::MoveCheck(std::size_t from) const {
  const TickEventList& events = UnitData_->TickEvents;
  for (std::size_t i = from; i < events.size(); ++i) {
    if (!events[i]) continue;
    switch (events[i]->Type) {
      case EventType::MOVE: return true;
      case EventType::ATTACK:
      case EventType::STUN:
      case EventType::ULTIMATE_CAST:
      case EventType::ULTIMATE_START:
      case EventType::ULTIMATE_FIRE:
      case EventType::DEAD:
      case EventType::ROUND_END: return false;
      default: break;
    }
  }
  return false;
}

// Applies one event. UnitData_ must be set, as ExecuteTickEvents has checked. Events whose payload
// is missing are mostly skipped, while the ultimate ones still animate.
void BoardUnit::HandleTickEvent(const TickEvent& evt) {
  switch (evt.Type) {
    case EventType::MOVE: {
      const MoveEventInfo* move = evt.MoveEvent();
      if (!move) break;
      RotateUnit(move->Destination, !InFocus());
      AnimationSetWalkSpeed(UnitData_->MovementSpeed);
      engine::Tweens::Cancel(tweenMoveID_);
      // MovementSpeed serves as the duration of a step, and the tween takes 0.99 of it: 0.5 gives
      // 0.495. Ending slightly early lets the step finish before an event due at the full time is
      // handled.
      tweenMoveID_ = engine::Tweens::MoveLocal(node(), move->Destination, UnitData_->MovementSpeed * 0.99f).id();
      break;
    }
    case EventType::MOVE_INSTANT:
      if (const MoveEventInfo* move = evt.MoveEvent()) node()->SetLocalPosition(move->Destination);
      if (UnitData_->StartOffBoard) {
        node()->SetActive(true);
        SetStatusBarStyle(VisualStyle::FIGHTING);
      }
      break;
    case EventType::ATTACK:
      if (InFocus()) HandleAttack(evt);
      break;
    case EventType::STUN:
      if (!UnitData_->IsDead) PlayAnimation(AnimationState::STUNNED);
      break;
    case EventType::ULTIMATE_CAST: {
      PlayAnimation(AnimationState::ULTIMATE_CAST);
      const UltimateCastEventInfo* cast = evt.UltimateCastEvent();
      UltimateHook(evt.Type, cast ? cast->SpellInfo : nullptr, evt.TickTime);
      break;
    }
    case EventType::ULTIMATE_START: {
      const UltimateStartEventInfo* start = evt.UltimateStartEvent();
      if (UnitController* c = Controller_.Get()) c->SetUltimateFireAnimationSpeed(start ? start->FiringTime : 0);
      PlayAnimation(AnimationState::ULTIMATE_FIRE);
      UltimateHook(evt.Type, start ? start->SpellInfo : nullptr, evt.TickTime);
      break;
    }
    case EventType::ULTIMATE_FIRE: {
      const UltimateFireEventInfo* fire = evt.UltimateFireEvent();
      UltimateHook(evt.Type, fire ? fire->SpellInfo : nullptr, evt.TickTime);
      break;
    }
    case EventType::DEAD: HandleDeath(); break;
    case EventType::HIT: HandleHit(evt); break;
    case EventType::HEAL:
      // Health is the resulting total sent with the event, so it replaces the current value and is
      // not added to it.
      if (const HealEventInfo* heal = evt.HealEvent()) SetHealth(heal->Health);
      break;
    case EventType::MANA:
      if (const ManaEventInfo* mana = evt.ManaEvent()) SetMana(mana->Amount);
      break;
    case EventType::BOOST:
      if (const BoostEventInfo* boost = evt.BoostEvent()) {
        SetHealth(boost->Health);
        SetArmor(boost->Armor);
      }
      break;
    case EventType::ROUND_START:
      if (UnitController* c = Controller_.Get(); c && c->ultimateEffectController)
        c->ultimateEffectController->OnPassiveStart();
      break;
    case EventType::ROUND_END:
      CancelTweens();
      AnimationSetWalkSpeed(0);
      // The dead are left in their death pose instead of cheering.
      if (!UnitData_->IsDead) PlayAnimation(AnimationState::VICTORY);
      break;
    default: break;  // effect events are played by the effect-event player
  }
}

// Turns to the target, starts the attack animation and sets a timer for the moment the blow or
// shot leaves. AttackSpeed is used as the length of the attack, so a higher value means a slower
// one.
void BoardUnit::HandleAttack(const TickEvent& evt) {
  const AttackEventInfo* attack = evt.AttackEvent();
  if (!attack) return;
  if (UnitController* c = Controller_.Get()) c->SetAttackAnimationSpeed(attack->AttackSpeed);
  engine::Tweens::Cancel(tweenOnAttackFireTimer_);
  BoardUnit* target = BoardUnitOf(battleInfo_, attack->TargetID);
  rotationBoardUnitTarget_ = engine::Weak<BoardUnit>(target);
  if (target) {
    engine::Weak<BoardUnit> self(this);
    RotateUnit(target->LocalPosition(), false, [self] {
      // Tracking begins once the smooth turn is done; starting it sooner would let LateUpdate snap
      // the model round and cancel the turn.
      if (BoardUnit* me = self.Get()) me->updateRotationContinuously_ = true;
    });
  }
  const float apexSeconds = attack->AttackSpeed * UnitData_->AttackAnimationApex;
  // Moves the event time on to the apex, in milliseconds: an event at 2000 with AttackSpeed 1.5
  // and an apex of 0.5 gives 0.75 seconds and a fire time of 2750.
  const int fireTime = evt.TickTime + static_cast<int>(apexSeconds * 1000.0f);
  if (BankContainer* banks = AudioManager::SoundBanks())
    banks->GetAttackSoundFromUnit(UnitData_->Type).PlayWithDelay(banks->GetUnitAudioInfo(UnitData_->Type).attackDelay);
  // The timer outlives this call, so it takes its own copy of the attack and a weak handle to the
  // target, which may be gone by then.
  const AttackEventInfo attackCopy = *attack;
  engine::Weak<BoardUnit> targetHandle(target);
  tweenOnAttackFireTimer_ = engine::Tweens::DelayedCall(this, apexSeconds, [this, attackCopy, targetHandle, fireTime] {
                              if (InFocus() && attackCopy.IsRanged)
                                FireProjectile(attackCopy, targetHandle.Get(), fireTime);
                              ResetContinousRotation();
                            }).id();
  PlayAnimation(AnimationState::ATTACK);
}

// Wraps a plain ranged attack as a spell with a single target, so the unit's effect controller can
// show it. The target may be null by now; its id and the fire time are passed on regardless.
void BoardUnit::FireProjectile(const AttackEventInfo& attack, BoardUnit* target, int fireTime) {
  UnitController* c = Controller_.Get();
  if (!c || !c->ultimateEffectController) return;
  auto info = std::make_shared<SpellEffectInfo>();
  info->CasterBoardUnit = this;
  // Seconds of flight per tile, as the server sends it.
  info->ProjectileTimeInSeconds = attack.ProjectileSpeed;
  auto t = std::make_shared<SpellEffectInfo::Target>(attack.TargetID, fireTime);
  t->BoardUnit = target;
  info->Targets.push_back(std::move(t));
  c->ultimateEffectController->SetBattleBoard(battleBoard_.Get());
  c->ultimateEffectController->OnProjectileFire(info);
}

void BoardUnit::HandleDeath() {
  // Set first because STUN and ROUND_END test it before playing an animation that would replace
  // the death pose.
  UnitData_->IsDead = true;
  PlayAnimation(AnimationState::DEATH);
  SetStatusBarStyle(VisualStyle::DEAD);
  // This also cancels the attack timer, so a unit that dies before its apex does not fire.
  CancelTweens();
  ResetContinousRotation();
  ToggleUnitCollider(false);
  AnimationSetWalkSpeed(0);
  if (UnitController* c = Controller_.Get(); c && c->ultimateEffectController)
    c->ultimateEffectController->OnUnitDeath();
  // The general effects played on this unit this round stop with it.
  if (battleInfo_ && battleInfo_->CurrentEffectControllers) {
    auto it = battleInfo_->CurrentEffectControllers->find(UnitData_->BattleID);
    if (it != battleInfo_->CurrentEffectControllers->end()) {
      // Iterates over a copy, since OnUnitDeath may lead to changes in the shared list. Entries
      // whose play has already ended fail to lock and are skipped.
      const auto plays = it->second;
      for (const auto& weak : plays)
        if (auto play = weak.lock()) play->OnUnitDeath();
    }
  }
}

// Health and armour are applied even if the attacker cannot be found. The sound needs focus, but
// the damage report does not, so damage by the player's own units is still counted on a board that
// is not shown.
void BoardUnit::HandleHit(const TickEvent& evt) {
  const HitEventInfo* hit = evt.HitEvent();
  if (!hit) return;
  SetHealth(hit->Health);
  SetArmor(hit->Armor);
  BoardUnit* attackerUnit = BoardUnitOf(battleInfo_, hit->AttackerID);
  std::shared_ptr<Unit> attacker = attackerUnit ? attackerUnit->UnitData() : nullptr;
  if (!attacker) return;
  if (InFocus()) {
    if (BankContainer* banks = AudioManager::SoundBanks()) banks->GetHitSoundFromUnit(UnitData_->Type).Play();
  }
  if (battleInfo_ && attacker->PlayerOwnerID == battleInfo_->PlayerSelfID()) {
    if (BattleEngine* engine = Engine())
      engine->OnAction_PlayerSelfOwnedUnitCausedDamage.Invoke(BattleLogData{attacker, hit->DamageType, hit->Damage});
  }
}

// Hands the three phases of an ultimate to the unit's effect controller with one shared spell
// info, so cast, start and fire work on the same targets.
void BoardUnit::UltimateHook(EventType type, const std::shared_ptr<SpellEffectInfo>& eventSpell, int tickTime) {
  // An event that came without its spell has nothing to hand to the hooks.
  if (!eventSpell) return;
  const int spellId = eventSpell->SpellID;
  // Looks the spell up only when the id changes or nothing is held. With spell 7 cast at 1000 and
  // started at 1500, the second call reuses the first info and TickTime stays 1000. A failed
  // lookup leaves null, so the next phase tries again.
  if (!spellEffectInfo_ || spellEffectInfo_->SpellID != spellId) {
    spellEffectInfo_ = battleInfo_ ? battleInfo_->GetSpellEffectInfoWithTargets(this, spellId) : nullptr;
    if (spellEffectInfo_) spellEffectInfo_->TickTime = tickTime;
  }
  UnitController* c = Controller_.Get();
  if (!c || !c->ultimateEffectController || !spellEffectInfo_) return;
  IUnitEffectController* effects = c->ultimateEffectController;
  effects->SetBattleBoard(battleBoard_.Get());
  switch (type) {
    case EventType::ULTIMATE_CAST: effects->OnUltimateCasting(spellEffectInfo_); break;
    case EventType::ULTIMATE_START: effects->OnUltimateStart(spellEffectInfo_); break;
    case EventType::ULTIMATE_FIRE: effects->OnUltimateFire(spellEffectInfo_); break;
    default: break;
  }
}

}  // namespace Skarnvald
