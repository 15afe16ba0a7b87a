/*
 * Keeps the sounding sources as a set and the starts as a growing log, so a source started twice
 * counts once as sounding but leaves two entries.
 */
#include "engine/media/null_audio_device.h"

#include "engine/core/world.h"
#include "engine/media/audio_source.h"

namespace engine {

void NullAudioDevice::Start(const AudioSource& source) {
  sounding_.insert(&source);
  played_.push_back({source.clip() ? source.clip()->name() : std::string(), source.effectiveGain(), source.pitch(),
                     source.loop(), Time::unscaledTime()});
}

void NullAudioDevice::Stop(const AudioSource& source) { sounding_.erase(&source); }

}  // namespace engine
