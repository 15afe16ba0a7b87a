#include "battlefield/effects/units/unit_effect_controller.h"

#include "battlefield/battle_board.h"
#include "battlefield/battlefield_cast.h"
#include "battlefield/board_unit.h"
#include "battlefield/effects/vfx_particle_system.h"
#include "engine/content/component_registry.h"
#include "engine/core/log.h"
#include "engine/scene3d/particle_system.h"
#include "game/model/spell_effect_info.h"

namespace Skarnvald {

using Catalogue = UnitEffectCatalogue;

engine::Weak<engine::Node>& UnitEffectController::SpawnNode(Catalogue::SpawnNode which) {
  switch (which) {
    case Catalogue::SpawnNode::ARROW_SPAWN_OBJ: return arrowSpawnObj;
    case Catalogue::SpawnNode::GUN_FIRE_SPOT: return gunFireSpot;
    case Catalogue::SpawnNode::PROJECTILE_SPAWN_OBJ: break;
  }
  return projectileSpawnObj;
}

std::vector<UnitEffectController::EffectType> UnitEffectController::EffectTypesToLoad() const {
  const Catalogue::ControllerClass* kind = Class();
  if (!kind) return {};
  return {kind->effectTypesToLoad.begin(), kind->effectTypesToLoad.end()};
}

void UnitEffectController::OnProjectileFire(const std::shared_ptr<SpellEffectInfo>& info) {
  const Catalogue::ControllerClass* kind = Class();
  if (!kind || !kind->shot || !node() || !info) return;
  const Catalogue::Shot shot = *kind->shot;
  const engine::Weak<engine::Node> spawn = SpawnNode(shot.spawn);
  if (!spawn.Get()) return;
  if (info->Targets.empty() || !info->Targets.front()) return;
  // Board units are pooled for the scene, but the instance may arrive after it closed.
  const engine::Weak<BoardUnit> target(AsBoardUnit(info->Targets.front()->BoardUnit));
  const float timePerTile = info->ProjectileTimeInSeconds;
  engine::Weak<UnitEffectController> self(this);

  if (shot.muzzleFlash != EffectType::NONE) {
    InstantiateEffect(shot.muzzleFlash, [self, spawn](VFX* flash) {
      UnitEffectController* me = self.Get();
      engine::Node* at = spawn.Get();
      if (!me || !at) {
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
      if (auto* particles = dynamic_cast<VFX_ParticleSystem*>(shot)) {
        particles->CleanUp(true);
      } else {
        shot->ReturnToPool();
      }
      return;
    case Catalogue::Arrival::IMPACT_BURST: {
      auto* particles = dynamic_cast<VFX_ParticleSystem*>(shot);
      if (!particles) return;
      if (engine::ParticleSystem* main = particles->mainParticleSystem)
        main->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
      if (engine::ParticleSystem* end = particles->endParticleSystem) {
        if (end->node()) end->node()->SetActive(true);
        end->Play();
      }
      return;
    }
  }
}

void UnitEffectController::Awake() {
  EffectController::Awake();
  if (!controllerClass.empty() && !Class())
    engine::Log::Error("Unit effect controller class '" + controllerClass +
                       "' is not in the catalogue; the unit shows no effects of its own.");
}

void UnitEffectController::OnCloned(const engine::CloneMap& map) {
  projectileSpawnObj = map.Remap(projectileSpawnObj);
  arrowSpawnObj = map.Remap(arrowSpawnObj);
  gunFireSpot = map.Remap(gunFireSpot);
  vfxProjectile_ = {};
  vfxGunFire_ = {};
}

void UnitEffectController::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<UnitEffectController>("UnitEffectController")
      .Field("controllerClass", &UnitEffectController::controllerClass)
      .Field("instantiateVFXWhenOffScreen", &UnitEffectController::instantiateVFXWhenOffScreen)
      .Field("projectileSpawnObj", &UnitEffectController::projectileSpawnObj)
      .Field("arrowSpawnObj", &UnitEffectController::arrowSpawnObj)
      .Field("gunFireSpot", &UnitEffectController::gunFireSpot);
}

}  // namespace Skarnvald
