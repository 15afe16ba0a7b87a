#pragma once
// A general effect: one configured controller per effect type (held by the
// GeneralEffectConfig for the run and never written), played on a unit through a copy of
// its own made for each play. The copy keeps what that play needs (its holder, its board,
// the instances it took) and is what the unit's death reaches, so one unit's death stops
// only the effects played on it.
//
// A copy is owned by one holder (the effect-event player); callbacks that arrive later
// reach it through a weak reference and do nothing once it is gone. Main loop only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "game/helpers/address_config.h"
#include "game/model/spell_effect_info.h"

namespace engine {
class Node;
}

namespace Skarnvald {

class BattleBoard;
class VFX;

class GeneralEffectController : public std::enable_shared_from_this<GeneralEffectController> {
 public:
  using EffectType = AddressConfig::EffectType;

  virtual ~GeneralEffectController() = default;

  // --- settings of the configured asset
  std::string controllerName;  // the configured class, for logs
  bool instantiateVFXWhenOffScreen = true;

  // --- per play, set by the caller before the play
  engine::Weak<engine::Node> EffectHolderTransform;
  void SetBattleBoard(BattleBoard* board);
  BattleBoard* GetBattleBoard() const;

  virtual std::vector<EffectType> EffectTypesToLoad() const = 0;
  virtual void OnGeneralEffectPlay(const SpellEffectInfo& info) { (void)info; }
  virtual void OnUnitDeath() {}
  virtual void OnStop() {}
  // Whether the play still holds an instance out of the pool (or waits for one).
  virtual bool IsPlaying() const { return false; }

  // The play's own copy of the configured controller, with no play state.
  virtual std::shared_ptr<GeneralEffectController> MakePlayCopy() const = 0;

  // Takes an instance of `type` from the pool and hands it over under the play's holder;
  // nothing (and no callback) when the holder is gone or the board is out of focus and
  // off-screen effects are off. Returns whether a request was made.
  bool InstantiateEffect(EffectType type, std::function<void(VFX*)> callback);

 protected:
  GeneralEffectController() = default;
  GeneralEffectController(const GeneralEffectController& other);
  // Requests on their way: a play waiting for an instance still counts as playing.
  int pendingRequests_ = 0;

 private:
  engine::Weak<engine::Object> battleBoard_;
};

// The copy constructor of a configured controller makes its play copy.
template <typename Derived, typename Base = GeneralEffectController>
class PlayCopyable : public Base {
 public:
  using Base::Base;
  std::shared_ptr<GeneralEffectController> MakePlayCopy() const override {
    return std::make_shared<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace Skarnvald
