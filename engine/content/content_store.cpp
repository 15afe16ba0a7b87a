/*
 * Serves content by address from catalogue entries and runs loads, instantiations and downloads as
 * queued operations. Start queues an operation, and Pump, hooked into the world's network phase,
 * steps it on a later frame until Finish records the outcome and runs the completions. Templates
 * are cached weakly, so they last only while an operation, a handle or another owner holds them.
 * Instances are tracked together with their operation, so that a node alone is enough to release
 * it. Operations reach the store through a link that is cut when the store goes.
 */
#include "engine/content/content_store.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <openssl/evp.h>

#include "engine/core/log.h"
#include "engine/data/prefs.h"

namespace engine {

// --- operations and handles

std::string_view AsyncOperationStatusName(AsyncOperationStatus status) {
  switch (status) {
    case AsyncOperationStatus::None: return "None";
    case AsyncOperationStatus::Succeeded: return "Succeeded";
    case AsyncOperationStatus::Failed: return "Failed";
  }
  return "None";
}

// The first outcome stands; later calls do nothing. Status, error and done are set before the
// callbacks run, so a callback that reads its handle sees the finished state.
void ContentOperation::Finish(AsyncOperationStatus result, std::string errorText, bool alreadyLogged) {
  if (done) return;
  status = result;
  error = std::move(errorText);
  done = true;
  // A failed operation keeps the progress it made.
  if (result == AsyncOperationStatus::Succeeded) percent = 1;
  if (result == AsyncOperationStatus::Failed && !error.empty() && !alreadyLogged) Log::Error(error);
  // Moved out first because a callback may drop the last reference, and DropReference clears
  // `completed`, which would destroy the function that is still running.
  auto callbacks = std::move(completed);
  completed.clear();
  for (auto& cb : callbacks) {
    // An earlier callback may have given up the last reference; the remaining ones are then
    // skipped.
    if (released) break;
    cb();
  }
}

// An operation starts with one reference. After one Acquire the count is 2: the first release
// leaves 1 and returns, the second reaches 0, marks the operation released and calls OnReleased. A
// pending operation is then skipped and removed by the next Pump.
void ContentOperation::DropReference() {
  if (released || references <= 0) {
    Log::Warning("Content handle \"" + name + "\" released more often than it was taken");
    return;
  }
  if (--references > 0) return;
  released = true;
  completed.clear();
  OnReleased();
}

namespace {

// `ok` tells whether the file could be opened; an empty file gives an empty text with `ok` still
// true. Binary mode keeps the bytes as stored, which the size and checksum comparisons depend on.
std::string ReadFile(const std::filesystem::path& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  ok = static_cast<bool>(in);
  if (!ok) return {};
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Gives lower-case hex, the form AddCatalogue converts listed checksums to. A byte 0x3f becomes
// "3f": the high four bits index '3', the low four 'f'. A failed digest gives an empty text, which
// matches no listed checksum because callers skip the comparison when none is listed.
std::string Md5Hex(std::string_view bytes) {
  unsigned char digest[16];
  std::size_t len = 0;
  if (!EVP_Q_digest(nullptr, "MD5", nullptr, bytes.data(), bytes.size(), digest, &len)) return {};
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < len; ++i) {
    out += hex[digest[i] >> 4];
    out += hex[digest[i] & 15];
  }
  return out;
}

// A catalogue path: relative, staying below its folder.
bool SafeRelative(const std::filesystem::path& p) {
  if (p.empty() || p.is_absolute() || p.has_root_name()) return false;
  // Compares whole path parts: a file called "a..b" passes, while "a/../b" is refused even though
  // it would end up inside the folder.
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

// The prefix is matched case-sensitively. A source that fails this test is treated as a folder
// path.
bool IsUrl(std::string_view s) { return s.starts_with("http://") || s.starts_with("https://"); }

// Operations hold the store weakly: a world dropped before its handles leaves them inert.
struct StoreLink {
  // Set to null by DropLink when the store is destroyed; operations sharing the link see that at
  // once.
  ContentStore* store = nullptr;
};

// Every Step asks store() first and returns false when it is null, so an operation that outlives
// its store does no work and never finishes.
class StoreOperation {
 public:
  std::shared_ptr<StoreLink> link;
  ContentStore* store() const { return link ? link->store : nullptr; }
};

// Reads the template and everything it refers to within a single Step. The result is a strong
// pointer, which keeps the weakly cached template alive for as long as the operation exists.
class LoadTemplateOp final : public TypedContentOperation<std::shared_ptr<const ContentTemplate>>,
                             public StoreOperation {
 public:
  bool Step() override {
    ContentStore* s = store();
    if (!s) return false;
    std::string err;
    result = s->LoadTemplateNow(name, err);
    Finish(result ? AsyncOperationStatus::Succeeded : AsyncOperationStatus::Failed, err);
    return true;
  }
};

class LoadAssetOp final : public TypedContentOperation<std::shared_ptr<const ContentAsset>>, public StoreOperation {
 public:
  bool Step() override {
    ContentStore* s = store();
    if (!s) return false;
    const std::string resolved = s->ResolveAddress(name);
    const ContentStore::Entry* e = s->FindEntry(resolved);
    // An address that does not resolve comes back empty, and no entry has an empty address. The
    // message therefore quotes the requested name rather than the resolved one.
    if (!e) {
      Finish(AsyncOperationStatus::Failed, "Unknown content address \"" + name + "\"");
      return true;
    }
    if (e->remote && !s->IsCached(*e)) {
      Finish(AsyncOperationStatus::Failed, "Content \"" + resolved + "\" is remote and not downloaded");
      return true;
    }
    auto asset = std::make_shared<ContentAsset>();
    asset->address = resolved;
    asset->path = s->LocalPath(*e);
    bool ok = false;
    asset->text = ReadFile(asset->path, ok);
    if (!ok) {
      Finish(AsyncOperationStatus::Failed, "Content \"" + resolved + "\": cannot read " + asset->path.string());
      return true;
    }
    // Only files ending in exactly ".json" are parsed, and for them a parse error fails the load.
    // Other assets carry their text alone.
    if (asset->path.extension() == ".json") {
      std::string err;
      asset->json = Json::Parse(asset->text, &err);
      if (asset->json.IsMissing()) {
        Finish(AsyncOperationStatus::Failed, "Content \"" + resolved + "\": not valid JSON: " + err);
        return true;
      }
    }
    result = std::move(asset);
    Finish(AsyncOperationStatus::Succeeded);
    return true;
  }
};

class InstantiateOp final : public TypedContentOperation<Node*>, public StoreOperation {
 public:
  Weak<Node> parent;
  // Tells "no parent was asked for" from "the parent has died since", as the weak pointer reads
  // null in both cases.
  bool hasParent = false;
  bool worldSpace = false;
  std::shared_ptr<const ContentTemplate> templ;  // kept while the instance lives

  bool Step() override {
    ContentStore* s = store();
    if (!s) return false;
    Node* p = parent.Get();
    if (hasParent && (!p || p->IsDestroying())) {
      Finish(AsyncOperationStatus::Failed, "Content \"" + name + "\": the parent was destroyed before it loaded");
      return true;
    }
    std::string err;
    templ = s->LoadTemplateNow(name, err);
    if (!templ) {
      Finish(AsyncOperationStatus::Failed, err);
      return true;
    }
    // For world space the tree is built without a parent and attached afterwards; otherwise it is
    // built directly under the parent.
    Node* node = templ->Instantiate(worldSpace ? nullptr : p, &err);
    if (!node) {
      Finish(AsyncOperationStatus::Failed, err, true);
      return true;
    }
    if (worldSpace && p) node->SetParent(p, true);
    result = Weak<Node>(node);
    // Tracked before Finish, so a completion may already call ReleaseInstance on the new node. The
    // tracking list holds the operation strongly, and with it the template.
    s->TrackInstance(node, self.lock());
    Finish(AsyncOperationStatus::Succeeded);
    return true;
  }
  // Before completion `result` is empty and nothing is destroyed. A node that someone else
  // destroyed also reads as null here, so it is not destroyed twice.
  void OnReleased() override {
    if (Node* n = result.Get()) Destroy(n);
    result.Reset();
    templ.reset();
  }
};

// An unknown label succeeds with an empty list. FindEntry needs no null check because the
// addresses come from the entries themselves. The paths of remote content are given whether or not
// it has been downloaded.
class LocationsOp final : public TypedContentOperation<std::vector<ResourceLocation>>, public StoreOperation {
 public:
  bool Step() override {
    ContentStore* s = store();
    if (!s) return false;
    for (const std::string& address : s->AddressesOfLabel(name)) {
      const ContentStore::Entry* e = s->FindEntry(address);
      result.push_back({e->address, s->LocalPath(*e).string(), e->labels});
    }
    Finish(AsyncOperationStatus::Succeeded);
    return true;
  }
};

// Adds up only what is not yet cached: with files of 100 and 250 bytes and the first one cached,
// the result is 250. When nothing is missing the result is 0, even if no remote source is set.
class SizeOp final : public TypedContentOperation<std::int64_t>, public StoreOperation {
 public:
  bool Step() override {
    ContentStore* s = store();
    if (!s) return false;
    auto missing = s->MissingRemoteEntries(name);
    if (!missing.empty() && s->remoteSource().empty()) {
      Finish(AsyncOperationStatus::Failed, "Label \"" + name + "\" has remote content but no remote source is set");
      return true;
    }
    result = 0;
    for (const auto* e : missing) result += e->remoteSize;
    Finish(AsyncOperationStatus::Succeeded);
    return true;
  }
};

// Fetches the missing files of a label one after another, over as many frames as needed. Each file
// is collected in memory, then checked and moved into the cache by Commit. The first failure ends
// the whole operation, but files committed before it stay cached.
class DownloadOp final : public TypedContentOperation<bool>, public StoreOperation {
 public:
  bool Step() override {
    ContentStore* s = store();
    if (!s) return false;
    if (!started_) {
      started_ = true;
      for (const auto* e : s->MissingRemoteEntries(name)) {
        // Copied by value: the pointers lead into the store's entry list, which a catalogue change
        // during the download could reallocate.
        files_.push_back(*e);
        download.TotalBytes += e->remoteSize;
      }
      if (!files_.empty() && s->remoteSource().empty())
        return Fail("Label \"" + name + "\" has remote content but no remote source is set");
    }
    // StepHttp and StepFolder return false only after Fail has finished the operation, so Step
    // then reports true. With `fileDone` unset they need another frame. When a file is done, the
    // loop goes straight on to the next in the same Step.
    while (current_ < files_.size()) {
      const ContentStore::Entry& e = files_[current_];
      const std::string source = s->remoteSource();
      bool fileDone = false;
      if (IsUrl(source)) {
        if (!StepHttp(*s, e, source, fileDone)) return true;
      } else {
        if (!StepFolder(*s, e, source, fileDone)) return true;
      }
      if (!fileDone) return false;  // more next frame
      ++current_;
      // The per-file state must be reset here, or the next file would start at the old offset and
      // count its source as already opened or requested.
      copied_ = 0;
      buffer_.clear();
      sourceOpen_ = false;
      fetchStarted_ = false;
      // Computed after `current_` has moved on: with files of 100 and 250 bytes it is 100 after
      // the first and 350 after the second.
      doneBytes_ = std::max<std::int64_t>(doneBytes_, BytesBefore(current_));
      Report(doneBytes_);
    }
    result = true;
    Finish(AsyncOperationStatus::Succeeded);
    return true;
  }
  // Also runs for operations that already finished. After success `current_` equals the file count
  // and nothing is removed; otherwise the partial file of the current entry goes, and a missing
  // one is ignored.
  void OnReleased() override {
    if (auto* s = store(); s && current_ < files_.size()) {
      std::error_code ec;
      std::filesystem::remove(PartPath(*s, files_[current_]), ec);
    }
  }

 private:
  // Returns true so that Step can return it directly as "finished". Callers whose own result means
  // something else ignore it.
  bool Fail(std::string message) {
    ContentStore* s = store();
    if (s && current_ < files_.size()) {
      std::error_code ec;
      std::filesystem::remove(PartPath(*s, files_[current_]), ec);
    }
    Finish(AsyncOperationStatus::Failed, std::move(message));
    return true;
  }
  std::int64_t BytesBefore(std::size_t index) const {
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < index; ++i) sum += files_[i].remoteSize;
    return sum;
  }
  // Progress only grows, and never runs past the listed total before the end.
  void Report(std::int64_t bytes) {
    // The lower bound is the value already reported, so after 100 bytes a report of 80 leaves it
    // at 100.
    bytes = std::clamp<std::int64_t>(bytes, download.DownloadedBytes, download.TotalBytes);
    download.DownloadedBytes = bytes;
    // The factor holds the percentage below 1 while a file is uncommitted: with all 350 of 350
    // bytes copied but the last file not yet in place, it reads 0.999.
    percent = std::max(percent, download.Percent() * (current_ < files_.size() ? 0.999f : 1.0f));
  }
  // Appends to the whole file name ("a.json" gives "a.json.part"), which puts the partial file in
  // the target's own folder, so the final rename does not cross file systems.
  static std::filesystem::path PartPath(const ContentStore& s, const ContentStore::Entry& e) {
    auto p = s.LocalPath(e);
    p += ".part";
    return p;
  }
  // The finished bytes of one file: checked, then moved into place in one step.
  bool Commit(ContentStore& s, const ContentStore::Entry& e, const std::string& bytes) {
    // Nothing touches the disk until the size and, if one is listed, the checksum match. On a
    // mismatch any copy already in the cache stays as it was.
    if (static_cast<std::int64_t>(bytes.size()) != e.remoteSize) {
      Fail("Download of \"" + e.address + "\": got " + std::to_string(bytes.size()) + " bytes, expected " +
           std::to_string(e.remoteSize));
      return false;
    }
    if (!e.remoteMd5.empty() && Md5Hex(bytes) != e.remoteMd5) {
      Fail("Download of \"" + e.address + "\": checksum mismatch");
      return false;
    }
    const auto target = s.LocalPath(e);
    const auto part = PartPath(s, e);
    std::error_code ec;
    // The error is not examined here: if the folder could not be made, opening the file below
    // fails and is reported there.
    std::filesystem::create_directories(target.parent_path(), ec);
    {
      // The inner block closes the stream before the rename, so the file is no longer open when it
      // is moved.
      std::ofstream out(part, std::ios::binary | std::ios::trunc);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      if (!out) {
        Fail("Download of \"" + e.address + "\": cannot write " + part.string());
        return false;
      }
    }
    std::filesystem::rename(part, target, ec);
    if (ec) {
      Fail("Download of \"" + e.address + "\": cannot move into place: " + ec.message());
      return false;
    }
    return true;
  }
  bool StepFolder(ContentStore& s, const ContentStore::Entry& e, const std::string& source, bool& fileDone) {
    if (!sourceOpen_) {
      bool ok = false;
      // The source is read whole on the first step; the chunks only pace the copying. With a chunk
      // size of 1000, a file of 2500 bytes takes 1000, 1000 and 500, and is committed on the third
      // step. An empty file is committed on the first.
      pendingBytes_ = ReadFile(std::filesystem::path(source) / e.file, ok);
      if (!ok) {
        Fail("Download of \"" + e.address + "\": " + (std::filesystem::path(source) / e.file).string() + " not found");
        return false;
      }
      sourceOpen_ = true;
    }
    // Copies a chunk per frame, so a large download shows its progress.
    const std::int64_t take =
        std::min<std::int64_t>(s.downloadChunkBytes(), std::int64_t(pendingBytes_.size()) - copied_);
    buffer_.append(pendingBytes_, std::size_t(copied_), std::size_t(take));
    copied_ += take;
    // Capped at the listed size, so a source longer than its entry does not count towards the
    // following files. Commit rejects such a file afterwards.
    Report(BytesBefore(current_) + std::min<std::int64_t>(copied_, e.remoteSize));
    if (copied_ < std::int64_t(pendingBytes_.size())) return true;
    if (!Commit(s, e, buffer_)) return false;
    fileDone = true;
    return true;
  }
  // Starts one request per file and then waits, checking the slot once a frame. Progress moves
  // only when a whole file is committed.
  bool StepHttp(ContentStore& s, const ContentStore::Entry& e, const std::string& source, bool& fileDone) {
    if (!fetchStarted_) {
      if (!s.httpFetcher()) {
        Fail("Download of \"" + e.address + "\": no HTTP client for " + source);
        return false;
      }
      fetchStarted_ = true;
      fetchDone_ = std::make_shared<FetchResult>();
      std::string url = source;
      if (!url.ends_with('/')) url += '/';
      // The generic form uses forward slashes on every platform, as a URL needs.
      url += e.file.generic_string();
      // The callback holds the slot weakly: a reply that arrives after the operation is gone finds
      // nothing to fill and is dropped.
      std::weak_ptr<FetchResult> slot = fetchDone_;
      s.httpFetcher()(url, [slot](bool ok, std::string body, std::string error) {
        if (auto r = slot.lock()) {
          r->done = true;
          r->ok = ok;
          r->body = std::move(body);
          r->error = std::move(error);
        }
      });
    }
    // A fetcher that replies within the call has filled the slot by now, and the file goes on to
    // Commit in the same step.
    if (!fetchDone_->done) return true;
    if (!fetchDone_->ok) {
      Fail("Download of \"" + e.address + "\" failed: " + fetchDone_->error);
      return false;
    }
    if (!Commit(s, e, fetchDone_->body)) return false;
    fileDone = true;
    return true;
  }

  struct FetchResult {
    bool done = false, ok = false;
    std::string body, error;
  };
  bool started_ = false;
  std::vector<ContentStore::Entry> files_;
  // Index of the file being fetched; equal to the number of files once all are in place.
  std::size_t current_ = 0;
  std::int64_t doneBytes_ = 0;
  // Bytes of the current file already moved from `pendingBytes_` to `buffer_`; used by folder
  // sources only.
  std::int64_t copied_ = 0;
  bool sourceOpen_ = false;
  std::string pendingBytes_;
  std::string buffer_;
  bool fetchStarted_ = false;
  std::shared_ptr<FetchResult> fetchDone_;
};

std::map<ContentStore*, std::shared_ptr<StoreLink>>& Links() {
  static std::map<ContentStore*, std::shared_ptr<StoreLink>> links;
  return links;
}

// Creates the link on first use; all operations of one store share it.
std::shared_ptr<StoreLink>& LinkOf(ContentStore* store) {
  auto& l = Links()[store];
  if (!l) l = std::make_shared<StoreLink>(StoreLink{store});
  return l;
}

// Nulls the link before forgetting it, because operations may still hold it. Erasing the key
// matters too: a later store at the same address must get a link of its own.
void DropLink(ContentStore* store) {
  LinkOf(store)->store = nullptr;
  Links().erase(store);
}

}  // namespace

// --- the store

ContentStore::ContentStore(World& world) : world_(world) {
  pumpHook_ = world_.AddNetworkPump([this] { Pump(); });
}

ContentStore::~ContentStore() {
  // The hook goes first, so Pump is no longer called on a store being torn down; then the link is
  // cut for the operations that handles still hold.
  pumpHook_.Reset();
  DropLink(this);
}

ContentStore* ContentStore::Current() {
  World* w = World::Current();
  return w ? &Of(*w) : nullptr;
}

// The environment variable counts only when it is set and not empty; otherwise the folder is
// relative to the working directory.
std::filesystem::path ContentStore::DefaultContentRoot() {
  const char* src = std::getenv("SKV_SOURCE_DIR");
  if (src && *src) return std::filesystem::path(src) / "content";
  return std::filesystem::path("content");
}

bool ContentStore::OpenDefault(std::string* error) {
  return AddCatalogue(DefaultContentRoot() / "catalogue.json", error);
}

// `index_` holds positions in `entries_`, so the two must be cleared together. Templates already
// held elsewhere live on, and the remote source stays set.
void ContentStore::ClearCatalogue() {
  entries_.clear();
  index_.clear();
  templateCache_.clear();
}

// All or nothing: entries are collected in `added`, and a failure returns before the store is
// changed. An entry replaces an earlier one of the same address, also within one file, where the
// last one wins.
bool ContentStore::AddCatalogue(const std::filesystem::path& catalogueFile, std::string* error) {
  auto fail = [&](const std::string& message) {
    const std::string text = "Content catalogue " + catalogueFile.string() + ": " + message;
    Log::Error(text);
    if (error) *error = text;
    return false;
  };
  bool ok = false;
  const std::string text = ReadFile(catalogueFile, ok);
  if (!ok) return fail("cannot be read");
  std::string parseError;
  const Json doc = Json::Parse(text, &parseError);
  if (!doc.IsObject()) return fail(doc.IsMissing() ? "not valid JSON: " + parseError : "must be an object");
  const std::filesystem::path folder = catalogueFile.parent_path();

  std::vector<Entry> added;
  const Json list = doc["entries"];
  if (!list.IsArray()) return fail("\"entries\" must be an array");
  for (const Json& j : list.Elements()) {
    Entry e;
    e.address = j["address"].GetString();
    const std::string where = "entry \"" + e.address + "\"";
    if (!j["address"].IsString() || e.address.empty()) return fail("an entry needs an \"address\" text");
    if (!j["file"].IsString()) return fail(where + " needs a \"file\" text");
    const std::filesystem::path file = j["file"].GetString();
    if (!SafeRelative(file)) return fail(where + ": the file must be a relative path inside the catalogue folder");
    const std::string kind = j["kind"].GetString("template");
    if (kind != "template" && kind != "asset") return fail(where + ": unknown kind \"" + kind + "\"");
    e.isTemplate = kind == "template";
    if (j["labels"].NotNull()) {
      if (!j["labels"].IsArray()) return fail(where + ": \"labels\" must be an array of texts");
      for (const Json& l : j["labels"].Elements()) {
        if (!l.IsString()) return fail(where + ": \"labels\" must be an array of texts");
        e.labels.push_back(l.GetString());
      }
    }
    if (j["remote"].NotNull()) {
      const Json r = j["remote"];
      if (!r["size"].IsInt() || r["size"].GetInt64() < 0) return fail(where + ": remote entries need a \"size\" >= 0");
      e.remote = true;
      e.remoteSize = r["size"].GetInt64();
      e.remoteMd5 = r["md5"].GetString();
      // Md5Hex writes lower case and the comparison is exact.
      std::transform(e.remoteMd5.begin(), e.remoteMd5.end(), e.remoteMd5.begin(),
                     [](unsigned char c) { return char(std::tolower(c)); });
      // Stays relative, because it is joined both to the remote source and to the cache folder. A
      // local file is joined to the catalogue folder at once.
      e.file = file;
    } else {
      e.file = folder / file;
    }
    // A misspelt key, such as "label" for "labels", fails the catalogue instead of being silently
    // ignored.
    for (const auto& [key, value] : j.Members())
      if (key != "address" && key != "file" && key != "kind" && key != "labels" && key != "remote")
        return fail(where + ": unknown key \"" + key + "\"");
    added.push_back(std::move(e));
  }
  // A catalogue that names no source leaves the one set earlier in place. A relative folder is
  // taken from the catalogue's own folder.
  if (doc["remote"]["source"].IsString()) {
    const std::string source = doc["remote"]["source"].GetString();
    remoteSource_ = IsUrl(source) || std::filesystem::path(source).is_absolute() ? source : (folder / source).string();
  }
  for (Entry& e : added) {
    // The next load must read the new file; current holders of the old template keep it.
    templateCache_.erase(e.address);
    if (auto it = index_.find(e.address); it != index_.end()) {
      // Replaced in its old position, so the other positions in `index_` stay right and the
      // listing order is kept.
      entries_[it->second] = std::move(e);
    } else {
      // The size before the push is the position the entry will get. The address is read first,
      // since the push moves it away.
      index_.emplace(e.address, entries_.size());
      entries_.push_back(std::move(e));
    }
  }
  return true;
}

std::string_view ContentStore::VariantSuffix(Variant variant) {
  switch (variant) {
    case Variant::Landscape: return " Landscape";
    case Variant::Portrait: return " Portrait";
    case Variant::None: break;
  }
  return "";
}

// An exact match wins over the variant. With the portrait variant, "Menu" gives "Menu" if that is
// listed, else "Menu Portrait", else an empty text.
std::string ContentStore::ResolveAddress(std::string_view address) const {
  if (address.empty()) return {};
  if (index_.find(address) != index_.end()) return std::string(address);
  if (variant_ != Variant::None) {
    std::string v = std::string(address) + std::string(VariantSuffix(variant_));
    if (index_.find(v) != index_.end()) return v;
  }
  return {};
}

// Does not try variants, so callers resolve the address first. The pointer leads into `entries_`
// and is good only until the catalogue changes.
const ContentStore::Entry* ContentStore::FindEntry(std::string_view resolvedAddress) const {
  auto it = index_.find(resolvedAddress);
  return it == index_.end() ? nullptr : &entries_[it->second];
}

std::vector<std::string> ContentStore::AddressesOfLabel(std::string_view label) const {
  std::vector<std::string> out;
  for (const Entry& e : entries_)
    if (std::find(e.labels.begin(), e.labels.end(), label) != e.labels.end()) out.push_back(e.address);
  return out;
}

std::vector<std::string> ContentStore::AllAddresses() const {
  std::vector<std::string> out;
  for (const Entry& e : entries_) out.push_back(e.address);
  return out;
}

std::filesystem::path ContentStore::cacheFolder() const {
  if (!cacheFolder_.empty()) return cacheFolder_;
  return Prefs::DefaultPath().parent_path() / "content-cache";
}

std::filesystem::path ContentStore::LocalPath(const Entry& entry) const {
  return entry.remote ? cacheFolder() / entry.file : entry.file;
}

// Compares the size first, which needs no reading; a listed checksum then costs a read of the
// whole file on each call. A catalogue that lists a new size or checksum thus makes the old copy
// count as missing.
bool ContentStore::IsCached(const Entry& entry) const {
  if (!entry.remote) return true;
  std::error_code ec;
  const auto path = LocalPath(entry);
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || static_cast<std::int64_t>(size) != entry.remoteSize) return false;
  if (entry.remoteMd5.empty()) return true;
  bool ok = false;
  // `ok` stands after && so that it is read once ReadFile has set it.
  return Md5Hex(ReadFile(path, ok)) == entry.remoteMd5 && ok;
}

