/*
 * Keeps a source's play clock: Play resets it, and Update advances it until the clip's end, where
 * it wraps or stops.
 */
#include "engine/media/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/media/audio_output.h"

namespace engine {

void AudioSource::SetClip(AudioClipPtr clip) {
  // Setting the same clip again leaves it playing.
  if (clip_ != clip) Stop();
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float v) { volume_ = std::clamp(v, 0.0f, 1.0f); }

float AudioSource::effectiveGain() const {
  if (mute_) return 0;
  return group_ ? volume_ * group_->ChainGain() : volume_;
}

void AudioSource::Play() {
  if (!clip_) return;
  playing_ = true;
  time_ = 0;
  ++playCount_;
  startFrame_ = Time::frameCount();
  if (AudioOutput* out = AudioOutput::Current()) out->Started(*this);
}

void AudioSource::Stop() {
  bool was = playing_;
  playing_ = false;
  time_ = 0;
  // Existing() is used so that stopping never creates the output service.
  if (AudioOutput* out = was ? AudioOutput::Existing() : nullptr) out->Stopped(*this);
}

void AudioSource::Update() {
  if (!playing_ || !clip_) return;
  // A clip started during this frame has not played yet.
  if (startFrame_ == Time::frameCount()) return;
  // A negative pitch also moves time forward.
  time_ += Time::unscaledDeltaTime() * std::fabs(pitch_);
  float length = clip_->length();
  if (time_ < length) return;
  if (loop_ && length > 0) {
    // The overshoot is kept: 0.6 s into a 0.5 s clip goes on at 0.1 s. A clip of zero length stops
    // even when looping.
    time_ = std::fmod(time_, length);
  } else {
    Stop();
  }
}

}  // namespace engine
