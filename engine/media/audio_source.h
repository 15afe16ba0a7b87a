#pragma once
// A sound source on a node: plays one clip at a time through a mixer group. Play time
// advances with the world's unscaled clock (times the pitch); a clip that is not looping
// stops at its end. Starts and stops go to the world's AudioOutput, which sounds them on
// its device at effectiveGain(): the volume times the gains of the group chain, 0 muted.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_mixer.h"

namespace engine {

class AudioSource : public Cloneable<AudioSource> {
 public:
  const AudioClipPtr& clip() const { return clip_; }
  // A new clip stops the old one.
  void SetClip(AudioClipPtr clip);

  float volume() const { return volume_; }
  void SetVolume(float v);  // kept within 0..1
  float pitch() const { return pitch_; }
  void SetPitch(float p) { pitch_ = p; }
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool mute() const { return mute_; }
  void SetMute(bool mute) { mute_ = mute; }
  AudioMixerGroup* outputAudioMixerGroup() const { return group_; }
  void SetOutputAudioMixerGroup(AudioMixerGroup* group) { group_ = group; }
  // What the listener hears of this source, linear: 0 when muted, else the volume times
  // the gain of the output group and every group above it.
  float effectiveGain() const;

  // From the start of the clip; nothing without a clip.
  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  float time() const { return time_; }
  // How often Play() started a clip (what tests look at to tell a restart).
  int playCount() const { return playCount_; }

 protected:
  void Update() override;

 private:
  AudioClipPtr clip_;
  AudioMixerGroup* group_ = nullptr;
  float volume_ = 1;
  float pitch_ = 1;
  float time_ = 0;
  bool loop_ = false;
  bool mute_ = false;
  bool playing_ = false;
  int playCount_ = 0;
  std::int64_t startFrame_ = -1;
};

}  // namespace engine
