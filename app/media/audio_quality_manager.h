#pragma once
// Keeps a copy of the audio configuration marked mono. The copy is never applied, so
// nothing audible changes; it only answers IsAudioForcedMono.
#include "app/device/sub_quality_manager.h"

namespace Skarnvald {

class AudioQualityManager : public SubQualityManager {
 public:
  enum class SpeakerMode { Mono = 1, Stereo = 2 };
  struct AudioConfiguration {
    SpeakerMode speakerMode = SpeakerMode::Stereo;
    int sampleRate = 48000;
  };

  static constexpr QualityTier FORCE_MONO_AT_AND_BELOW_THIS_TIER = QualityTier::LOWEST;

  AudioQualityManager() : SubQualityManager(SubQualityManagerType::AUDIO) {}

  AudioConfiguration config;

  void Init(QualityTier initialQualityTier) override {
    config = AudioConfiguration{};
    SetAudioQualityLevel(initialQualityTier);
  }
  void OnQualityTierChanged(QualityTier newQualityTier) override { SetAudioQualityLevel(newQualityTier); }
  void SetAudioQualityLevel(QualityTier) { config.speakerMode = SpeakerMode::Mono; }
  bool IsAudioForcedMono() const { return config.speakerMode == SpeakerMode::Mono; }
};

class LightingQualityManager : public SubQualityManager {
 public:
  LightingQualityManager() : SubQualityManager(SubQualityManagerType::LIGHTING) {}
};

}  // namespace Skarnvald
