#pragma once
// The configured general effect controllers: which controller an effect type plays, read
// from the content asset "Effects/General Effect Config". Each entry names its controller
// class, the asset's field, a behaviour kind and the kind's settings:
//
//   { "field": "stunEffect", "controller": "Stun_EffectController", "kind": "attached",
//     "key": "GENERAL_STUN", "effect": "GENERAL_STUN", "onUnitDeath": "stop", "onStop": "stop",
//     "stunAnimation": true }
//
// "key" is the effect type that selects the controller (absent: held, never selected);
// kinds: "attached" (one effect on the target unit), "placed" (one effect on the target's
// board cell), "none" (plays nothing), and the kinds with a behaviour of their own:
// "buffWithEndEffect" and "chained" (with a "followUpEffect"), "fadeToEndSystem",
// "modelSwap", "hideMeshes", "arrowsByTargetCount", "coinsByLevel", "horrors". An entry of an
// unknown kind or effect name is logged and left out. The controllers are never written
// after reading: every play works on its own copy. Main loop only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/json.h"
#include "game/helpers/address_config.h"

namespace Skarnvald {

class GeneralEffectController;

class GeneralEffectConfig {
 public:
  using EffectType = AddressConfig::EffectType;

  // Replaces the configuration; returns the number of entries kept.
  int Read(const engine::Json& config);
  void Clear();

  // The configured controller of the type, or none.
  const GeneralEffectController* GetEffectController(EffectType type) const;
  // By the asset's field name, also for entries no type selects; none when unknown.
  const GeneralEffectController* GetByField(const std::string& field) const;
  std::size_t size() const { return byField_.size(); }

 private:
  std::map<std::string, std::shared_ptr<const GeneralEffectController>> byField_;
  std::map<int, std::shared_ptr<const GeneralEffectController>> byType_;
};

}  // namespace Skarnvald
