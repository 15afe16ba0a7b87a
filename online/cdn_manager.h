#pragma once
// Single files from the content-delivery host, kept in a cache folder on the device for
// `cacheLifeMinutes` from the moment they were written. A request returns at once; its
// caller chains the handlers it wants (bytes, text, decoded picture, sprite, a target
// image) before the next frame, when delivery can start at the earliest.
//
// File names are paths below the cache folder: names that would leave it ("..", an
// absolute path, a backslash) are refused without a download. Nothing is written to the
// cache unless the download and its delivery both succeeded. A cached picture that does
// not decode is removed (with a logged error) and downloaded again, once.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/image_info.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/net/http.h"
#include "engine/ui/image.h"
#include "game/helpers/i_cdn_manager.h"

namespace Skarnvald {

class CDNManager : public engine::Component, public ICDNManager {
 public:
  using Bytes = std::vector<std::uint8_t>;
  using Clock = std::chrono::system_clock;

  // A decoded picture (the headless platform keeps its format and size).
  struct Texture2D {
    std::string name;
    engine::ImageInfo info;
  };
  struct Sprite {
    std::string name;
    Texture2D texture;
    float pivotX = 0.5f, pivotY = 0.5f;
    float pixelsPerUnit = 100;
  };

  class RequestInstance {
   public:
    RequestInstance& OnSuccess(std::function<void()> handler);
    RequestInstance& OnSuccess(std::function<void(const std::string&)> handler);
    RequestInstance& OnSuccess(std::function<void(const Bytes&)> handler);
    RequestInstance& OnSuccess(std::function<void(const Texture2D&)> handler);
    RequestInstance& OnSuccess(std::function<void(const Sprite&)> handler);
    RequestInstance& OnFail(std::function<void(const std::string&, std::int64_t)> handler);
    RequestInstance& SetImageSprite(engine::Image* image);

    // Delivery of downloaded or cached bytes; false (failure handlers called) when a
    // picture was asked for and the bytes are none, or a handler failed.
    bool CallOnSuccess(const std::string& file, const std::string& bytes);
    void CallOnFail(const std::string& error, std::int64_t code);
    // Whether `bytes` can reach every handler: false when a picture is asked for and the
    // bytes do not decode into one.
    bool CanDeliver(const std::string& file, const std::string& bytes) const;
    bool done() const { return done_; }

   private:
    std::vector<std::function<void()>> _onSuccess;
    std::vector<std::function<void(const std::string&)>> _onSuccessString;
    std::vector<std::function<void(const Bytes&)>> _onSuccessBytes;
    std::vector<std::function<void(const Texture2D&)>> _onSuccessTexture;
    std::vector<std::function<void(const Sprite&)>> _onSuccessSprite;
    std::vector<std::function<void(const std::string&, std::int64_t)>> _onFail;
    bool _cache = false;
    engine::Weak<engine::Image> _image;
    bool done_ = false;
  };
  using RequestPtr = std::shared_ptr<RequestInstance>;

  static bool DEBUG() { return _debug; }
  static void DEBUG(bool debug) { _debug = debug; }

  std::int32_t cacheLifeMinutes = 2160;
  // The content-delivery base address followed by "/" (from the CDN_URL setting when empty).
  std::string CDNCallurl;
  std::string CachePath = "cache/";
  // The application's persistent data folder (the preferences' folder when empty).
  std::filesystem::path persistentDataPath;
  // The clock file ages are measured with (tests put their own in).
  std::function<Clock::time_point()> now = [] { return Clock::now(); };
  engine::Http* http = &engine::Http::Main();

  RequestPtr GetBytes(const std::string& file, bool cache = true);
  RequestPtr GetString(const std::string& file, bool cache = true) { return GetBytes(file, cache); }
  RequestPtr GetTexture(const std::string& file, bool cache = true) { return GetBytes(file, cache); }
  RequestPtr GetSprite(const std::string& file, bool cache = true) { return GetBytes(file, cache); }
  RequestPtr SetImageSprite(const std::string& file, engine::Image* image, bool cache = true);

  std::string GetUrl(const std::string& file) const { return CDNCallurl + file; }
  // The cache file of `filename`; empty for a name that would leave the cache folder.
  std::filesystem::path GetCachePath(const std::string& filename) const;
  std::filesystem::path CacheFolder() const;
  std::optional<std::string> LoadFromCache(const std::string& filename) const;
  bool IsCacheFileExpired(const std::filesystem::path& path) const;
  bool SaveToCache(const std::string& filename, const std::string& data) const;
  void ClearCache() const;
  void CleanCache() const;

  // Whether `filename` is a relative path that stays below the cache folder.
  static bool IsSafeFileName(const std::string& filename);

 protected:
  void Awake() override;

 private:
  engine::Routine RequestBytes(std::string filename, bool checkCache, RequestPtr instance);
  void Finish(const std::string& filename, bool checkCache, RequestInstance& instance,
              const engine::HttpResponse& response) const;
  void CleanCacheDir(const std::filesystem::path& path, bool allfiles) const;
  std::optional<double> AgeMinutes(const std::filesystem::path& path) const;

  static inline bool _debug = false;
};

}  // namespace Skarnvald
