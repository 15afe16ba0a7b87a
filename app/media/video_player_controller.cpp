/*
 * Runs one video from request to end. Play stores the settings and asks the video manager for the
 * clip; StartClipPreparation then prepares it, and the player's prepared event leads through
 * StartPlayback to the choice of picture. Playback ends in Stop, whether the clip ran out, a
 * maximum duration passed, a minimum was reached or another Play came in. The player events are
 * connected only while the component is enabled, so a disabled controller neither starts a
 * prepared clip nor reacts to its end.
 */
#include "app/media/video_player_controller.h"

#include "app/media/audio_manager.h"
#include "app/media/video_manager.h"
#include "app/startup/asset_manager.h"
#include "engine/core/node.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "game/helpers/tween_helper.h"
#include "game/helpers/util.h"

namespace Skarnvald {

namespace {
bool Landscape() { return ContentAddressHelper::ContentFormatIsLandscape(); }
void ShowImage(engine::RawImage* image, bool show) {
  if (image && image->node()) image->node()->SetActive(show);
}
}  // namespace

VideoPlayerController* VideoPlayerController::Create(engine::Node* parent) {
  engine::Node* node = engine::Node::Create("Video Player", parent);
  // The node stays inactive while it is put together. OnEnable returns early when videoPlayer is
  // not set, and the events would then stay unconnected.
  node->SetActive(false);
  auto* c = node->AddComponent<VideoPlayerController>();
  c->videoPlayer = node->AddComponent<engine::VideoPlayer>();
  engine::Node* canvasNode = engine::Canvas::CreateRoot("Video Canvas");
  canvasNode->SetParent(node, false);
  c->videoPlayerCanvas = canvasNode->GetComponent<engine::Canvas>();
  c->canvasGroup = canvasNode->AddComponent<engine::CanvasGroup>();
  // The video covers the whole screen in either format.
  auto fullScreen = [](engine::Node* n) {
    n->GetComponent<engine::RectTransform>()->Stretch();
    return n;
  };
  c->renderTargetHolder = fullScreen(engine::Canvas::CreateRectNode("Render Targets", canvasNode));
  c->renderTargetLandscape =
      fullScreen(engine::Canvas::CreateRectNode("Landscape", c->renderTargetHolder))->AddComponent<engine::RawImage>();
  c->renderTargetPortrait =
      fullScreen(engine::Canvas::CreateRectNode("Portrait", c->renderTargetHolder))->AddComponent<engine::RawImage>();
  node->SetActive(true);
  return c;
}

// Gives null when the asset manager's service is not a VideoManager; Play checks for that.
VideoManager* VideoPlayerController::Videos() const {
  if (videoManager) return videoManager;
  return dynamic_cast<VideoManager*>(AssetManager::Video());
}

void VideoPlayerController::OnEnable() {
  if (!videoPlayer) return;
  prepared_ = videoPlayer->prepareCompleted.Add([this](engine::VideoPlayer&) { StartPlayback(); });
  // A looping clip also arrives here at the end of a pass and has to carry on.
  ended_ = videoPlayer->loopPointReached.Add([this](engine::VideoPlayer& p) {
    if (!p.isLooping()) Stop();
  });
  error_ = videoPlayer->errorReceived.Add([this](engine::VideoPlayer&, const std::string& message) {
    Util::LogError("VideoPlayer error: " + message);
    errorReceived = true;
  });
}

void VideoPlayerController::OnDisable() {
  if (!videoPlayer) return;
  prepared_.Reset();
  ended_.Reset();
  error_.Reset();
}

void VideoPlayerController::Play(const PlaybackSettings& settings) {
  // Stored because the prepared event brings no settings along; StartPlayback reads them from
  // here.
  CurrentPlaybackSettings = settings;
  if (!videoPlayer) return;
  videoPlayer->SetLooping(settings.Loop);
  // The image stays hidden until playback begins, when SetRenderTarget shows it with the current
  // texture.
  ShowImage(settings.CustomTarget.Get(), false);
  // Ends the running clip first, so its OnPlaybackStop comes before the new clip's
  // OnPlaybackStart.
  if (videoPlayer->isPlaying()) Stop();
  if (AudioManager* audio = AudioManager::Instance())
    videoPlayer->SetTargetAudioSource(0, audio->videoPlayerAudioSource);
  VideoManager* videos = Videos();
  std::string address = ContentAddressHelper::GetVideoAddressFromType(settings.Type);
  if (!videos) {
    Util::LogError("Video address '" + address + "' not found.");
    return;
  }
  // Loading takes time and the controller may be destroyed meanwhile, so the callback holds a weak
  // reference and gives up when it is gone.
  engine::Weak<VideoPlayerController> self(this);
  videos->LoadVideo(
      address,
      [self, settings](engine::VideoClipPtr clip) {
        VideoPlayerController* c = self.Get();
        if (!c || !c->videoPlayer) return;
        c->videoPlayer->SetClip(std::move(clip));
        if (c->isActiveAndEnabled()) c->StartRoutine(c->StartClipPreparation(settings));
      },
      [](const std::string& message) { Util::LogError(message); });
}

engine::Routine VideoPlayerController::StartClipPreparation(PlaybackSettings settings) {
  videoPlayer->Prepare();
  // Unscaled time keeps the limit working while game time is paused or slowed. Preparation begun
  // at 12.0 is waited for until 15.0.
  double deadline = engine::Time::unscaledTime() + PREPARE_TIME_OUT;
  while (!videoPlayer->isPrepared() && engine::Time::unscaledTime() < deadline) co_await engine::NextFrame();
  if (videoPlayer->isPrepared() && settings.MaxDuration > 0) {
    // The maximum counts from the end of preparation, not from the call to Play: prepared at 12.4
    // with a maximum of 1, the clip is cut at 13.4. The wait also ends as soon as playback does.
    deadline = engine::Time::unscaledTime() + settings.MaxDuration;
    while (engine::Time::unscaledTime() < deadline && videoPlayer->isPlaying()) co_await engine::NextFrame();
    // If the clip ended by itself, Stop has already run, so OnPlaybackStop can be called twice for
    // one clip. After a player error the maximum cuts nothing.
    if (!errorReceived) Stop();
  }
}

void VideoPlayerController::StartPlayback() {
  SetRenderTarget(CurrentPlaybackSettings);
  if (videoPlayer) videoPlayer->Play();
  if (OnPlaybackStart) OnPlaybackStart();
}

// Full screen wins over a custom image. With neither, the clip plays without a picture.
void VideoPlayerController::SetRenderTarget(const PlaybackSettings& settings) {
  if (settings.IsFullscreen) {
    SetFullScreenRenderTarget();
    return;
  }
  if (engine::RawImage* image = settings.CustomTarget.Get()) {
    ShowImage(image, true);
    image->SetTexture(videoPlayer ? videoPlayer->texture() : nullptr);
  }
}

void VideoPlayerController::SetFullScreenRenderTarget() {
  // Read anew at each start, so a changed screen format takes effect with the next video. Both
  // images are set because the other one may still be active from before.
  bool landscape = Landscape();
  ShowImage(renderTargetLandscape, landscape);
  ShowImage(renderTargetPortrait, !landscape);
  if (engine::RawImage* shown = landscape ? renderTargetLandscape : renderTargetPortrait)
    shown->SetTexture(videoPlayer ? videoPlayer->texture() : nullptr);
  ToggleFullscreenRenderTargetHolder(true);
  if (videoPlayerCanvas) videoPlayerCanvas->SetEnabled(true);
  TweenHelper::FadeInCanvasGroup(canvasGroup, FADE_IN_TIME);
}

void VideoPlayerController::ToggleFullscreenRenderTargetHolder(bool on) {
  if (renderTargetHolder) renderTargetHolder->SetActive(on);
}

// Also runs when nothing is playing, for example from Awake, and calls OnPlaybackStop then too.
void VideoPlayerController::Stop() {
  if (IsDestroying()) return;
  if (videoPlayer) {
    videoPlayer->Stop();
    videoPlayer->SetClip(nullptr);
  }
  if (videoPlayerCanvas) videoPlayerCanvas->SetEnabled(false);
  if (canvasGroup) {
    // A fade still running would go on writing the alpha after it is set to 0 here.
    engine::Tweens::CancelAll(canvasGroup);
    canvasGroup->SetAlpha(0);
  }
  ToggleFullscreenRenderTargetHolder(false);
  if (OnPlaybackStop) OnPlaybackStop();
}

void VideoPlayerController::StopWithMinDuration(float timeInSeconds, std::function<void()> OnComplete) {
  double t = videoPlayer ? videoPlayer->time() : 0;
  // Past the minimum, or when idle, the caller is told at once and the clip is left to run to its
  // own end.
  if (!IsPlaying() || t >= timeInSeconds) {
    if (OnComplete) OnComplete();
    return;
  }
  // With a minimum of 6 and the clip at 2.5, 3.5 s are left: the fade starts after 3.4 s and the
  // stop follows at 3.5 s. If less than the fade time is left, the fade starts at once.
  float left = float(timeInSeconds - t);
  // Both steps are owned by this controller: gone with it, they do nothing.
  engine::Tweens::DelayedCall(this, std::max(0.0f, left - FADE_OUT_TIME), [this] {
    TweenHelper::FadeOutCanvasGroup(canvasGroup, FADE_OUT_TIME);
  }).SetUnscaledTime();
  engine::Tweens::DelayedCall(this, left, [this, OnComplete = std::move(OnComplete)] {
    // Called before Stop, so the caller can act while the video is still up; OnPlaybackStop comes
    // after it.
    if (OnComplete) OnComplete();
    Stop();
  }).SetUnscaledTime();
}

}  // namespace Skarnvald
