#pragma once
// The effect controller of a unit model, configured by its class in the unit effect
// catalogue: declares the class's effect types and, for the ranged kinds, plays the shot of
// a ranged attack. The shot is placed at the class's spawn node under the board's effect
// holder (it does not follow the unit), flies at one tile per projectile time toward the
// point its target stood at on launch and ends as the class says when it arrives; a shot
// in flight belongs to the effect pool and its flight, not to this controller.
// The ultimate and passive hooks stay the base's (empty) here.
//
// Lives with its unit model. Main loop only.
#include <string>
#include <vector>

#include "battlefield/effects/effect_controller.h"
#include "battlefield/effects/units/unit_effect_catalogue.h"
#include "battlefield/effects/vfx.h"
#include "engine/core/node.h"

namespace Skarnvald {

class UnitEffectController : public engine::Cloneable<UnitEffectController, EffectController> {
 public:
  // --- settings of the template
  // A class name of the catalogue; an unknown one shows nothing.
  std::string controllerClass;
  engine::Weak<engine::Node> projectileSpawnObj;
  engine::Weak<engine::Node> arrowSpawnObj;
  engine::Weak<engine::Node> gunFireSpot;

  engine::Weak<engine::Node>& SpawnNode(UnitEffectCatalogue::SpawnNode which);
  const UnitEffectCatalogue::ControllerClass* Class() const { return UnitEffectCatalogue::Find(controllerClass); }

  std::vector<EffectType> EffectTypesToLoad() const override;
  void OnProjectileFire(const std::shared_ptr<SpellEffectInfo>& info) override;

  // The latest shot and muzzle flash, while they are out of the pool for it.
  VFX* vfxProjectile() const { return vfxProjectile_.Get(); }
  VFX* vfxGunFire() const { return vfxGunFire_.Get(); }

  static void RegisterComponentType();

 protected:
  void Awake() override;
  void OnCloned(const engine::CloneMap& map) override;

 private:
  static void Arrive(VFX* shot, UnitEffectCatalogue::Arrival arrival);

  VfxRef vfxProjectile_;
  VfxRef vfxGunFire_;
};

}  // namespace Skarnvald
