#pragma once
// The content store: addresses (text keys) and labels (tags shared by many contents) map
// to templates and assets under a content folder, listed by a catalogue:
//
//   {
//     "remote": { "source": "remote" },          // folder (relative to the catalogue) or URL
//     "entries": [
//       { "address": "Managers/GUI Manager", "file": "managers/gui_manager.json" },
//       { "address": "VFX/Arrow", "file": "vfx/arrow.json", "labels": ["VFX"] },
//       { "address": "Sounds/Click", "file": "sounds/click.json", "kind": "asset" },
//       { "address": "Units/Kestrane", "file": "units/kestrane.json", "labels": ["Unit", "RemoteContent"],
//         "remote": { "size": 412, "md5": "…" } }
//     ]
//   }
//
// "kind" is "template" (the default: a node tree, see ContentTemplate) or "asset" (bytes
// and, for .json files, their JSON). Remote entries are fetched from the remote source
// into the cache folder by DownloadDependenciesAsync and read from there; a cached file
// counts only when its size (and MD5, when listed) match.
//
// Variants: an address the catalogue lacks is looked up with the suffix of the current
// variant (" Landscape" or " Portrait"), so "Pages/Main" finds "Pages/Main Landscape" in a
// landscape run. An address the catalogue has is always taken as it stands.
//
// Every operation completes on a later frame than the one it was started in (the world's
// network phase); unknown addresses complete as failed with an error naming the address.
// With a frame budget set, a frame steps operations in the order they were started until the
// budget is spent (the first one always steps), and the rest wait for the next frame: a burst
// of instantiations is spread over frames instead of making one long frame.
// One store per world (World::Service), so a new world starts empty.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/content/content_handle.h"
#include "engine/content/content_template.h"
#include "engine/core/event.h"
#include "engine/core/frame_budget.h"
#include "engine/core/world.h"
#include "engine/data/json.h"

namespace engine {

struct ResourceLocation {
  std::string PrimaryKey;  // the address
  std::string InternalId;  // the file it is read from
  std::vector<std::string> Labels;
};

// A loaded asset entry: its bytes, and its JSON when it is a .json file.
struct ContentAsset {
  std::string address;
  std::filesystem::path path;
  std::string text;
  Json json;  // missing unless the file is JSON
};

using TemplateHandle = ContentHandle<std::shared_ptr<const ContentTemplate>>;
using AssetHandle = ContentHandle<std::shared_ptr<const ContentAsset>>;
using InstanceHandle = ContentHandle<Node*>;
using LocationsHandle = ContentHandle<std::vector<ResourceLocation>>;
using SizeHandle = ContentHandle<std::int64_t>;
using DownloadHandle = ContentHandle<bool>;

class ContentStore : public WorldService {
 public:
  enum class Variant { None, Landscape, Portrait };

  // Fetches one remote file: calls `done(ok, body, error)` later, on the main loop.
  using HttpFetcher =
      std::function<void(const std::string& url, std::function<void(bool, std::string, std::string)> done)>;

  explicit ContentStore(World& world);
  ~ContentStore() override;
  ContentStore(const ContentStore&) = delete;

  static ContentStore& Of(World& world) { return world.Service<ContentStore>(); }
  // The store of the current world (null without a world).
  static ContentStore* Current();

  // --- catalogues
  // Adds the entries of a catalogue file; files are relative to its folder. A later
  // catalogue's entry replaces an earlier one of the same address. False (and nothing
  // added) for a missing or malformed catalogue, with the reason logged.
  bool AddCatalogue(const std::filesystem::path& catalogueFile, std::string* error = nullptr);
  // The game's content folder: $SKV_SOURCE_DIR/content, else ./content.
  static std::filesystem::path DefaultContentRoot();
  bool OpenDefault(std::string* error = nullptr);
  void ClearCatalogue();

  // --- addresses and labels
  void SetVariant(Variant variant) { variant_ = variant; }
  Variant variant() const { return variant_; }
  static std::string_view VariantSuffix(Variant variant);
  // The catalogue address an operation on `address` uses; "" when none.
  std::string ResolveAddress(std::string_view address) const;
  bool Exists(std::string_view address) const { return !ResolveAddress(address).empty(); }
  // Addresses carrying the label, in catalogue order.
  std::vector<std::string> AddressesOfLabel(std::string_view label) const;
  std::vector<std::string> AllAddresses() const;

