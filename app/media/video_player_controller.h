#pragma once
// Plays one video at a time, full screen (its own view, faded in and out) or into an image
// of a page. The clip is prepared with a 3 s limit; playback can be cut after a maximum
// duration, and ended no earlier than a minimum play time.
#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/media/video_player.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/raw_image.h"
#include "game/helpers/content_address_helper.h"

namespace Skarnvald {

class VideoManager;

class VideoPlayerController : public engine::Component {
 public:
  struct PlaybackSettings {
    ContentAddressHelper::VideoType Type = ContentAddressHelper::VideoType::LOADING_SPLASH;
    engine::Weak<engine::RawImage> CustomTarget;
    bool IsFullscreen = true;
    bool Loop = false;
    float MaxDuration = 0;  // 0 or less: no limit
  };

  static constexpr float PREPARE_TIME_OUT = 3.0f;
  static constexpr float FADE_IN_TIME = 0.1f;
  static constexpr float FADE_OUT_TIME = 0.1f;

  std::function<void()> OnPlaybackStart;
  std::function<void()> OnPlaybackStop;

  // --- editor data
  engine::VideoPlayer* videoPlayer = nullptr;
  engine::Canvas* videoPlayerCanvas = nullptr;
  engine::CanvasGroup* canvasGroup = nullptr;
  engine::RawImage* renderTargetLandscape = nullptr;
  engine::RawImage* renderTargetPortrait = nullptr;
  engine::Node* renderTargetHolder = nullptr;
  // Where clips come from (the asset manager's video service unless set).
  VideoManager* videoManager = nullptr;

  bool errorReceived = false;
  PlaybackSettings CurrentPlaybackSettings;

  // A node "Video Player" under `parent` with the player, the full-screen canvas, its
  // group and the two images.
  static VideoPlayerController* Create(engine::Node* parent = nullptr);

  void Play(const PlaybackSettings& settings);
  void Stop();
  void StopWithMinDuration(float timeInSeconds, std::function<void()> OnComplete);
  bool IsPlaying() const { return videoPlayer && videoPlayer->isPlaying(); }
  void ToggleFullscreenRenderTargetHolder(bool on);
  void SetRenderTarget(const PlaybackSettings& settings);
  void SetFullScreenRenderTarget();
  void StartPlayback();
  engine::Routine StartClipPreparation(PlaybackSettings settings);

 protected:
  void Awake() override { Stop(); }
  void OnEnable() override;
  void OnDisable() override;

 private:
  VideoManager* Videos() const;
  engine::Subscription prepared_, ended_, error_;
};

}  // namespace Skarnvald
