#pragma once
// The unit and captain catalogue: read once from the "public/get-units" reply (and
// again when the lobby reports another content version), then asked for records by
// type or content address, for copies to use in a match, and for synergy groups.
//
// Catalogue records are shared and never written after reading; anything that changes
// a unit or captain for a match works on a copy (CloneUnitData, CloneCaptainData).
// A later reply replaces the maps whole; records handed out earlier stay valid.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/content/content_handle.h"
#include "engine/core/node.h"
#include "engine/core/routine.h"
#include "engine/data/json.h"
#include "game/model/captain.h"
#include "game/model/synergy.h"
#include "game/model/unit.h"
#include "game/model/unit_catalogue.h"

namespace Skarnvald {

class CaptainController;
class UnitController;

// A map that keeps the order in which its entries were added (the reply's order).
template <typename Key, typename Value>
class CatalogueMap {
 public:
  using Entry = std::pair<Key, std::shared_ptr<const Value>>;

  // False (and nothing changes) when the key is already present.
  bool Add(Key key, std::shared_ptr<const Value> value) {
    if (!index_.emplace(key, entries_.size()).second) return false;
    entries_.emplace_back(key, std::move(value));
    return true;
  }
  std::shared_ptr<const Value> Find(Key key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : entries_[it->second].second;
  }
  bool Contains(Key key) const { return index_.count(key) != 0; }
  const std::vector<Entry>& Entries() const { return entries_; }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

 private:
  std::vector<Entry> entries_;
  std::unordered_map<Key, std::size_t> index_;
};

class ArmyManager : public UnitCatalogue {
 public:
  static constexpr std::string_view LABEL_UNITS = "Unit";
  static constexpr std::string_view LABEL_CAPTAINS = "Captain";

  using UnitMap = CatalogueMap<std::int32_t, Unit>;
  using CaptainMap = CatalogueMap<Captain::CaptainType, Captain>;

  struct ModelScales {
    float ModelScale = 1;
    float ModelScaleUI = 1;
    float ModelHeightOffsetUI = 0;
  };

  // Where the reading completes each record from: the content addressing, the synergy
  // and model-scale configs, and the game manager's custom content-version switch.
  // An empty hook leaves the field at its default.
  struct CatalogueSources {
    std::function<std::string(Unit::UnitType)> UnitAddress;
    std::function<std::string(Captain::CaptainType)> CaptainAddress;
    std::function<Synergy::SynergyType(Faction::Type)> FactionSynergyType = &Synergy::GetFactionSynergyType;
    std::function<std::vector<Synergy::SynergyType>(const std::vector<Class::Type>&, Alliance::Type)>
        ClassSynergyTypes = &Synergy::GetClassSynergyTypes;
    std::function<ModelScales(Unit::UnitType)> UnitModelScales;
    std::function<ModelScales(Captain::CaptainType)> CaptainModelScales;
    std::function<void(const std::vector<Synergy>&)> SetupSynergies;
    std::function<bool()> HasCustomContentVersion;
    // The content-version fields of the catalogue request; {"version": "1"} when empty.
    std::function<std::vector<std::pair<std::string, std::string>>()> ContentVersionPostData;
  };

  static constexpr const char* API_GET_UNITS = "public/get-units";

  // How a catalogue request ended. Every request ends in exactly one of these, so
  // nothing waits for a catalogue that will not come.
  enum class CatalogueOutcome {
    SUCCESS = 0,      // the reply was read (the maps exist)
    REJECTED = 1,     // no data, or an error: nothing changed
    INVALID = 2,      // "units", "captains" or "synergies" is not a list: nothing changed
    INCOMPLETE = 3,   // read, but there is still no unit or no captain catalogue
    CALL_FAILED = 4,  // the call itself failed (or there is no REST client)
  };

  // The first manager made becomes the process-wide one and stays it until destroyed;
  // later ones work as plain objects.
  ArmyManager();
  ~ArmyManager();
  ArmyManager(const ArmyManager&) = delete;
  ArmyManager& operator=(const ArmyManager&) = delete;
  static ArmyManager* Instance();

  CatalogueSources Sources;
  // How long Init waits for the catalogue reply (unscaled seconds) before it counts the
  // request as failed.
  float catalogueTimeLimitSeconds = 30.0f;

  // Content addresses of the unit and captain models, in the content store's order.
  std::vector<std::string> AllUnitAddresses;
  std::vector<std::string> AllCaptainAddresses;

  // Null until a reply carried "units" / "captains".
  const UnitMap* AllUnits() const { return allUnits_ ? allUnits_.get() : nullptr; }
  const CaptainMap* AllCaptains() const { return allCaptains_ ? allCaptains_.get() : nullptr; }
  // The synergies of the last reply that carried them (null before).
  std::shared_ptr<const std::vector<Synergy>> LastSynergies() const { return synergies_; }

