#pragma once
// The effect service of the run: learns at start-up which effect addresses the content
// store holds (label "VFX") and reads the general effect configuration, then creates
// effect instances by type (for the pool) or by address (for the model viewer).
//
// A process-wide manager (first instance wins); the start-up reaches it through the
// asset manager's effect link. Instantiations complete on a later frame, on the main loop.
// Until Init has finished every address is unknown.
#include <functional>
#include <string>
#include <vector>

#include "app/startup/i_effect_manager.h"
#include "battlefield/effects/general_effect_config.h"
#include "engine/core/singleton.h"
#include "game/helpers/address_config.h"

namespace engine {
class Node;
}

namespace Skarnvald {

class VFX;

class EffectManager : public engine::Singleton<EffectManager>, public IEffectManager {
 public:
  using EffectType = AddressConfig::EffectType;

  static constexpr const char* LABEL_EFFECTS = "VFX";
  static constexpr const char* GENERAL_EFFECT_CONFIG_ADDRESS = "Effects/General Effect Config";

  std::vector<std::string> EffectAddresses;

  // Collects the addresses, reads the configuration, then calls OnComplete (also after
  // a failed look-up).
  engine::Routine Init(std::function<void()> OnComplete) override;
  bool isInitialized() const { return initialized_; }

  const Skarnvald::GeneralEffectConfig& GeneralEffectConfig() const { return generalEffectConfig_; }
  Skarnvald::GeneralEffectConfig& MutableGeneralEffectConfig() { return generalEffectConfig_; }

  // Calls back with the instance (inactive under `parent` when the parent is), or with
  // none when the type's address is unknown (logged) or the instantiation fails.
  void InstantiateVFX(EffectType type, engine::Node* parent, std::function<void(VFX*)> callback);
  // An unknown address calls onFail (when given) with it; otherwise onSuccess with the
  // instance or none.
  void InstantiateVFX(const std::string& address, engine::Node* parent, std::function<void(VFX*)> onSuccess,
                      std::function<void(const std::string&)> onFail);
  bool EffectAddressExists(const std::string& address) const;
  std::string GetRandomEffectAddress() const;

  static void RegisterComponentType();

 private:
  Skarnvald::GeneralEffectConfig generalEffectConfig_;
  bool initialized_ = false;
};

}  // namespace Skarnvald
