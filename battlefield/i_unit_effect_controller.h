#pragma once
// The hooks a unit model's effect controller offers to the board unit that plays its
// events. The effect framework implements it; a model without one skips every hook.
// Main loop only.
#include <memory>

namespace Skarnvald {

class BattleBoard;
class SpellEffectInfo;

class IUnitEffectController {
 public:
  virtual ~IUnitEffectController() = default;
  // The board the next effects play on.
  virtual void SetBattleBoard(BattleBoard* board) = 0;
  virtual void OnPassiveStart() = 0;
  virtual void OnUnitDeath() = 0;
  virtual void OnProjectileFire(const std::shared_ptr<SpellEffectInfo>& info) = 0;
  virtual void OnUltimateCasting(const std::shared_ptr<SpellEffectInfo>& info) = 0;
  virtual void OnUltimateStart(const std::shared_ptr<SpellEffectInfo>& info) = 0;
  virtual void OnUltimateFire(const std::shared_ptr<SpellEffectInfo>& info) = 0;
};

}  // namespace Skarnvald
