#pragma once
// A video player on a node. Prepare() readies the clip; Play() starts it (preparing first
// when needed). Play time advances with the world's unscaled clock; at the end of a clip
// the player raises loopPointReached and either starts over (looping) or stops. Errors
// are raised as errorReceived.
//
// A clip with a file, in a world with a decoder (VideoDecoders), is decoded: preparing
// opens it and ends when its first picture is decoded (length and size then come from the
// file); while playing, the texture shows the picture due at the play time, and the clock
// waits for a picture that is not decoded yet rather than skip it. A file that cannot be
// opened or decoded raises errorReceived and the player stays unprepared. Without a
// decoder or a file, preparing takes `prepareFrames` frames and nothing is drawn.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/media/audio_source.h"
#include "engine/media/render_texture.h"
#include "engine/media/video_clip.h"
#include "engine/media/video_decoder.h"

namespace engine {

class VideoPlayer : public Cloneable<VideoPlayer> {
 public:
  VideoPlayer() = default;
  // A copy takes the clip and settings, not the play state or the subscribers.
  VideoPlayer(const VideoPlayer& other)
      : Cloneable(other), prepareFrames(other.prepareFrames), clip_(other.clip_), looping_(other.looping_) {}

  const VideoClipPtr& clip() const { return clip_; }
  // Setting a clip (or none) stops and unprepares the player.
  void SetClip(VideoClipPtr clip);
  bool isLooping() const { return looping_; }
  void SetLooping(bool loop) { looping_ = loop; }

  void Prepare();
  bool isPrepared() const { return prepared_; }
  bool isPreparing() const { return preparing_; }
  void Play();
  void Pause();
  void Stop();
  bool isPlaying() const { return playing_; }
  double time() const { return time_; }
  double length() const;
  // Pictures written into the texture since the clip was prepared (0 without a decoder).
  int picturesShown() const { return stream_ ? stream_->picturesShown() : 0; }
  bool isDecoding() const { return stream_ != nullptr; }

  // The picture, made when the clip is prepared; none without a prepared clip.
  const RenderTexturePtr& texture() const { return texture_; }

  // Where audio track `track` goes.
  void SetTargetAudioSource(int track, AudioSource* source);
  AudioSource* GetTargetAudioSource(int track) const;

  // Frames a preparation without a decoder takes; negative: never completes by itself
  // (CompletePreparation).
  int prepareFrames = 1;
  // How long (unscaled seconds) the clock may wait for one picture before the decoder
  // counts as stalled and an error is raised.
  static constexpr double kStallSeconds = 5.0;
  void CompletePreparation();
  void ReportError(const std::string& message);

  Event<VideoPlayer&> prepareCompleted;
  Event<VideoPlayer&> started;
  Event<VideoPlayer&> loopPointReached;
  Event<VideoPlayer&, const std::string&> errorReceived;

 protected:
  void Update() override;

 private:
  void UpdatePreparingStream();
  void AdvanceStream(double dt);
  void Fail(const std::string& message);

  VideoClipPtr clip_;
  RenderTexturePtr texture_;
  std::unique_ptr<VideoStream> stream_;
  double waited_ = 0;
  Weak<AudioSource> audioTarget_;
  double time_ = 0;
  int prepareLeft_ = 0;
  std::int64_t playFrame_ = -1;
  bool looping_ = false;
  bool preparing_ = false;
  bool prepared_ = false;
  bool playing_ = false;
  bool playWhenPrepared_ = false;
};

}  // namespace engine
