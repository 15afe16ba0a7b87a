#pragma once
// Knows the video addresses (label "Video", collected once at start-up) and loads clips.
// A video clip asset is the video file itself (WebM, Ogg, MP4: what the decoder reads), or
// JSON: { "name": "...", "length": seconds, "width": px, "height": px, "file": "x.webm" }
// with the file (optional) relative to the JSON.
#include <functional>
#include <string>
#include <vector>

#include "app/startup/i_video_manager.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/media/video_clip.h"

namespace Skarnvald {

class VideoManager : public engine::Component, public IVideoManager {
 public:
  static constexpr const char* LABEL_VIDEOS = "Video";

  std::vector<std::string> Addresses;

  engine::Routine Init(std::function<void()> OnComplete) override;
  bool VideoAddressExists(const std::string& address) const;
  void LoadVideo(const std::string& address, std::function<void(engine::VideoClipPtr)> OnSuccess,
                 std::function<void(const std::string&)> OnFail);
  // Calls back with the clip, or with none when the load failed.
  engine::Routine LoadAssetRoutine(std::string address, std::function<void(engine::VideoClipPtr)> callback);
};

}  // namespace Skarnvald