std::vector<const ContentStore::Entry*> ContentStore::MissingRemoteEntries(std::string_view label) const {
  std::vector<const Entry*> out;
  for (const std::string& address : AddressesOfLabel(label)) {
    const Entry* e = FindEntry(address);
    if (e->remote && !IsCached(*e)) out.push_back(e);
  }
  return out;
}

// Expired entries stay in the map until their address is loaded or listed again, so they are left
// out of the count.
std::size_t ContentStore::cachedTemplateCount() const {
  std::size_t n = 0;
  for (const auto& [address, weak] : templateCache_)
    if (!weak.expired()) ++n;
  return n;
}

std::shared_ptr<const ContentTemplate> ContentStore::LoadTemplateNow(std::string_view address, std::string& error) {
  std::vector<std::string> loading;
  return ReadTemplate(std::string(address), loading, error);
}

// Recurses through the resolver for each template reference, with `loading` as the chain of
// templates being read. If A refers to B and B to A, the chain is A, B when A is asked for again,
// and the load fails instead of recursing without end.
std::shared_ptr<const ContentTemplate> ContentStore::ReadTemplate(const std::string& address,
                                                                  std::vector<std::string>& loading,
                                                                  std::string& error) {
  const std::string resolved = ResolveAddress(address);
  const Entry* e = FindEntry(resolved);
  if (!e) {
    error = "Unknown content address \"" + address + "\"";
    return nullptr;
  }
  if (auto it = templateCache_.find(resolved); it != templateCache_.end())
    if (auto t = it->second.lock()) return t;
  if (!e->isTemplate) {
    error = "Content \"" + resolved + "\" is an asset, not a template";
    return nullptr;
  }
  if (std::find(loading.begin(), loading.end(), resolved) != loading.end()) {
    error = "Content \"" + resolved + "\" refers to itself through its template references";
    return nullptr;
  }
  if (e->remote && !IsCached(*e)) {
    error = "Content \"" + resolved + "\" is remote and not downloaded";
    return nullptr;
  }
  bool ok = false;
  const auto path = LocalPath(*e);
  const std::string text = ReadFile(path, ok);
  if (!ok) {
    error = "Content \"" + resolved + "\": cannot read " + path.string();
    return nullptr;
  }
  loading.push_back(resolved);
  ContentTemplate::Resolver resolve = [this, &loading](std::string_view dep, std::string& err) {
    return ReadTemplate(std::string(dep), loading, err);
  };
  auto t = ContentTemplate::FromText(resolved, text, resolve, error, false);
  // Taken off once read, so two templates that both refer to a third are not mistaken for a cycle.
  loading.pop_back();
  // Stored only when complete, and weakly: the caller must hold the returned pointer to keep it
  // cached.
  if (t) templateCache_[resolved] = t;
  return t;
}

