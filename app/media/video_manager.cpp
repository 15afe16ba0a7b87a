/*
 * Collects the addresses of all content labelled as video and turns an address into a clip. Init
 * has to finish before LoadVideo can accept anything, because each request is checked against the
 * collected list. An accepted request runs as a routine that waits for the asset and then calls
 * back.
 */
#include "app/media/video_manager.h"

#include <algorithm>
#include <filesystem>

#include "engine/content/content_store.h"
#include "game/helpers/util.h"

namespace Skarnvald {

// With no content store the list stays empty, but OnComplete is still called, so start-up code
// waiting for it goes on.
engine::Routine VideoManager::Init(std::function<void()> OnComplete) {
  if (engine::ContentStore* store = engine::ContentStore::Current()) {
    engine::LocationsHandle handle = store->LoadResourceLocationsAsync(LABEL_VIDEOS);
    co_await handle;
    if (handle.Succeeded())
      for (const auto& location : handle.Result()) Addresses.push_back(location.PrimaryKey);
    Util::LogWithColor(Util::DebugColor::WHITE, std::to_string(Addresses.size()) + " videos found.");
    // The keys were copied into Addresses above, so nothing refers to the result once it is
    // released.
    handle.Release();
  }
  if (OnComplete) OnComplete();
}

bool VideoManager::VideoAddressExists(const std::string& address) const {
  return std::find(Addresses.begin(), Addresses.end(), address) != Addresses.end();
}

void VideoManager::LoadVideo(const std::string& address, std::function<void(engine::VideoClipPtr)> OnSuccess,
                             std::function<void(const std::string&)> OnFail) {
  // OnFail is called before LoadVideo returns, and only for an unknown address. A load that fails
  // later reaches OnSuccess with an empty clip, which the receiver must expect.
  if (!VideoAddressExists(address)) {
    if (OnFail) OnFail("Video address '" + address + "' not found.");
    return;
  }
  StartRoutine(LoadAssetRoutine(address, [OnSuccess = std::move(OnSuccess)](engine::VideoClipPtr clip) {
    if (OnSuccess) OnSuccess(std::move(clip));
  }));
}

// The address is taken by value because the routine outlives the call that started it.
engine::Routine VideoManager::LoadAssetRoutine(std::string address,
                                               std::function<void(engine::VideoClipPtr)> callback) {
  engine::VideoClipPtr clip;
  if (engine::ContentStore* store = engine::ContentStore::Current()) {
    engine::AssetHandle handle = store->LoadAssetAsync(address);
    co_await handle;
    auto asset = handle.Result();
    // The clip is kept for the run: nothing releases the load.
    if (handle.Succeeded() && asset && asset->json.IsObject()) {
      const engine::Json& j = asset->json;
      std::string file = j["file"].GetString();
      // For an asset /c/intro.json with file "intro.webm" the path is /c/intro.webm. An empty file
      // gives an empty path, not the folder.
      clip = std::make_shared<engine::VideoClip>(
          j["name"].GetString(address), j["length"].GetDouble(0), j["width"].GetInt(1920), j["height"].GetInt(1080),
          file.empty() ? std::filesystem::path() : asset->path.parent_path() / file);
    } else if (handle.Succeeded() && asset && asset->path.extension() != ".json") {
      // The video file itself; the decoder learns its length and size when preparing.
      clip = std::make_shared<engine::VideoClip>(address, 0.0, 0, 0, asset->path);
    }
  }
  if (callback) callback(clip);
}

}  // namespace Skarnvald
