#include "engine/media/video_player.h"

#include <cmath>

#include "engine/core/world.h"

namespace engine {

void VideoPlayer::SetClip(VideoClipPtr clip) {
  Stop();
  clip_ = std::move(clip);
}

void VideoPlayer::Prepare() {
  if (!clip_ || prepared_ || preparing_) return;
  preparing_ = true;
  prepareLeft_ = prepareFrames;
}

void VideoPlayer::CompletePreparation() {
  if (!preparing_ || !clip_) return;
  preparing_ = false;
  prepared_ = true;
  texture_ = std::make_shared<RenderTexture>(clip_->width(), clip_->height(), 0);
  prepareCompleted.Invoke(*this);
  if (playWhenPrepared_) {
    playWhenPrepared_ = false;
    Play();
  }
}

void VideoPlayer::Play() {
  if (!clip_) return;
  if (!prepared_) {
    playWhenPrepared_ = true;
    Prepare();
    return;
  }
  if (playing_) return;
  playing_ = true;
  playFrame_ = Time::frameCount();
  started.Invoke(*this);
}

void VideoPlayer::Pause() { playing_ = false; }

void VideoPlayer::Stop() {
  playing_ = false;
  preparing_ = false;
  prepared_ = false;
  playWhenPrepared_ = false;
  time_ = 0;
  if (texture_) texture_->Release();
  texture_.reset();
}

void VideoPlayer::SetTargetAudioSource(int track, AudioSource* source) {
  if (track == 0) audioTarget_ = Weak<AudioSource>(source);
}

AudioSource* VideoPlayer::GetTargetAudioSource(int track) const { return track == 0 ? audioTarget_.Get() : nullptr; }

void VideoPlayer::ReportError(const std::string& message) { errorReceived.Invoke(*this, message); }

void VideoPlayer::Update() {
  if (preparing_ && prepareLeft_ >= 0) {
    if (--prepareLeft_ <= 0) CompletePreparation();
    return;
  }
  if (!playing_ || !clip_ || playFrame_ == Time::frameCount()) return;
  time_ += Time::unscaledDeltaTime();
  if (time_ + 1e-9 < clip_->length()) return;
  if (looping_ && clip_->length() > 0) {
    time_ = std::fmod(time_, clip_->length());
    loopPointReached.Invoke(*this);
  } else {
    time_ = clip_->length();
    playing_ = false;
    loopPointReached.Invoke(*this);
  }
}

}  // namespace engine