template <typename Op>
std::shared_ptr<Op> ContentStore::Start(std::string_view name) {
  auto op = std::make_shared<Op>();
  op->name = std::string(name);
  op->link = LinkOf(this);
  op->self = op;
  op->startFrame = world_.frameCount();
  // The queue holds the operation strongly, so it runs to its end even if the caller drops the
  // handle without calling Release.
  pending_.push_back(op);
  return op;
}

TemplateHandle ContentStore::LoadTemplateAsync(std::string_view address) {
  return TemplateHandle(Start<LoadTemplateOp>(address));
}

AssetHandle ContentStore::LoadAssetAsync(std::string_view address) { return AssetHandle(Start<LoadAssetOp>(address)); }

InstanceHandle ContentStore::InstantiateAsync(std::string_view address, Node* parent, bool instantiateInWorldSpace) {
  auto op = Start<InstantiateOp>(address);
  // Can be set after queuing, because nothing is stepped before Pump runs on a later frame.
  op->parent = Weak<Node>(parent);
  op->hasParent = parent != nullptr;
  op->worldSpace = instantiateInWorldSpace;
  return InstanceHandle(op);
}

void ContentStore::TrackInstance(Node* instance, std::shared_ptr<ContentOperation> op) {
  if (instance && op) instances_.emplace_back(Weak<Node>(instance), std::move(op));
}

