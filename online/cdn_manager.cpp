/*
 * Delivers single files to handlers chained on a request, from a disk cache or by download.
 * GetBytes and SetImageSprite start the RequestBytes routine, which waits a frame, tries the cache
 * and otherwise downloads and passes the reply to Finish. Both routes report through CallOnSuccess
 * or CallOnFail of the shared RequestInstance. A file's age is taken from its last write time, so
 * the cache needs no index.
 */
#include "online/cdn_manager.h"

#include <exception>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include "engine/core/log.h"
#include "engine/data/prefs.h"
#include "game/helpers/util.h"
#include "game/settings/config.h"

namespace Skarnvald {

namespace fs = std::filesystem;

namespace {

// Silent unless DEBUG is on. Errors that must show regardless go straight to engine::Log::Error.
template <typename... Values>
void CdnLog(engine::LogLevel level, const Values&... values) {
  if (!CDNManager::DEBUG()) return;
  engine::Log::Write(level, "[CDN] " + Util::GetLogString(values...));
}

// Gives nothing for bytes that are no picture and for any picture of exactly 8 by 8, so real
// content cannot use that size.
std::optional<CDNManager::Texture2D> Decode(const std::string& file, const std::string& bytes) {
  std::optional<engine::ImageInfo> info = engine::ImageInfo::Read(bytes);
  if (!info) return std::nullopt;
  // The placeholder the platform hands back for pictures it cannot read.
  if (info->width == 8 && info->height == 8) {
    engine::Log::Error("STUPID QUESTION MARK");
    return std::nullopt;
  }
  return CDNManager::Texture2D{"cdn:" + file, *info};
}

}  // namespace

// --- RequestInstance

CDNManager::RequestInstance& CDNManager::RequestInstance::OnSuccess(std::function<void()> handler) {
  // The parameter type of the callable selects the overload, so a lambda taking auto would be
  // ambiguous. Handlers add up and run in the order they were chained; one added after delivery is
  // not called.
  _onSuccess.push_back(std::move(handler));
  return *this;
}
CDNManager::RequestInstance& CDNManager::RequestInstance::OnSuccess(std::function<void(const std::string&)> handler) {
  _onSuccessString.push_back(std::move(handler));
  return *this;
}
CDNManager::RequestInstance& CDNManager::RequestInstance::OnSuccess(std::function<void(const Bytes&)> handler) {
  _onSuccessBytes.push_back(std::move(handler));
  return *this;
}
CDNManager::RequestInstance& CDNManager::RequestInstance::OnSuccess(std::function<void(const Texture2D&)> handler) {
  _onSuccessTexture.push_back(std::move(handler));
  return *this;
}
CDNManager::RequestInstance& CDNManager::RequestInstance::OnSuccess(std::function<void(const Sprite&)> handler) {
  _onSuccessSprite.push_back(std::move(handler));
  return *this;
}
CDNManager::RequestInstance& CDNManager::RequestInstance::OnFail(
    std::function<void(const std::string&, std::int64_t)> handler) {
  _onFail.push_back(std::move(handler));
  return *this;
}
CDNManager::RequestInstance& CDNManager::RequestInstance::SetImageSprite(engine::Image* image) {
  // Held weakly, because the image may be destroyed while the download runs. A second call
  // replaces the target.
  _image = engine::Weak<engine::Image>(image);
  return *this;
}

void CDNManager::RequestInstance::CallOnFail(const std::string& error, std::int64_t code) {
  // Set first, so a failure handler that asks done() sees true. The list is copied so that a
  // handler may chain another without upsetting the loop.
  done_ = true;
  auto handlers = _onFail;
  for (auto& h : handlers)
    if (h) h(error, code);
}

bool CDNManager::RequestInstance::CanDeliver(const std::string& file, const std::string& bytes) const {
  // The id is tested as well, so a target whose image no longer resolves still counts as asking
  // for a picture. Requests for bytes or text alone skip decoding and accept any content.
  const bool wantsPicture =
      _image.Get() || _image.id() != engine::ObjectId{} || !_onSuccessTexture.empty() || !_onSuccessSprite.empty();
  return !wantsPicture || Decode(file, bytes).has_value();
}

// Runs the target image first, then the plain, byte, text, texture and sprite handlers. Decoding
// waits until a picture is needed, and its result is shared by the later steps. A false result
// does not mean that no handler ran: those before the failing step already have.
bool CDNManager::RequestInstance::CallOnSuccess(const std::string& file, const std::string& bytes) {
  bool ok = true;
  std::optional<Texture2D> texture;
  std::optional<Sprite> sprite;
  auto makeSprite = [&]() -> bool {
    if (sprite) return true;
    if (!texture) texture = Decode(file, bytes);
    if (!texture) return false;
    sprite = Sprite{texture->name, *texture};
    return true;
  };
  // A throwing handler ends the delivery, skips the handlers after it and is reported as a failure
  // instead of escaping into the routine.
  try {
    if (_image.Get() || _image.id() != engine::ObjectId{}) {
      if (makeSprite()) {
        // Asked again, since the image may be gone; the bytes must decode even then.
        if (engine::Image* image = _image.Get()) image->SetSprite(sprite->name);
      } else {
        ok = false;
      }
    }
    if (ok) {
      for (auto& h : _onSuccess)
        if (h) h();
      if (!_onSuccessBytes.empty()) {
        // One copy serves all byte handlers and is made only if there are some.
        Bytes raw(bytes.begin(), bytes.end());
        for (auto& h : _onSuccessBytes)
          if (h) h(raw);
      }
      for (auto& h : _onSuccessString)
        if (h) h(bytes);
      if (!_onSuccessTexture.empty()) {
        if (!texture) texture = Decode(file, bytes);
        if (texture) {
          for (auto& h : _onSuccessTexture)
            if (h) h(*texture);
        } else {
          ok = false;
        }
      }
      if (ok && !_onSuccessSprite.empty()) {
        if (makeSprite()) {
          for (auto& h : _onSuccessSprite)
            if (h) h(*sprite);
        } else {
          ok = false;
        }
      }
    }
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Call on success fail ") + e.what());
    // The code is 200 because the bytes did arrive. A refused name reports 0, a failed download
    // the status of its reply.
    CallOnFail(std::string("Call Success Exception\n") + e.what(), 200);
    return false;
  } catch (...) {
    engine::Log::Error("Call on success fail");
    CallOnFail("Call Success Exception\n", 200);
    return false;
  }
  if (!ok) {
    CallOnFail("Call Success Error\n", 200);
    return false;
  }
  // Set after the handlers, so done() is still false while they run.
  done_ = true;
  return true;
}

// --- CDNManager

void CDNManager::Awake() {
  // An address set beforehand is kept. The slash is needed because GetUrl joins address and file
  // name without one.
  if (CDNCallurl.empty()) {
    std::string base = Config::CDN_URL();
    if (!base.empty()) CDNCallurl = base + "/";
  }
}

bool CDNManager::IsSafeFileName(const std::string& filename) {
  // A backslash separates folders on some platforms, and a null character would cut the name short
  // in system calls.
  if (filename.empty() || filename.find('\\') != std::string::npos || filename.find('\0') != std::string::npos)
    return false;
  fs::path p(filename);
  // Three tests, because on Windows "C:x" has a root name and "/x" a root directory without either
  // being absolute.
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
  for (const auto& part : p) {
    // Whole parts are compared: "a..b" passes, while "a/../b" is refused even though it would stay
    // inside.
    if (part == "..") return false;
  }
  return true;
}

fs::path CDNManager::CacheFolder() const {
  fs::path base = persistentDataPath.empty() ? engine::Prefs::DefaultPath().parent_path() : persistentDataPath;
  // CachePath must be relative, as an absolute one would replace the base in this join.
  return base / CachePath;
}

// An empty result marks a refused name, and callers must test for it. Normalizing lets "a/./b" and
// "a//b" share one cache file.
fs::path CDNManager::GetCachePath(const std::string& filename) const {
  if (!IsSafeFileName(filename)) return {};
  return CacheFolder() / fs::path(filename).lexically_normal();
}

std::optional<double> CDNManager::AgeMinutes(const fs::path& path) const {
  std::error_code ec;
  fs::file_time_type written = fs::last_write_time(path, ec);
  if (ec) return std::nullopt;
  // File times use their own clock and are converted before subtracting. 90 seconds give 1.5; a
  // write time ahead of now() gives a negative age, which counts as fresh.
  auto age = now() - std::chrono::file_clock::to_sys(written);
  return std::chrono::duration<double, std::ratio<60>>(age).count();
}

// False also for a missing file or an unreadable time, so false does not prove that a usable file
// exists.
bool CDNManager::IsCacheFileExpired(const fs::path& path) const {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  std::optional<double> minutes = AgeMinutes(path);
  if (!minutes) return false;
  CdnLog(engine::LogLevel::Info, "File exists", *minutes, " MINUTES");
  // The limit itself counts as expired: with the default of 2160 minutes, a file is stale at
  // exactly 36 hours.
  return *minutes >= cacheLifeMinutes;
}

std::optional<std::string> CDNManager::LoadFromCache(const std::string& filename) const {
  fs::path path = GetCachePath(filename);
  if (path.empty()) return std::nullopt;
  CdnLog(engine::LogLevel::Info, "Load from cache", filename);
  std::error_code ec;
  // The existence test has to stand beside the expiry test, which reports a missing file as not
  // expired.
  if (!fs::is_regular_file(path, ec) || IsCacheFileExpired(path)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream data;
  data << in.rdbuf();
  return data.str();
}

bool CDNManager::SaveToCache(const std::string& filename, const std::string& data) const {
  fs::path path = GetCachePath(filename);
  if (path.empty()) {
    engine::Log::Error("[CDN] refused cache file name: " + filename);
    return false;
  }
  CdnLog(engine::LogLevel::Info, "save cache BYTES", data.size());
  std::error_code ec;
  // The error is not examined here; without the folder, the write below fails and is reported.
  fs::create_directories(path.parent_path(), ec);
  // A new file, so its lifetime starts anew; written aside and renamed into place.
  fs::remove(path, ec);
  fs::path temp = path;
  // "a/b.png" becomes "a/b.png.part" in the same folder, so the rename stays within one file
  // system.
  temp += ".part";
  {
    // The block closes the stream, which flushes its buffer, before the file is renamed.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    if (!out) {
      fs::remove(temp, ec);
      engine::Log::Error("[CDN] could not write the cache file " + filename);
      return false;
    }
  }
  fs::rename(temp, path, ec);
  if (ec) {
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

void CDNManager::ClearCache() const { CleanCacheDir(CacheFolder(), true); }
void CDNManager::CleanCache() const { CleanCacheDir(CacheFolder(), false); }

// Removes files and then subfolders left empty; the folder first passed in stays. With allfiles
// false, fresh files and those of unknown age are kept.
void CDNManager::CleanCacheDir(const fs::path& path, bool allfiles) const {
  std::error_code ec;
  if (!fs::is_directory(path, ec)) return;
  std::vector<fs::path> folders;
  for (const auto& entry : fs::directory_iterator(path, ec)) {
    // A link to a folder is not followed, so cleaning cannot reach outside the cache; removing it
    // deletes just the link.
    if (entry.is_directory(ec) && !entry.is_symlink(ec)) {
      folders.push_back(entry.path());
    } else if (allfiles || IsCacheFileExpired(entry.path())) {
      CdnLog(engine::LogLevel::Info, "FILE", entry.path().filename().string());
      fs::remove(entry.path(), ec);
    }
  }
  // Subfolders wait until the listing is finished, so that they are not removed while it is being
  // read.
  for (const auto& folder : folders) {
    CdnLog(engine::LogLevel::Info, "DIR", folder.filename().string());
    CleanCacheDir(folder, allfiles);
    if (fs::is_empty(folder, ec)) fs::remove(folder, ec);
  }
}

CDNManager::RequestPtr CDNManager::GetBytes(const std::string& file, bool cache) {
  auto instance = std::make_shared<RequestInstance>();
  // The routine shares ownership of the request, so the caller may drop the returned pointer.
  StartRoutine(RequestBytes(file, cache, instance));
  return instance;
}

CDNManager::RequestPtr CDNManager::SetImageSprite(const std::string& file, engine::Image* image, bool cache) {
  auto instance = std::make_shared<RequestInstance>();
  instance->SetImageSprite(image);
  StartRoutine(RequestBytes(file, cache, instance));
  return instance;
}

// The parameters are values because the routine outlives the call; references could dangle after
// the first wait.
engine::Routine CDNManager::RequestBytes(std::string filename, bool checkCache, RequestPtr instance) {
  // Shared with the download callback, so storing the reply stays valid even if the routine has
  // ended by then.
  auto response = std::make_shared<std::optional<engine::HttpResponse>>();
  std::optional<std::string> cached;
  CdnLog(engine::LogLevel::Info, "request bytes", filename);
  // Handlers are chained after the call returns.
  co_await engine::NextFrame();
  if (!IsSafeFileName(filename)) {
    CdnLog(engine::LogLevel::Error, "error:", "refused file name", "file:", filename);
    instance->CallOnFail("Refused file name", 0);
    co_return;
  }
  if (checkCache) cached = LoadFromCache(filename);
  if (cached) {
    if (instance->CanDeliver(filename, *cached)) {
      // The result is ignored: a handler that throws has already been reported, and fetching the
      // file again would not help.
      instance->CallOnSuccess(filename, *cached);
      co_return;
    }
    // A damaged cache file would fail every later request until it expires.
    engine::Log::Error("[CDN] the cached file " + filename + " does not decode; it is removed and fetched again");
    std::error_code ec;
    fs::remove(GetCachePath(filename), ec);
  }
  http->Download(GetUrl(filename), {}, [response](const engine::HttpResponse& got) { *response = got; });
  // The wait holds a plain pointer: the frame keeps the reply alive (g++ 12 mishandles
  // owning captures of a temporary awaited in place).
  const std::optional<engine::HttpResponse>* reply = response.get();
  // There is no time limit here, so the wait ends only when Download calls back, for failures too.
  co_await engine::Until([reply] { return reply->has_value(); });
  Finish(filename, checkCache, *instance, **response);
}

void CDNManager::Finish(const std::string& filename, bool checkCache, RequestInstance& instance,
                        const engine::HttpResponse& r) const {
  // Any status but 200 is a failure, including other 2xx codes. Without an error text from the
  // transfer, a 404 is reported as "HTTP 404".
  if (r.transfer_failed || r.status != 200) {
    std::string error = r.error.empty() ? "HTTP " + std::to_string(r.status) : r.error;
    CdnLog(engine::LogLevel::Error, "error:", error, "file:", filename, "code:", r.status);
    instance.CallOnFail(error, r.status);
    return;
  }
  // Delivery comes before saving, so a picture that does not decode never enters the cache. An
  // empty body is delivered but not stored.
  bool delivered = instance.CallOnSuccess(filename, r.body);
  if (delivered && checkCache && !r.body.empty()) SaveToCache(filename, r.body);
}

}  // namespace Skarnvald
