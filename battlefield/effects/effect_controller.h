#pragma once
// The base of every unit effect controller: a component on a unit model's template that
// the board unit calls when the unit's own events play (round start, a ranged shot, the
// ultimate's cast, start and fire, death). It takes its instances from the effect pool
// and places them under its board's effect holder; the subclasses (data-driven kinds of
// later work) decide what plays. Registers itself as the model's effect controller.
//
// Lives with its unit model. Main loop only.
#include <functional>
#include <memory>
#include <vector>

#include "battlefield/i_unit_effect_controller.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/helpers/address_config.h"

namespace Skarnvald {

class BattleBoard;
class VFX;

class EffectController : public engine::Component, public IUnitEffectController {
 public:
  using EffectType = AddressConfig::EffectType;

  // Setting of the template: whether effects are made while the board is out of focus.
  bool instantiateVFXWhenOffScreen = true;
  // Cleared by the kinds that stop showing their ultimate after a death or stop; the model
  // lives on into later fights, so every round start arms it again.
  bool shouldSpawnEffects = true;

  virtual std::vector<EffectType> EffectTypesToLoad() const = 0;

  // --- IUnitEffectController; the hooks do nothing here
  void SetBattleBoard(Skarnvald::BattleBoard* board) override;
  Skarnvald::BattleBoard* GetBattleBoard() const;
  // Subclasses call this first.
  void OnPassiveStart() override { shouldSpawnEffects = true; }
  void OnProjectileFire(const std::shared_ptr<SpellEffectInfo>&) override {}
  void OnUltimateCasting(const std::shared_ptr<SpellEffectInfo>&) override {}
  void OnUltimateStart(const std::shared_ptr<SpellEffectInfo>&) override {}
  void OnUltimateFire(const std::shared_ptr<SpellEffectInfo>&) override {}
  void OnUnitDeath() override {}
  virtual void OnStop() {}

  // Takes an instance of `type` and hands it over under the board's effect holder, local
  // position zero; nothing (and no callback) without a board, or out of focus when
  // off-screen effects are off.
  void InstantiateEffect(EffectType type, std::function<void(VFX*)> callback);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Weak<engine::Object> battleBoard_;
};

}  // namespace Skarnvald
