/*
 * Loads the unit and captain catalogue from a REST reply and hands out shared records or private
 * copies of them. Init gathers the content addresses, then requests the catalogue; the reply is
 * checked as a whole, completed through the Sources hooks and stored as new maps that replace the
 * old ones. Look-ups and synergy searches work on whichever map is stored at that moment. Storing
 * a map and cloning by type share a mutex, since those clones may come from another thread.
 */
#include "online/army_manager.h"

#include <algorithm>
#include <charconv>

#include "engine/content/content_store.h"
#include "engine/core/links.h"
#include "engine/core/log.h"
#include "game/helpers/content_address_helper.h"
#include "game/helpers/util.h"
#include "game/settings/config.h"
#include "online/api_call_manager.h"

namespace Skarnvald {
namespace {

// Points to the first live manager without owning it; the constructor sets it and that manager's
// destructor clears it.
ArmyManager* g_instance = nullptr;

bool IsHunter(Synergy::SynergyType s) {
  return s == Synergy::SynergyType::CLASS_HUNTER_ORDER || s == Synergy::SynergyType::CLASS_HUNTER_CHAOS;
}
bool IsAssassin(Synergy::SynergyType s) {
  return s == Synergy::SynergyType::CLASS_ASSASSIN_ORDER || s == Synergy::SynergyType::CLASS_ASSASSIN_CHAOS;
}

// Gives null for an absent map or an unknown key. The caller owns the clone and may change it
// without touching the catalogue.
template <typename Value, typename Map>
std::shared_ptr<Value> CopyOf(const Map* map, typename Map::Entry::first_type key) {
  if (!map) return nullptr;
  auto record = map->Find(key);
  return record ? record->Clone() : nullptr;
}

template <typename Map>
auto FindByAddress(const Map* map, std::string_view address) -> decltype(map->Entries().front().second->Clone()) {
  // An empty address is refused before the search, since it would otherwise match the first record
  // whose own address was left empty.
  if (!map || address.empty()) return nullptr;
  for (const auto& [key, record] : map->Entries()) {
    if (record->ContentAddress == address) return record->Clone();
  }
  return nullptr;
}

bool Contains(const std::vector<std::string>& list, std::string_view value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

std::string RandomEntry(const std::vector<std::string>& list, std::mt19937& random) {
  if (list.empty()) return {};
  // Both bounds are inclusive, hence size - 1: three entries draw 0, 1 or 2. The empty case must
  // return first, because 0 - 1 wraps round to a huge unsigned value.
  std::uniform_int_distribution<std::size_t> pick(0, list.size() - 1);
  return list[pick(random)];
}

}  // namespace

ArmyManager::ArmyManager() {
  if (!g_instance) {
    g_instance = this;
    // Only the process-wide manager offers itself as the unit catalogue; a later one is reached
    // solely through its own pointer.
    if (engine::Links* links = engine::Links::Current()) links->Provide<UnitCatalogue>(this);
  }
}

ArmyManager::~ArmyManager() {
  // Destroying a later manager must not unregister the first one.
  if (g_instance == this) {
    g_instance = nullptr;
    if (engine::Links* links = engine::Links::Current()) links->Withdraw<UnitCatalogue>(this);
  }
}

ArmyManager* ArmyManager::Instance() { return g_instance; }

bool ArmyManager::ReadCatalogue(const engine::Json& reply) {
  const CatalogueOutcome outcome = ReadCatalogueOutcome(reply);
  // INCOMPLETE counts as read too: whatever the reply held has been applied, even if one of the
  // maps is still absent.
  return outcome == CatalogueOutcome::SUCCESS || outcome == CatalogueOutcome::INCOMPLETE;
}

// Works in two passes: first every list is checked, then the parts are applied. A reply with good
// units but a malformed "synergies" is thus turned down before the units could replace the stored
// ones.
ArmyManager::CatalogueOutcome ArmyManager::ReadCatalogueOutcome(const engine::Json& reply) {
  const engine::Json data = reply["data"];
  // An error outweighs data: a reply with both is rejected.
  if (!data.NotNull() || reply["error"].NotNull()) return CatalogueOutcome::REJECTED;
  for (const char* list : {"units", "captains", "synergies"}) {
    // An absent or null list passes and leaves the stored part as it was; only a value of another
    // kind is invalid.
    if (auto v = data[list]; v.NotNull() && !v.IsArray()) {
      engine::Log::Error(std::string("Catalogue reply: \"") + list + "\" is not a list; the reply is ignored.");
      return CatalogueOutcome::INVALID;
    }
  }
  const bool customVersion = Sources.HasCustomContentVersion && Sources.HasCustomContentVersion();
  // With a custom content version in force the server's version is ignored, so the configured
  // minor number stays.
  if (auto v = data["version"]; !customVersion && v.NotNull()) ReadVersion(v);
  if (auto v = data["synergies"]; v.NotNull()) {
    synergies_ = std::make_shared<const std::vector<Synergy>>(Synergy::SynergiesFromToken(v));
    if (Sources.SetupSynergies) Sources.SetupSynergies(*synergies_);
  }
  if (auto v = data["units"]; v.NotNull()) ReadUnits(v);
  if (auto v = data["captains"]; v.NotNull()) ReadCaptains(v);
  // Looks at the stored maps, not at this reply. If captains came earlier, a reply with units
  // alone is a SUCCESS; as the very first reply it is INCOMPLETE.
  if (!allUnits_ || !allCaptains_) return CatalogueOutcome::INCOMPLETE;
  return CatalogueOutcome::SUCCESS;
}

void ArmyManager::APIGetUnitsAndContentVersion(std::function<void(CatalogueOutcome)> OnComplete) {
  Util::LogWithColor(Util::DebugColor::WHITE, "Getting unit data...");
  // One outcome per request, whichever handler runs.
  auto done = std::make_shared<std::function<void(CatalogueOutcome)>>(std::move(OnComplete));
  auto finish = [done](CatalogueOutcome outcome) {
    // The callback is taken out of the shared slot before it runs, so any further call, even one
    // made from inside the callback, finds null and does nothing.
    auto fn = std::exchange(*done, nullptr);
    if (fn) fn(outcome);
  };
  APICallManager* api = APICallManager::Instance();
  if (!api) {
    engine::Log::Error("Catalogue request: no REST client.");
    finish(CatalogueOutcome::CALL_FAILED);
    return;
  }
  FieldMap fields;
  if (Sources.ContentVersionPostData) {
    // Set replaces a field of the same name, so if the hook returns a key twice the last value is
    // sent.
    for (auto& [key, value] : Sources.ContentVersionPostData()) fields.Set(key, value);
  } else {
    fields.Set("version", std::to_string(Config::CONTENT_INFO_VERSION_MAJOR));
  }
  api->Post(
      fields, API_GET_UNITS,
      [this, finish](const engine::Json& reply) {
        const CatalogueOutcome outcome = ReadCatalogueOutcome(reply);
        if (outcome == CatalogueOutcome::INCOMPLETE)
          engine::Log::Error("Catalogue reply left no unit or no captain catalogue.");
        finish(outcome);
      },
      [finish](const std::string& error) {
        engine::Log::Error("Catalogue request failed: " + error);
        finish(CatalogueOutcome::CALL_FAILED);
      });
}

engine::Routine ArmyManager::APIGetUnitsAndContentVersion() {
  // Held outside the routine's own frame, so the request's callback can still write to it after
  // the routine was stopped.
  auto finished = std::make_shared<bool>(false);
  APIGetUnitsAndContentVersion([finished](CatalogueOutcome) { *finished = true; });
  auto wait = engine::Until([finished] { return *finished; });  // named: see engine/core/routine.h
  co_await wait;
}

// The address look-ups come first and the catalogue request follows. Trouble in either does not
// end the routine: a failed look-up leaves its address list empty, and a failed request is
// reported through the outcome.
engine::Routine ArmyManager::Init(std::function<void(CatalogueOutcome)> OnComplete) {
  AllUnitAddresses.clear();
  AllCaptainAddresses.clear();
  engine::LocationsHandle units;
  engine::LocationsHandle captains;
  // Without a content store both address lists stay empty, but the catalogue is still requested.
  if (engine::ContentStore* store = engine::ContentStore::Current()) {
    // Both look-ups run side by side: neither needs the other.
    units = store->LoadResourceLocationsAsync(LABEL_UNITS);
    captains = store->LoadResourceLocationsAsync(LABEL_CAPTAINS);
    co_await units;
    co_await captains;
    if (units.Succeeded())
      for (const auto& location : units.Result()) AllUnitAddresses.push_back(location.PrimaryKey);
    if (captains.Succeeded())
      for (const auto& location : captains.Result()) AllCaptainAddresses.push_back(location.PrimaryKey);
  }
  // Shared with the request's handler, which may run after this routine was stopped.
  auto outcome = std::make_shared<std::optional<CatalogueOutcome>>();
  APIGetUnitsAndContentVersion([outcome](CatalogueOutcome o) {
    // The first outcome stands. A reply after the time limit finds CALL_FAILED here and cannot
    // alter it, although its data has already been read into the catalogue by then.
    if (!outcome->has_value()) *outcome = o;
  });
  // A server that never answers must not hold the start-up for the transfers' own
  // time-outs and re-sends: past the limit the request counts as failed.
  const double deadline = engine::Time::unscaledTime() + catalogueTimeLimitSeconds;
  auto arrived = engine::Until([outcome, deadline] {
    return outcome->has_value() || engine::Time::unscaledTime() >= deadline;
  });  // named: see engine/core/routine.h
  co_await arrived;
  if (!outcome->has_value()) {
    engine::Log::Error("Catalogue request: no answer within " + std::to_string(int(catalogueTimeLimitSeconds)) + " s.");
    *outcome = CatalogueOutcome::CALL_FAILED;
  }
  Util::LogWithColor(Util::DebugColor::WHITE, std::to_string(allUnits_ ? allUnits_->size() : 0) + " units found.");
  Util::LogWithColor(Util::DebugColor::WHITE,
                     std::to_string(allCaptains_ ? allCaptains_->size() : 0) + " captains found.");
  // The primary keys were copied into the address lists above, so the location results are no
  // longer needed.
  units.Release();
  captains.Release();
  // The outcome is set on both paths by now, by the reply or by the time limit, so reading the
  // optional is valid.
  if (OnComplete) OnComplete(**outcome);
}

// Takes the digits after the last dot as the minor version: "1.27" gives 27, and so does plain
// "27". The part before the dot is not compared with the major version in use.
void ArmyManager::ReadVersion(const engine::Json& version) {
  const std::string text = version.GetString();
  std::string_view minor(text);
  if (auto dot = minor.rfind('.'); dot != std::string_view::npos) minor.remove_prefix(dot + 1);
  std::int32_t value = 0;
  auto [end, error] = std::from_chars(minor.data(), minor.data() + minor.size(), value);
  // The whole part must be a number that fits 32 bits. "1." leaves nothing to parse, "1.2b" stops
  // before the end, and a larger number reports a range error.
  if (minor.empty() || error != std::errc() || end != minor.data() + minor.size()) {
    // Keep the version we have rather than drop the whole catalogue over it.
    engine::Log::Error("Catalogue version '" + text + "' has no numeric minor part; keeping content minor version " +
                       std::to_string(Config::CONTENT_INFO_VERSION_MINOR) + ".");
    return;
  }
  Config::CONTENT_INFO_VERSION_MINOR = value;
}

// Builds a complete new map first and stores it last, so no reader meets a half-filled catalogue.
// Records are still writable here; once stored they are shared as const.
void ArmyManager::ReadUnits(const engine::Json& units) {
  auto map = std::make_shared<UnitMap>();
  for (const auto& unit : Unit::UnitsFromToken(units)) {
    if (Sources.UnitAddress) {
      // An empty answer from the hook keeps the address the record already has.
      if (std::string address = Sources.UnitAddress(unit->Type); !address.empty()) unit->ContentAddress = address;
    }
    if (Sources.FactionSynergyType) unit->FactionSynergy = Sources.FactionSynergyType(unit->Faction);
    if (Sources.ClassSynergyTypes) {
      unit->ClassSynergies = std::make_shared<const std::vector<Synergy::SynergyType>>(
          Sources.ClassSynergyTypes(*unit->Classes, unit->Alliance));
    }
    if (Sources.UnitModelScales) {
      const ModelScales scales = Sources.UnitModelScales(unit->Type);
      unit->ModelScale = scales.ModelScale;
      unit->ModelScaleUI = scales.ModelScaleUI;
      unit->ModelHeightOffsetUI = scales.ModelHeightOffsetUI;
    }
    if (!map->Add(unit->TypeID, unit)) {
      engine::Log::Error("Unit catalogue repeats unit type " + std::to_string(unit->TypeID) +
                         "; keeping the first entry.");
    }
  }
  // The lock covers just the pointer swap, not the parsing. A reader that took the old map keeps
  // it alive through its own shared pointer.
  std::lock_guard<std::mutex> lock(catalogueMutex_);
  allUnits_ = std::move(map);
}

// Follows the same steps as ReadUnits, without the synergy fields, and keys the map by the
// captain's type value instead of a numeric id.
void ArmyManager::ReadCaptains(const engine::Json& captains) {
  auto map = std::make_shared<CaptainMap>();
  for (const auto& captain : Captain::CaptainsFromToken(captains)) {
    if (Sources.CaptainAddress) {
      if (std::string address = Sources.CaptainAddress(captain->Type); !address.empty()) {
        captain->ContentAddress = address;
      }
    }
    if (Sources.CaptainModelScales) {
      const ModelScales scales = Sources.CaptainModelScales(captain->Type);
      captain->ModelScale = scales.ModelScale;
      captain->ModelScaleUI = scales.ModelScaleUI;
      captain->ModelHeightOffsetUI = scales.ModelHeightOffsetUI;
    }
    if (!map->Add(captain->Type, captain)) {
      engine::Log::Error("Captain catalogue repeats captain '" + captain->TypeStringID + "'; keeping the first entry.");
    }
  }
  std::lock_guard<std::mutex> lock(catalogueMutex_);
  allCaptains_ = std::move(map);
}

// Reads the map pointer without the lock, so call it on the thread that reads the replies; other
// threads go through CloneUnitData. The record is shared, so changes need a clone.
std::shared_ptr<const Unit> ArmyManager::GetUnitFromTypeID(std::int32_t id) const {
  return allUnits_ ? allUnits_->Find(id) : nullptr;
}

std::shared_ptr<const Captain> ArmyManager::GetCaptainFromType(Captain::CaptainType type) const {
  return allCaptains_ ? allCaptains_->Find(type) : nullptr;
}

std::shared_ptr<Unit> ArmyManager::CloneUnitData(std::int32_t typeID) const {
  std::shared_ptr<const UnitMap> units;
  {
    // Held only while the pointer is copied. The clone is made after the release from a map that
    // no longer changes, and a reply stored meanwhile cannot free it.
    std::lock_guard<std::mutex> lock(catalogueMutex_);
    units = allUnits_;
  }
  return CopyOf<Unit>(units.get(), typeID);
}

std::shared_ptr<Captain> ArmyManager::CloneCaptainData(Captain::CaptainType type) const {
  std::shared_ptr<const CaptainMap> captains;
  {
    std::lock_guard<std::mutex> lock(catalogueMutex_);
    captains = allCaptains_;
  }
  return CopyOf<Captain>(captains.get(), type);
}

// Searches the records one by one, unlike the look-up by type, and takes no lock, so the thread
// rule of GetUnitFromTypeID holds here too.
std::shared_ptr<Unit> ArmyManager::GetNewUnitFromAddress(std::string_view address) const {
  auto unit = FindByAddress(AllUnits(), address);
  if (!unit) Util::LogError("No Unit found for address: " + std::string(address));
  return unit;
}

std::shared_ptr<Captain> ArmyManager::GetNewCaptainFromAddress(std::string_view address) const {
  auto captain = FindByAddress(AllCaptains(), address);
  if (!captain) Util::LogError("No Captain found for address: " + std::string(address));
  return captain;
}

bool ArmyManager::UnitAddressExists(std::string_view address) const { return Contains(AllUnitAddresses, address); }

bool ArmyManager::CaptainAddressExists(std::string_view address) const {
  return Contains(AllCaptainAddresses, address);
}

std::string ArmyManager::GetRandomUnitAddress() { return RandomEntry(AllUnitAddresses, random_); }
std::string ArmyManager::GetRandomCaptainAddress() { return RandomEntry(AllCaptainAddresses, random_); }

// Walks the catalogue once and passes each unit's faction, first and second class synergy to the
// match, cloning only the units it accepts. Both synergy searches differ in nothing but that
// match.
template <typename Match>
UnitList ArmyManager::CollectUnits(Match match) const {
  UnitList out;
  if (!allUnits_) return out;
  for (const auto& [id, unit] : allUnits_->Entries()) {
    const auto& classes = *unit->ClassSynergies;
    // Such a unit is skipped even if its faction would match; this also guards the read of
    // classes[0] below.
    if (classes.empty()) continue;
    const Synergy::SynergyType second = classes.size() > 1 ? classes[1] : Synergy::SynergyType::NONE;
    if (match(unit->FactionSynergy, classes[0], second)) out.push_back(unit->Clone());
  }
  return out;
}

UnitList ArmyManager::GetUnitsWithSameSynergy(Synergy::SynergyType synergy) const {
  using S = Synergy::SynergyType;
  return CollectUnits([synergy](S faction, S first, S second) {
    // The NONE test keeps a search for NONE from matching units merely because they have no second
    // class synergy.
    return first == synergy || faction == synergy || (second != S::NONE && second == synergy);
  });
}

UnitList ArmyManager::GetUnitsWithSameSynergyGlobal(Synergy::SynergyType synergy) const {
  using S = Synergy::SynergyType;
  return CollectUnits([synergy](S faction, S first, S second) {
    if (second != S::NONE && second == synergy) return true;
    if (first == synergy || faction == synergy) return true;
    // Only the first class synergy is widened. A search for CLASS_HUNTER_ORDER finds a unit whose
    // first is CLASS_HUNTER_CHAOS, but not one that has CLASS_HUNTER_CHAOS as its second alone.
    return (IsHunter(synergy) && IsHunter(first)) || (IsAssassin(synergy) && IsAssassin(first));
  });
}

// --- models (the instantiation of unit and captain models is defined with their
// controllers, in battlefield/army_manager_models.cpp)

void ArmyManager::ReleaseAsset(engine::Node* instance) {
  engine::ContentStore* store = engine::ContentStore::Current();
  // A null node or an absent store ends the call without a log entry.
  if (!instance || !store) return;
  // When the store refuses the node, this method only logs it and does not destroy it; the node
  // stays with the caller.
  if (!store->ReleaseInstance(instance))
    Util::LogError("ReleaseAsset: '" + instance->name() + "' is not a loaded model.");
}

}  // namespace Skarnvald
