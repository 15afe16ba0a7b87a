/*
 * Turns the content JSON into controllers and answers lookups by effect type or by field name.
 * Each entry passes through MakeController, which picks a class by the entry's kind and fills in
 * its settings; the first problem found becomes an error text, and that entry is logged and
 * skipped while the rest still load. Accepted controllers are stored as const in one map by field
 * and, when they have a key, also in a second map by type. Both maps share ownership of the same
 * object.
 */
#include "battlefield/effects/general_effect_config.h"

#include "battlefield/effects/attached_effect_controller.h"
#include "battlefield/effects/blessed_vitality_buff_effect_controller.h"
#include "battlefield/effects/boon_of_mutation_debuff_effect_controller.h"
#include "battlefield/effects/effect_type_names.h"
#include "battlefield/effects/fiery_anvil_effect_controller.h"
#include "battlefield/effects/fluid_firing_style_effect_controller.h"
#include "battlefield/effects/gleamplume_debuff_effect_controller.h"
#include "battlefield/effects/glory_seeler_effect_controller.h"
#include "battlefield/effects/gnashcrown_shadow_step_effect_controller.h"
#include "battlefield/effects/petty_vengeance_effect_controller.h"
#include "engine/core/log.h"

namespace Skarnvald {

namespace {

// An absent key succeeds without touching `out`, so the controller's own default stands. Any text
// other than the two allowed words fails, also leaving `out` as it was.
bool ReadStop(const engine::Json& entry, const char* key, bool& out, std::string& error) {
  const engine::Json v = entry[key];
  if (v.IsMissing()) return true;
  const std::string text = v.GetString();
  if (text != "stop" && text != "nothing") {
    error = std::string("\"") + key + "\" must be \"stop\" or \"nothing\"";
    return false;
  }
  out = text == "stop";
  return true;
}

bool ReadEffect(const engine::Json& entry, const char* key, AddressConfig::EffectType& out, std::string& error) {
  const std::string name = entry[key].GetString();
  // The NONE check is separate because an effect to play must be a real one, even if the name
  // itself can be read. A missing entry arrives here as an empty name and is rejected too.
  if (EffectTypeFromName(name, out) && out != AddressConfig::EffectType::NONE) return true;
  error = std::string("unknown ") + key + " \"" + name + "\"";
  return false;
}

// The kinds with a behaviour of their own, and whether they play a follow-up effect.
struct PlayKind {
  const char* name;
  bool followUp;
  // A factory instead of an instance, so two entries of the same kind get separate controllers
  // with their own effects.
  std::shared_ptr<GeneralEffectPlay> (*make)();
};
template <typename T>
std::shared_ptr<GeneralEffectPlay> Make() {
  return std::make_shared<T>();
}
constexpr PlayKind kPlayKinds[] = {
    {"buffWithEndEffect", true, &Make<BlessedVitality_Buff_EffectController>},
    {"fadeToEndSystem", false, &Make<Gleamplume_Debuff_EffectController>},
    {"modelSwap", false, &Make<BoonOfMutation_Debuff_EffectController>},
    {"hideMeshes", false, &Make<Gnashcrown_ShadowStep_EffectController>},
    {"chained", true, &Make<FieryAnvil_EffectController>},
    {"arrowsByTargetCount", false, &Make<FluidFiringStyle_EffectController>},
    {"coinsByLevel", false, &Make<Glory_Seeler_EffectController>},
    {"horrors", false, &Make<Petty_Vengeance_EffectController>},
};

// The follow-up is read only for kinds flagged for it: "chained" without a "followUpEffect" is
// refused, while "modelSwap" loads without one and ignores any that is given. On failure the
// half-filled controller is simply dropped.
std::shared_ptr<GeneralEffectController> MakePlay(const PlayKind& kind, const engine::Json& entry, std::string& error) {
  std::shared_ptr<GeneralEffectPlay> c = kind.make();
  if (!ReadEffect(entry, "effect", c->effectType, error)) return nullptr;
  if (kind.followUp && !ReadEffect(entry, "followUpEffect", c->followUpType, error)) return nullptr;
  return c;
}

std::shared_ptr<GeneralEffectController> MakeController(const engine::Json& entry, std::string& error) {
  const std::string kind = entry["kind"].GetString();
  // Returns before any effect is read, so a "none" entry needs no "effect".
  if (kind == "none") return std::make_shared<NoEffectController>();
  for (const PlayKind& k : kPlayKinds)
    if (kind == k.name) return MakePlay(k, entry, error);
  if (kind != "attached" && kind != "placed") {
    error = "unknown kind \"" + kind + "\"";
    return nullptr;
  }
  // Both remaining kinds use this one class and differ only in placeOnTargetCell, set below.
  auto c = std::make_shared<AttachedEffectController>();
  if (!ReadEffect(entry, "effect", c->effectType, error)) return nullptr;
  if (!ReadStop(entry, "onUnitDeath", c->stopOnUnitDeath, error)) return nullptr;
  if (!ReadStop(entry, "onStop", c->stopOnStop, error)) return nullptr;
  c->playStunAnimation = entry["stunAnimation"].GetBool(false);
  c->placeOnTargetCell = kind == "placed";
  return c;
}

}  // namespace

void GeneralEffectConfig::Clear() {
  byField_.clear();
  byType_.clear();
}

int GeneralEffectConfig::Read(const engine::Json& config) {
  // Clearing comes first, so a configuration without a usable array leaves nothing of the previous
  // one behind.
  Clear();
  const engine::Json entries = config["controllers"];
  if (!entries.IsArray()) {
    engine::Log::Error("GeneralEffectConfig | no \"controllers\" array: no general effects will play");
    return 0;
  }
  for (const engine::Json& entry : entries.Elements()) {
    const std::string field = entry["field"].GetString();
    std::string error;
    std::shared_ptr<GeneralEffectController> controller = field.empty() ? nullptr : MakeController(entry, error);
    if (field.empty()) error = "no \"field\"";
    EffectType key = EffectType::NONE;
    const engine::Json keyJson = entry["key"];
    // Checked only once a controller exists, so an earlier error text is not overwritten. An
    // absent key is no error: the type stays NONE and the entry can be found by field only.
    if (controller && !keyJson.IsMissing() && !EffectTypeFromName(keyJson.GetString(), key))
      error = "unknown key \"" + keyJson.GetString() + "\"";
    if (!error.empty()) {
      engine::Log::Error("GeneralEffectConfig | entry '" + field + "' left out: " + error);
      continue;
    }
    controller->controllerName = entry["controller"].GetString();
    controller->instantiateVFXWhenOffScreen = entry["instantiateVFXWhenOffScreen"].GetBool(true);
    // A later entry with the same field replaces the earlier one here, and the count returned
    // below is the number of distinct fields.
    byField_[field] = controller;
    if (key != EffectType::NONE) byType_[static_cast<int>(key)] = controller;
  }
  return static_cast<int>(byField_.size());
}

// The pointer is owned by the configuration, so it must not be kept across a Clear or another
// Read.
const GeneralEffectController* GeneralEffectConfig::GetEffectController(EffectType type) const {
  auto it = byType_.find(static_cast<int>(type));
  return it == byType_.end() ? nullptr : it->second.get();
}

const GeneralEffectController* GeneralEffectConfig::GetByField(const std::string& field) const {
  auto it = byField_.find(field);
  return it == byField_.end() ? nullptr : it->second.get();
}

}  // namespace Skarnvald