  // --- operations (complete on a later frame)
  TemplateHandle LoadTemplateAsync(std::string_view address);
  AssetHandle LoadAssetAsync(std::string_view address);
  // The instance joins `parent` (null: a scene root) in its local space, or keeping its
  // template's values as world values when `instantiateInWorldSpace`.
  InstanceHandle InstantiateAsync(std::string_view address, Node* parent = nullptr,
                                  bool instantiateInWorldSpace = false);
  // Destroys an instance made by InstantiateAsync and releases its handle; false for
  // anything else.
  bool ReleaseInstance(Node* instance);
  // Succeeds with the locations of the label (empty for a label nobody carries).
  LocationsHandle LoadResourceLocationsAsync(std::string_view label);
  // Bytes the label's remote entries still have to fetch; fails when they cannot be
  // fetched at all (no remote source).
  SizeHandle GetDownloadSizeAsync(std::string_view label);
  // Fetches the label's missing remote entries; progress only grows.
  DownloadHandle DownloadDependenciesAsync(std::string_view label);

  // The template of an address now (cached while any handle or instance uses it); null
  // with the reason in `error`, which the caller reports.
  std::shared_ptr<const ContentTemplate> LoadTemplateNow(std::string_view address, std::string& error);

  // --- remote content
  void SetRemoteSource(std::string folderOrUrl) { remoteSource_ = std::move(folderOrUrl); }
  const std::string& remoteSource() const { return remoteSource_; }
  void SetCacheFolder(std::filesystem::path folder) { cacheFolder_ = std::move(folder); }
  // Prefs folder / "content-cache" unless set.
  std::filesystem::path cacheFolder() const;
  // How much a folder download copies per frame.
  void SetDownloadChunkBytes(std::int64_t bytes) { chunkBytes_ = bytes > 0 ? bytes : chunkBytes_; }
  std::int64_t downloadChunkBytes() const { return chunkBytes_; }
  // How http(s) sources are fetched (the app wires its HTTP client in); without one an
  // http(s) source fails the download.
  void SetHttpFetcher(HttpFetcher fetcher) { httpFetcher_ = std::move(fetcher); }
  const HttpFetcher& httpFetcher() const { return httpFetcher_; }

  // Time a frame may spend stepping operations (0: no limit, every due operation steps).
  void SetFrameBudget(double milliseconds, FrameBudget::Clock clock = &FrameBudget::SteadyMs) {
    frameBudgetMs_ = milliseconds > 0 ? milliseconds : 0;
    budgetClock_ = std::move(clock);
  }
  double frameBudget() const { return frameBudgetMs_; }

  std::size_t pendingCount() const { return pending_.size(); }
  std::size_t cachedTemplateCount() const;
  // Instances made by InstantiateAsync that still live and were not released.
  std::size_t liveInstanceCount() const;

  // --- for the operations
  struct Entry {
    std::string address;
    std::filesystem::path file;  // local file, or path below the remote source
    std::vector<std::string> labels;
    bool isTemplate = true;
    bool remote = false;
    std::int64_t remoteSize = 0;
    std::string remoteMd5;  // lower-case hex; empty: not checked
  };
  const Entry* FindEntry(std::string_view resolvedAddress) const;
  std::filesystem::path LocalPath(const Entry& entry) const;
  bool IsCached(const Entry& entry) const;
  std::vector<const Entry*> MissingRemoteEntries(std::string_view label) const;
  World& world() { return world_; }
  void TrackInstance(Node* instance, std::shared_ptr<ContentOperation> op);

  void OnObjectDestroyed(Object&) override {
    if (!instances_.empty()) instancesMayHaveGone_ = true;
  }

 private:
  template <typename Op>
  std::shared_ptr<Op> Start(std::string_view name);
  void Pump();
  std::shared_ptr<const ContentTemplate> ReadTemplate(const std::string& address, std::vector<std::string>& loading,
                                                      std::string& error);

  World& world_;
  Subscription pumpHook_;
  std::vector<Entry> entries_;
  std::map<std::string, std::size_t, std::less<>> index_;
  std::map<std::string, std::weak_ptr<const ContentTemplate>, std::less<>> templateCache_;
  std::vector<std::shared_ptr<ContentOperation>> pending_;
  std::vector<std::pair<Weak<Node>, std::shared_ptr<ContentOperation>>> instances_;
  bool instancesMayHaveGone_ = false;
  Variant variant_ = Variant::None;
  std::string remoteSource_;
  std::filesystem::path cacheFolder_;
  std::int64_t chunkBytes_ = 64 * 1024;
  HttpFetcher httpFetcher_;
  double frameBudgetMs_ = 0;
  FrameBudget::Clock budgetClock_ = &FrameBudget::SteadyMs;
};

}  // namespace engine
