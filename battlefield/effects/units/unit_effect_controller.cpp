/*
 * Plays a unit's effects from its catalogue entry: the shot of a ranged attack and the steps of
 * its ultimate, with a few timelines branching off into code of their own. A hook goes through
 * RunHook to BeginStep, which decides whether and when; RequestStep asks for the instances, and
 * StepArrived places, plays and remembers them and may begin the next step. Instances come through
 * callbacks that may run late, so these hold weak references and give the instance back when its
 * controller or target is gone. Death and stop work from the instances remembered per step index,
 * and from the timers and flags that hold back what has not played yet.
 */
#include "battlefield/effects/units/unit_effect_controller.h"

#include <algorithm>

#include "app/media/audio_manager.h"
#include "app/media/bank_container.h"
#include "battlefield/battle_board.h"
#include "battlefield/battlefield_cast.h"
#include "battlefield/board_unit.h"
#include "battlefield/effects/behaviours/move_forward_forever.h"
#include "battlefield/effects/vfx_particle_system.h"
#include "engine/content/component_registry.h"
#include "engine/core/log.h"
#include "engine/scene3d/particle_system.h"
#include "game/model/spell_effect_info.h"

namespace Skarnvald {

using Catalogue = UnitEffectCatalogue;

// Returns the field itself by reference, so a caller can set it as well as read it.
engine::Weak<engine::Node>& UnitEffectController::SpawnNode(Catalogue::SpawnNode which) {
  switch (which) {
    case Catalogue::SpawnNode::ARROW_SPAWN_OBJ: return arrowSpawnObj;
    case Catalogue::SpawnNode::GUN_FIRE_SPOT: return gunFireSpot;
    case Catalogue::SpawnNode::MODEL_TRANSFORM: return modelTransform;
    case Catalogue::SpawnNode::VFX_HOLDER: return vfxHolder;
    case Catalogue::SpawnNode::JETPACK_TRANSFORM: return jetpackTransform;
    case Catalogue::SpawnNode::POINT_TO_SPAWN_TRANSFORM: return pointToSpawnTransform;
    case Catalogue::SpawnNode::BOOK_TRANSFORM: return bookTransform;
    case Catalogue::SpawnNode::FIRE_POINT: return firePoint;
    case Catalogue::SpawnNode::PROJECTILE_SPAWN_OBJ_ULT: return projectileSpawnObjUlt;
    // SELF has no field behind it; NodeOf answers it with the controller's own node before coming
    // here.
    case Catalogue::SpawnNode::SELF:
    case Catalogue::SpawnNode::PROJECTILE_SPAWN_OBJ: break;
  }
  return projectileSpawnObj;
}

// Null when the template set no such node or the node is gone, so callers check before use.
engine::Node* UnitEffectController::NodeOf(Catalogue::SpawnNode which) {
  return which == Catalogue::SpawnNode::SELF ? node() : SpawnNode(which).Get();
}

std::vector<UnitEffectController::EffectType> UnitEffectController::EffectTypesToLoad() const {
  const Catalogue::ControllerClass* kind = Class();
  if (!kind) return {};
  return {kind->effectTypesToLoad.begin(), kind->effectTypesToLoad.end()};
}

// Shows nothing, without an error, when the class has no shot, the spawn node is missing or there
// is no first target. The flash and the projectile are two separate requests, and each reads the
// spawn node when its instance arrives, so a model that moved in between still fires from where it
// is now.
void UnitEffectController::OnProjectileFire(const std::shared_ptr<SpellEffectInfo>& info) {
  const Catalogue::ControllerClass* kind = Class();
  if (!kind || !kind->shot || !node() || !info) return;
  const Catalogue::Shot shot = *kind->shot;
  const engine::Weak<engine::Node> spawn = SpawnNode(shot.spawn);
  if (!spawn.Get()) return;
  if (info->Targets.empty() || !info->Targets.front()) return;
  // Board units are pooled for the scene, but the instance may arrive after it closed.
  const engine::Weak<BoardUnit> target(AsBoardUnit(info->Targets.front()->BoardUnit));
  // Copied out of the info so that the callbacks need not keep it alive.
  const float timePerTile = info->ProjectileTimeInSeconds;
  engine::Weak<UnitEffectController> self(this);

  if (shot.muzzleFlash != EffectType::NONE) {
    InstantiateEffect(shot.muzzleFlash, [self, spawn](VFX* flash) {
      UnitEffectController* me = self.Get();
      engine::Node* at = spawn.Get();
      if (!me || !at) {
        // Nothing else here refers to the instance yet, so it has to be given back before leaving.
        flash->ReturnToPool();
        return;
      }
      me->vfxGunFire_ = VfxRef(flash);
      flash->node()->SetPosition(at->position());
      flash->node()->SetRotation(at->rotation());
      flash->Play();
    });
  }

  InstantiateEffect(shot.projectile, [self, spawn, shot, target, timePerTile](VFX* projectile) {
    UnitEffectController* me = self.Get();
    engine::Node* at = spawn.Get();
    if (!me || !at) {
      // A model released, or its spawn node gone, while the pool made the instance.
      projectile->ReturnToPool();
      return;
    }
    me->vfxProjectile_ = VfxRef(projectile);
    projectile->node()->SetPosition(at->position());
    if (shot.facesUnit) projectile->node()->SetRotation(me->node()->rotation());
    projectile->Play();
    // Without its target the shot stays where it was fired and ends by its own clean-up.
    BoardUnit* victim = target.Get();
    if (!victim || !victim->node()) return;
    // The arrival acts on this shot, whatever the controller remembers by then.
    const VfxRef arrived(projectile);
    // The reference is looked up again on landing, because the shot may have ended on its own
    // during the flight.
    projectile->MoveTowards(victim, timePerTile, [arrived, arrival = shot.arrival] {
      if (VFX* v = arrived.Get()) Arrive(v, arrival);
    });
  });
}

void UnitEffectController::Arrive(VFX* shot, Catalogue::Arrival arrival) {
  switch (arrival) {
    case Catalogue::Arrival::STOP_AND_CLEAR: shot->StopAndClear(); return;
    case Catalogue::Arrival::STOP_THEN_RELEASE:
      shot->Stop();
      // A particle effect releases itself through its own CleanUp; any other kind of effect goes
      // straight back to the pool.
      if (auto* particles = dynamic_cast<VFX_ParticleSystem*>(shot)) {
        particles->CleanUp(true);
      } else {
        shot->ReturnToPool();
      }
      return;
    case Catalogue::Arrival::IMPACT_BURST: {
      auto* particles = dynamic_cast<VFX_ParticleSystem*>(shot);
      // An effect without particle systems has no burst to show and is left to its own clean-up.
      if (!particles) return;
      if (engine::ParticleSystem* main = particles->mainParticleSystem)
        main->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
      if (engine::ParticleSystem* end = particles->endParticleSystem) {
        // The end system's node may be inactive during the flight, so it is switched on before
        // Play.
        if (end->node()) end->node()->SetActive(true);
        end->Play();
      }
      return;
    }
  }
}

// --- the steps of the ultimate

const UnitEffectCatalogue::Ultimate* UnitEffectController::UltimateOf() const {
  // Null means an unknown class. A known class without an ultimate gives an empty one, whose step
  // loops simply run zero times.
  const Catalogue::ControllerClass* kind = Class();
  return kind ? &kind->ultimate : nullptr;
}

// Grows on demand: asking for index 3 while nothing is remembered makes four slots, the first
// three empty. Growing can move the slots, so do not keep the returned reference across a call
// that may ask for a higher index.
std::vector<VfxRef>& UnitEffectController::Slot(std::size_t index) {
  if (remembered_.size() <= index) remembered_.resize(index + 1);
  return remembered_[index];
}

void UnitEffectController::OnPassiveStart() {
  EffectController::OnPassiveStart();
  const Catalogue::Ultimate* u = UltimateOf();
  if (!u || u->timeline != Catalogue::Timeline::AURA) return;
  // The aura belongs to the model and is not a pooled instance, so it is played in place and
  // nothing is requested or remembered.
  if (engine::ParticleSystem* aura = vfxSanguirAura.Get()) aura->Play(true);
}

void UnitEffectController::OnUltimateStart(const std::shared_ptr<SpellEffectInfo>& info) {
  const Catalogue::Ultimate* u = UltimateOf();
  if (!u || !info) return;
  // This timeline takes over the whole start hook, so its start steps are not run from the table.
  // The laser does the same with the fire hook below.
  if (u->timeline == Catalogue::Timeline::CHAIN_LIGHTNING) {
    CallChainLightning(info);
    return;
  }
  RunHook(Catalogue::Hook::ULTIMATE_START, info);
}

void UnitEffectController::OnUltimateFire(const std::shared_ptr<SpellEffectInfo>& info) {
  const Catalogue::Ultimate* u = UltimateOf();
  if (!u || !info) return;
  if (u->timeline == Catalogue::Timeline::ROOT_BIND_LASER) {
    BindLaser(info);
    return;
  }
  RunHook(Catalogue::Hook::ULTIMATE_FIRE, info);
}

// Callers have already checked that the class is known. Steps marked `afterPrevious` are skipped,
// since the arrival of the step before them begins them: with step 0 on this hook and step 1
// chained to it, the hook begins 0 and StepArrived begins 1.
void UnitEffectController::RunHook(Catalogue::Hook hook, const std::shared_ptr<SpellEffectInfo>& info) {
  const Catalogue::Ultimate* u = UltimateOf();
  if (u->spawnFlag && !shouldSpawnEffects) return;
  for (std::size_t i = 0; i < u->steps.size(); ++i)
    if (u->steps[i].hook == hook && !u->steps[i].afterPrevious) BeginStep(i, info, nullptr);
}

void UnitEffectController::BeginStep(std::size_t index, const std::shared_ptr<SpellEffectInfo>& info, VFX* previous) {
  const Step& step = UltimateOf()->steps[index];
  // Both target checks come before the list is cleared, so a cast that shows nothing leaves the
  // last list remembered and death can still stop it.
  if (step.needsTargets && (info->Targets.empty() || !info->Targets.front())) return;
  if (step.place == Catalogue::Place::AT_BOARD_TARGETS && info->BoardTargets.empty()) return;
  // A new list: the instances of the last one run on by themselves.
  if (step.list) Slot(index).clear();
  // A new cast lifts the hold an earlier death left. Doing this on arrival instead would wipe out
  // a death that happened while the instance was on its way.
  if (step.closingBurst) dontPlayVfx_ = false;
  float delay = 0;
  switch (step.delay) {
    case Catalogue::Delay::NONE: RequestStep(index, info); return;
    case Catalogue::Delay::SECONDS: delay = step.seconds; break;
    case Catalogue::Delay::DELAY_TIME: delay = delayTime; break;
    case Catalogue::Delay::PREVIOUS_DURATION: {
      auto* particles = dynamic_cast<VFX_ParticleSystem*>(previous);
      // Counted from the arrival of the previous instance: if its main system lasts 1.5 seconds,
      // this step is requested 1.5 seconds later. Without a main system the delay is 0.
      delay = particles && particles->mainParticleSystem ? particles->mainParticleSystem->duration : 0;
      break;
    }
  }
  // Finished timers are dropped before a new one is added, so the list does not grow with every
  // cast.
  std::erase_if(timers_, [](engine::TweenId id) { return !engine::Tweens::IsRunning(id); });
  engine::Weak<UnitEffectController> self(this);
  timers_.push_back(engine::Tweens::DelayedCall(this, delay, [self, index, info] {
                      if (UnitEffectController* me = self.Get()) me->RequestStep(index, info);
                    }).id());
}

void UnitEffectController::RequestStep(std::size_t index, const std::shared_ptr<SpellEffectInfo>& info) {
  const Catalogue::Ultimate* u = UltimateOf();
  // A timer that outlived a death shows nothing.
  if (u->spawnFlag && !shouldSpawnEffects) return;
  const Step& step = u->steps[index];
  engine::Weak<UnitEffectController> self(this);
  // The outer lambda is used up within this call and may capture by reference; the inner one may
  // run later, so it holds copies and weak references.
  auto request = [this, &step, &self, index, &info](engine::Node* target, engine::Vector3 boardPosition) {
    const engine::Weak<engine::Node> on(target);
    // An empty `on` can mean that no target was wanted or that the target is gone. This flag tells
    // the two apart, and the second case returns the instance to the pool.
    const bool perTarget = target != nullptr;
    InstantiateEffect(step.type, [self, index, info, on, perTarget, boardPosition](VFX* vfx) {
      UnitEffectController* me = self.Get();
      if (!me || (perTarget && !on.Get())) {
        vfx->ReturnToPool();
        return;
      }
      me->StepArrived(index, info, vfx, on.Get(), boardPosition);
    });
  };
  switch (step.place) {
    case Catalogue::Place::ON_TARGET:
    case Catalogue::Place::AT_TARGET:
      for (const auto& target : info->Targets) {
        BoardUnit* unit = target ? AsBoardUnit(target->BoardUnit) : nullptr;
        // Targets without a board unit or node are passed over: three targets, one of them without
        // a unit, give two requests.
        if (unit && unit->node()) request(unit->node(), {});
      }
      return;
    case Catalogue::Place::AT_BOARD_TARGETS:
      for (const engine::Vector3& p : info->BoardTargets) request(nullptr, p);
      return;
    case Catalogue::Place::AT_BOARD_TARGET: request(nullptr, info->BoardTarget); return;
    // Node placings pass nothing along, because StepArrived looks the node up when the instance is
    // there.
    default: request(nullptr, {}); return;
  }
}

void UnitEffectController::StepArrived(std::size_t index, const std::shared_ptr<SpellEffectInfo>& info, VFX* vfx,
                                       engine::Node* target, engine::Vector3 boardPosition) {
  const Catalogue::Ultimate* u = UltimateOf();
  const Step& step = u->steps[index];
  if (step.closingBurst && dontPlayVfx_) {
    // The unit died while it was on its way.
    vfx->ReturnToPool();
    return;
  }
  // Runs before this step's own slot changes, so a step that names its own index stops its last
  // instance and not the new one.
  if (step.stopsOnArrival >= 0)
    for (const VfxRef& earlier : Slot(static_cast<std::size_t>(step.stopsOnArrival)))
      if (VFX* v = earlier.Get()) v->Stop();
  std::vector<VfxRef>& slot = Slot(index);
  // The replaced instance is forgotten, not stopped. Each arrival of a per-target step replaces
  // the one before, so such a step needs `list` if death is to reach all its instances.
  if (!step.list) slot.clear();
  slot.emplace_back(vfx);

  engine::Node* n = vfx->node();
  // If the node is missing, the instance is not moved but still plays.
  engine::Node* at = NodeOf(step.node);
  switch (step.place) {
    case Catalogue::Place::ON_NODE:
      if (at) vfx->SetParent(at);
      break;
    case Catalogue::Place::AT_NODE:
      if (at) n->SetPosition(at->position() + engine::Vector3{0, step.offsetY, 0});
      break;
    case Catalogue::Place::AT_NODE_TURNED:
      if (at) {
        n->SetPosition(at->position());
        n->SetRotation(at->rotation());
      }
      break;
    case Catalogue::Place::AT_BOARD_TARGET:
    case Catalogue::Place::AT_BOARD_TARGETS: n->SetLocalPosition(boardPosition); break;
    case Catalogue::Place::ON_TARGET:
      // The parent is set first, because the zero position is meant relative to the target and not
      // to the old parent.
      vfx->SetParent(target);
      n->SetLocalPosition({0, 0, 0});
      break;
    case Catalogue::Place::AT_TARGET: n->SetPosition(target->position()); break;
  }
  auto* particles = dynamic_cast<VFX_ParticleSystem*>(vfx);
  if (step.scaled && particles) {
    const BoardUnit* caster = AsBoardUnit(info->CasterBoardUnit);
    const std::shared_ptr<Unit> data = caster ? caster->UnitData() : nullptr;
    // A scale of zero or less is ignored and the effect keeps its size.
    if (data && data->ModelScale > 0) particles->SetSizeScale(data->ModelScale);
  }
  // Instances are reused, so the mover may still be where the last play left it.
  if (step.resetsMover && particles && particles->mainParticleSystem && particles->mainParticleSystem->node())
    if (auto* mover = particles->mainParticleSystem->node()->GetComponent<MoveForwardForever>())
      mover->ResetToPlayAgain();
  vfx->Play();
  // Tied to step 0 so that later steps do not repeat the sound.
  if (u->attackSoundOf && index == 0)
    if (BankContainer* banks = AudioManager::SoundBanks()) banks->GetAttackSoundFromUnit(*u->attackSoundOf).Play();

  if (step.flies && !info->Targets.empty() && info->Targets.front()) {
    BoardUnit* victim = AsBoardUnit(info->Targets.front()->BoardUnit);
    if (victim && victim->node()) {
      // Stays empty when the step names no arrival; the landing then triggers nothing from here.
      std::function<void()> onArrival;
      if (step.arrival) {
        const VfxRef arrived(vfx);
        onArrival = [arrived, arrival = *step.arrival] {
          if (VFX* v = arrived.Get()) Arrive(v, arrival);
        };
      }
      vfx->MoveTowards(victim, info->ProjectileTimeInSeconds, std::move(onArrival));
    }
  }
  // From here on ThrowBounty drives the timeline, so the chained step below is not begun.
  if (u->timeline == Catalogue::Timeline::BOUNTY_THROW && index == 0) {
    ThrowBounty(info);
    return;
  }
  // The instance is handed on so that the next step can read its duration. This happens once per
  // arrival, so a per-target step begins its follower once for each instance.
  if (index + 1 < u->steps.size() && u->steps[index + 1].afterPrevious) BeginStep(index + 1, info, vfx);
}

void UnitEffectController::EndSteps(std::span<const std::uint8_t> order) {
  for (std::uint8_t index : order) {
    // Slots exist up to the highest index used so far; a step beyond them has nothing to stop.
    if (index >= remembered_.size()) continue;
    const Step& step = UltimateOf()->steps[index];
    // Remembered once is enough to drop a play still on its way.
    if (step.closingBurst && !remembered_[index].empty()) dontPlayVfx_ = true;
    for (const VfxRef& ref : remembered_[index]) {
      VFX* v = ref.Get();
      if (!v) continue;
      v->Stop();
      auto* particles = dynamic_cast<VFX_ParticleSystem*>(v);
      if (step.closingBurst && particles && particles->endParticleSystem) {
        if (particles->endParticleSystem->node()) particles->endParticleSystem->node()->SetActive(true);
        particles->endParticleSystem->Play();
      }
    }
  }
}

// Covers the step timers. The chain lightning keeps its own list, which OnUnitDeath cancels
// separately and PendingTimers counts as well.
void UnitEffectController::CancelTimers() {
  for (engine::TweenId id : timers_) engine::Tweens::Cancel(id);
  timers_.clear();
}

std::size_t UnitEffectController::PendingTimers() const {
  std::size_t n = 0;
  for (const auto* ids : {&timers_, &timerIds_})
    for (engine::TweenId id : *ids) n += engine::Tweens::IsRunning(id) ? 1 : 0;
  return n;
}

void UnitEffectController::OnUnitDeath() {
  const Catalogue::Ultimate* u = UltimateOf();
  if (!u) return;
  switch (u->timeline) {
    case Catalogue::Timeline::AURA:
      if (engine::ParticleSystem* aura = vfxSanguirAura.Get())
        aura->Stop(true, engine::ParticleSystemStopBehavior::StopEmitting);
      break;
    case Catalogue::Timeline::ROOT_BIND_LASER:
      // The laser is switched off along with the vine, so nothing happens here when no vine is
      // remembered.
      if (VFX* vine = vfxSnarlvine_.Get()) {
        vine->Stop();
        SwitchLaserOff();
      }
      break;
    case Catalogue::Timeline::CHAIN_LIGHTNING:
      // The list stays: a later death cancels nothing new.
      for (engine::TweenId id : timerIds_) engine::Tweens::Cancel(id);
      if (VFX* maelstrom = vfxMaelstrom_.Get()) maelstrom->Stop();
      break;
    default: break;
  }
  CancelTimers();
  if (u->spawnFlag) shouldSpawnEffects = false;
  EndSteps(u->stopOnDeath);
}

void UnitEffectController::OnStop() {
  const Catalogue::Ultimate* u = UltimateOf();
  if (!u) return;
  // Equal orders, two empty ones included, make stop the same as death, with the timeline's own
  // ending. The comparison is by position: {0, 2} against {2, 0} counts as different, and then
  // just the timers, the flag and the listed steps are ended.
  if (u->stopOnDeath.size() == u->stopOnStop.size() &&
      std::equal(u->stopOnDeath.begin(), u->stopOnDeath.end(), u->stopOnStop.begin())) {
    OnUnitDeath();
    return;
  }
  CancelTimers();
  if (u->spawnFlag) shouldSpawnEffects = false;
  EndSteps(u->stopOnStop);
}

VFX* UnitEffectController::Remembered(std::string_view field) const {
  const std::vector<VFX*> all = RememberedAll(field);
  return all.empty() ? nullptr : all.back();
}

// Several steps may share a field name. Results follow step order and skip instances that are
// gone, so Remembered returns the last entry of the highest matching step, which need not be the
// newest arrival.
std::vector<VFX*> UnitEffectController::RememberedAll(std::string_view field) const {
  std::vector<VFX*> out;
  auto add = [&out](const VfxRef& ref) {
    if (VFX* v = ref.Get()) out.push_back(v);
  };
  if (field == "vfxSnarlvine") add(vfxSnarlvine_);
  if (field == "vfxMaelstrom") add(vfxMaelstrom_);
  if (field == "vfxSpawnedHead") add(vfxSpawnedHead_);
  const Catalogue::Ultimate* u = UltimateOf();
  if (!u) return out;
  for (std::size_t i = 0; i < u->steps.size() && i < remembered_.size(); ++i)
    if (u->steps[i].field == field)
      for (const VfxRef& ref : remembered_[i]) add(ref);
  return out;
}

void UnitEffectController::OnDisable() {
  // A hidden unit throws nothing late.
  CancelTimers();
}

void UnitEffectController::Awake() {
  EffectController::Awake();
  // An empty name is accepted without a message; a name that leads to no class is logged, and the
  // unit goes on without effects.
  if (!controllerClass.empty() && !Class())
    engine::Log::Error("Unit effect controller class '" + controllerClass +
                       "' is not in the catalogue; the unit shows no effects of its own.");
}

// Node references set by the template are remapped to the copy's own nodes, and what the source
// gathered while playing is dropped. If it were kept, the copy's death would stop the source's
// effects and cancel its timers. A new field of either sort needs its line here.
void UnitEffectController::OnCloned(const engine::CloneMap& map) {
  projectileSpawnObj = map.Remap(projectileSpawnObj);
  arrowSpawnObj = map.Remap(arrowSpawnObj);
  gunFireSpot = map.Remap(gunFireSpot);
  modelTransform = map.Remap(modelTransform);
  vfxHolder = map.Remap(vfxHolder);
  jetpackTransform = map.Remap(jetpackTransform);
  pointToSpawnTransform = map.Remap(pointToSpawnTransform);
  bookTransform = map.Remap(bookTransform);
  firePoint = map.Remap(firePoint);
  projectileSpawnObjUlt = map.Remap(projectileSpawnObjUlt);
  vfxSanguirAura = map.Remap(vfxSanguirAura);
  vfxProjectile_ = {};
  vfxGunFire_ = {};
  remembered_.clear();
  timers_.clear();
  vfxSpawnedHead_ = {};
  vfxSnarlvine_ = {};
  unitsAdded_.clear();
  targetUnitStart_ = {};
  targetUnitEnd_ = {};
  laser_ = {};
  hitStart_ = {};
  hitEnd_ = {};
  showLazer_ = false;
  vfxMaelstrom_ = {};
  timerIds_.clear();
}

// These names are the keys that templates use, so renaming one breaks the content that sets it.
// Remembered instances and timers are left out because they exist only while playing.
void UnitEffectController::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<UnitEffectController>("UnitEffectController")
      .Field("controllerClass", &UnitEffectController::controllerClass)
      .Field("instantiateVFXWhenOffScreen", &UnitEffectController::instantiateVFXWhenOffScreen)
      .Field("projectileSpawnObj", &UnitEffectController::projectileSpawnObj)
      .Field("arrowSpawnObj", &UnitEffectController::arrowSpawnObj)
      .Field("gunFireSpot", &UnitEffectController::gunFireSpot)
      .Field("modelTransform", &UnitEffectController::modelTransform)
      .Field("vfxHolder", &UnitEffectController::vfxHolder)
      .Field("jetpackTransform", &UnitEffectController::jetpackTransform)
      .Field("pointToSpawnTransform", &UnitEffectController::pointToSpawnTransform)
      .Field("bookTransform", &UnitEffectController::bookTransform)
      .Field("firePoint", &UnitEffectController::firePoint)
      .Field("projectileSpawnObjUlt", &UnitEffectController::projectileSpawnObjUlt)
      .Field("vfxSanguirAura", &UnitEffectController::vfxSanguirAura)
      .Field("delayTime", &UnitEffectController::delayTime)
      .Field("MainTextureLength", &UnitEffectController::MainTextureLength)
      .Field("NoiseTextureLength", &UnitEffectController::NoiseTextureLength);
}

}  // namespace Skarnvald
