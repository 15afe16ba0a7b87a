#pragma once
// The effect controller of a unit model, configured by its class in the unit effect
// catalogue: declares the class's effect types and, for the ranged kinds, plays the shot of
// a ranged attack. The shot is placed at the class's spawn node under the board's effect
// holder (it does not follow the unit), flies at one tile per projectile time toward the
// point its target stood at on launch and ends as the class says when it arrives; a shot
// in flight belongs to the effect pool and its flight, not to this controller.
// The ultimate and passive hooks play the class's steps (placed, sized, chained and timed
// as the catalogue says) and, for the few classes with a timeline of their own, the aura,
// the bounty throw, the root-bind laser or the chain lightning. An instance is reached
// only through a VfxRef: once it is back in the pool nothing here touches it again.
//
// Lives with its unit model. Main loop only.
#include <memory>
#include <string>
#include <vector>

#include "battlefield/effects/chain_lightning_targets.h"
#include "battlefield/effects/effect_controller.h"
#include "battlefield/effects/units/unit_effect_catalogue.h"
#include "battlefield/effects/vfx.h"
#include "engine/core/node.h"
#include "engine/core/tween.h"
#include "game/model/spell_effect_info.h"

namespace engine {
class LineRenderer;
class ParticleSystem;
}  // namespace engine

namespace Skarnvald {

class BoardUnit;

class UnitEffectController : public engine::Cloneable<UnitEffectController, EffectController> {
 public:
  // --- settings of the template
  // A class name of the catalogue; an unknown one shows nothing.
  std::string controllerClass;
  engine::Weak<engine::Node> projectileSpawnObj;
  engine::Weak<engine::Node> arrowSpawnObj;
  engine::Weak<engine::Node> gunFireSpot;
  engine::Weak<engine::Node> modelTransform;
  engine::Weak<engine::Node> vfxHolder;
  engine::Weak<engine::Node> jetpackTransform;
  engine::Weak<engine::Node> pointToSpawnTransform;
  engine::Weak<engine::Node> bookTransform;
  engine::Weak<engine::Node> firePoint;
  engine::Weak<engine::Node> projectileSpawnObjUlt;
  // The aura that is part of the model (not pooled).
  engine::Weak<engine::ParticleSystem> vfxSanguirAura;
  // Seconds from the charge's arrival to the thrown tempest.
  float delayTime = 0.2f;
  // Texture tiling of the laser per unit of its length.
  float MainTextureLength = 1;
  float NoiseTextureLength = 1;
  engine::Vector4 Length{1, 1, 1, 1};

  // SELF is the controller's own node.
  engine::Weak<engine::Node>& SpawnNode(UnitEffectCatalogue::SpawnNode which);
  engine::Node* NodeOf(UnitEffectCatalogue::SpawnNode which);
  const UnitEffectCatalogue::ControllerClass* Class() const { return UnitEffectCatalogue::Find(controllerClass); }

  std::vector<EffectType> EffectTypesToLoad() const override;
  void OnProjectileFire(const std::shared_ptr<SpellEffectInfo>& info) override;
  void OnPassiveStart() override;
  void OnUltimateStart(const std::shared_ptr<SpellEffectInfo>& info) override;
  void OnUltimateFire(const std::shared_ptr<SpellEffectInfo>& info) override;
  void OnUnitDeath() override;
  void OnStop() override;

  // The latest instance a step remembers under `field` (the last of a list), while it is
  // out of the pool for that play; every one of a list that still is.
  VFX* Remembered(std::string_view field) const;
  std::vector<VFX*> RememberedAll(std::string_view field) const;
  // Pending timers of the steps, the bounty throw and the waves.
  std::size_t PendingTimers() const;
  // A model particle system for the aura, when the template brought none.
  void EquipAura();

  // --- the root-bind laser
  bool showLazer() const { return showLazer_; }
  engine::LineRenderer* Laser() const;
  // --- the bounty throw: the head in flight
  VFX* vfxSpawnedHead() const { return vfxSpawnedHead_.Get(); }

  // The latest shot and muzzle flash, while they are out of the pool for it.
  VFX* vfxProjectile() const { return vfxProjectile_.Get(); }
  VFX* vfxGunFire() const { return vfxGunFire_.Get(); }

  static void RegisterComponentType();

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnCloned(const engine::CloneMap& map) override;

 private:
  using Step = UnitEffectCatalogue::Step;
  static void Arrive(VFX* shot, UnitEffectCatalogue::Arrival arrival);

  // --- steps
  void RunHook(UnitEffectCatalogue::Hook hook, const std::shared_ptr<SpellEffectInfo>& info);
  void BeginStep(std::size_t index, const std::shared_ptr<SpellEffectInfo>& info, VFX* previous);
  void RequestStep(std::size_t index, const std::shared_ptr<SpellEffectInfo>& info);
  void StepArrived(std::size_t index, const std::shared_ptr<SpellEffectInfo>& info, VFX* vfx, engine::Node* target,
                   engine::Vector3 boardPosition);
  void EndSteps(std::span<const std::uint8_t> order);
  void CancelTimers();
  std::vector<VfxRef>& Slot(std::size_t index);
  const UnitEffectCatalogue::Ultimate* UltimateOf() const;

  // --- own timelines
  void ThrowBounty(const std::shared_ptr<SpellEffectInfo>& info);
  void BindLaser(const std::shared_ptr<SpellEffectInfo>& info);
  void UpdateLaser();
  void SwitchLaserOff();
  void CallChainLightning(const std::shared_ptr<SpellEffectInfo>& info);
  void FireChainLightningEffect(const std::shared_ptr<std::vector<ChainLightningTargets>>& waves, int i, int j);

  VfxRef vfxProjectile_;
  VfxRef vfxGunFire_;
  // Per step of the class: the remembered instances.
  std::vector<std::vector<VfxRef>> remembered_;
  std::vector<engine::TweenId> timers_;
  bool dontPlayVfx_ = false;
  // Bounty throw.
  VfxRef vfxSpawnedHead_;
  // Root-bind laser.
  VfxRef vfxSnarlvine_;
  std::vector<std::shared_ptr<SpellEffectInfo::Target>> unitsAdded_;
  engine::Weak<BoardUnit> targetUnitStart_, targetUnitEnd_;
  engine::Weak<engine::LineRenderer> laser_;
  engine::Weak<engine::ParticleSystem> hitStart_, hitEnd_;
  bool showLazer_ = false;
  // Chain lightning.
  VfxRef vfxMaelstrom_;
  std::vector<engine::TweenId> timerIds_;
};

}  // namespace Skarnvald