  // Processes a "public/get-units" reply envelope ({"data": {...}} or {"error": ...}).
  // False, with nothing changed, when the reply has no data or carries an error.
  bool ReadCatalogue(const engine::Json& reply);
  // The same, checking the reply's lists before anything is applied, with the outcome.
  CatalogueOutcome ReadCatalogueOutcome(const engine::Json& reply);

  // POST "public/get-units" with the content-version fields; OnComplete runs once with
  // the outcome after the reply is processed (or the call failed).
  void APIGetUnitsAndContentVersion(std::function<void(CatalogueOutcome)> OnComplete);
  // The same as a routine that ends when the request has completed.
  engine::Routine APIGetUnitsAndContentVersion();
  // Start-up: the unit and captain addresses of the content store's labels, then the
  // catalogue request; OnComplete runs once with the request's outcome (CALL_FAILED when
  // no reply came within catalogueTimeLimitSeconds).
  engine::Routine Init(std::function<void(CatalogueOutcome)> OnComplete);

  std::shared_ptr<const Unit> GetUnitFromTypeID(std::int32_t id) const;
  std::shared_ptr<const Captain> GetCaptainFromType(Captain::CaptainType type) const;
  std::shared_ptr<Unit> CloneUnitData(std::int32_t typeID) const override;
  std::shared_ptr<Captain> CloneCaptainData(Captain::CaptainType type) const override;

  // A copy of the first record (in catalogue order) with this content address; null
  // and a logged error when there is none.
  std::shared_ptr<Unit> GetNewUnitFromAddress(std::string_view address) const;
  std::shared_ptr<Captain> GetNewCaptainFromAddress(std::string_view address) const;

  bool UnitAddressExists(std::string_view address) const;
  bool CaptainAddressExists(std::string_view address) const;
  // Uniformly drawn; "" when the list is empty.
  std::string GetRandomUnitAddress();
  std::string GetRandomCaptainAddress();
  void SeedRandom(std::uint32_t seed) { random_.seed(seed); }

  // Copies of the units, in catalogue order, whose faction synergy or first class
  // synergy, or second class synergy, is `synergy`. Units without class synergies are
  // left out; each unit appears once.
  UnitList GetUnitsWithSameSynergy(Synergy::SynergyType synergy) const;
  // The same, except that the order and chaos synergies of assassins (and of hunters)
  // count as one for the first class synergy.
  UnitList GetUnitsWithSameSynergyGlobal(Synergy::SynergyType synergy) const;

  // --- models
  using InstanceHandle = engine::ContentHandle<engine::Node*>;
  using NewHandle = std::function<void(InstanceHandle)>;
  using FailCallback = std::function<void(const std::string& address)>;
  using UnitCallback = std::function<void(UnitController*)>;
  using CaptainCallback = std::function<void(CaptainController*)>;

  // Instantiates the unit model of a known address under `parent` (its local space).
  // A still loading `handleToOverride` is released first, so a caller asking again
  // cancels its pending load; `newHandle` receives the new load's handle for that.
  // An unknown address reaches OnFail and nothing else; a failed load calls nothing.
  void InstantiateUnitController(std::string_view address, engine::Node* parent, InstanceHandle handleToOverride,
                                 NewHandle newHandle, UnitCallback OnSuccess, FailCallback OnFail = {});
  void InstantiateUnitController(std::string_view address, engine::Node* parent, UnitCallback OnSuccess,
                                 FailCallback OnFail = {});
  void InstantiateUnitController(Unit::UnitType type, engine::Node* parent, UnitCallback callback);
  // As for units; the controller's Data is a copy of the captain of that address, and a
  // failed load calls OnSuccess with null.
  void InstantiateCaptainController(std::string_view address, engine::Node* parent, InstanceHandle handleToOverride,
                                    NewHandle newHandle, CaptainCallback OnSuccess, FailCallback OnFail = {});
  void InstantiateCaptainController(std::string_view address, engine::Node* parent, CaptainCallback OnSuccess,
                                    FailCallback OnFail = {});
  void InstantiateCaptainController(Captain::CaptainType type, engine::Node* parent, CaptainCallback callback);
  // Returns an instantiated unit or captain model to the content store.
  void ReleaseAsset(engine::Node* instance);

 private:
  void ReadVersion(const engine::Json& version);
  void ReadUnits(const engine::Json& units);
  void ReadCaptains(const engine::Json& captains);
  template <typename Match>
  UnitList CollectUnits(Match match) const;

  std::shared_ptr<const UnitMap> allUnits_;
  std::shared_ptr<const CaptainMap> allCaptains_;
  // The maps are never changed once stored; the battle socket's reader clones from them
  // on its own thread, so a store and those clones take this lock.
  mutable std::mutex catalogueMutex_;
  std::shared_ptr<const std::vector<Synergy>> synergies_;
  std::mt19937 random_{std::random_device{}()};
};

}  // namespace Skarnvald