std::size_t ContentStore::liveInstanceCount() const {
  return static_cast<std::size_t>(std::count_if(
      instances_.begin(), instances_.end(), [](const auto& i) { return i.first.IsAlive() && !i.second->released; }));
}

// Returns false for null and for nodes that are not tracked. The entry is erased before the
// reference is dropped, so code run by the release no longer finds it; the local copy keeps the
// operation alive meanwhile.
bool ContentStore::ReleaseInstance(Node* instance) {
  if (!instance) return false;
  for (auto it = instances_.begin(); it != instances_.end(); ++it) {
    if (it->first.Get() == instance) {
      auto op = it->second;
      instances_.erase(it);
      op->DropReference();
      if (!op->released) Destroy(instance);  // other references remain: the instance goes all the same
      return true;
    }
  }
  return false;
}

LocationsHandle ContentStore::LoadResourceLocationsAsync(std::string_view label) {
  return LocationsHandle(Start<LocationsOp>(label));
}

SizeHandle ContentStore::GetDownloadSizeAsync(std::string_view label) { return SizeHandle(Start<SizeOp>(label)); }

DownloadHandle ContentStore::DownloadDependenciesAsync(std::string_view label) {
  return DownloadHandle(Start<DownloadOp>(label));
}

void ContentStore::Pump() {
  const std::int64_t frame = world_.frameCount();
  // Works on a copy, because a completion may start new operations and so grow `pending_`. Those
  // carry the current frame number and wait for a later one.
  auto ops = pending_;
  FrameBudget budget(frameBudgetMs_, budgetClock_);
  for (auto& op : ops) {
    if (op->released || op->done || op->startFrame >= frame) continue;
    if (!budget.TryStart()) break;  // the rest steps next frame, in the same order
    op->Step();
  }
  pending_.erase(
      std::remove_if(pending_.begin(), pending_.end(), [](const auto& op) { return op->released || op->done; }),
      pending_.end());
  // Tracked instances only go when something is destroyed (a released one is destroyed too).
  if (!instancesMayHaveGone_) return;
  instancesMayHaveGone_ = false;
  // Drops the list's hold on the operation; once no handle holds it either, the operation goes and
  // lets go of its template.
  instances_.erase(std::remove_if(instances_.begin(), instances_.end(),
                                  [](const auto& i) { return !i.first.IsAlive() || i.second->released; }),
                   instances_.end());
}

}  // namespace engine
