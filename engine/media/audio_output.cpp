/*
 * Keeps the list of sounding sources in step with the device. Each entry remembers the gain last
 * handed over, so the render hook sends only differences. Entries are raw pointers, so a source
 * must leave the list before it goes away.
 */
#include "engine/media/audio_output.h"

#include <algorithm>

#include "engine/media/audio_source.h"

namespace engine {

AudioOutput::AudioOutput(World& world) : world_(world), device_(std::make_unique<NullAudioDevice>()) {
  hook_ = world_.AddRenderHook([this] { SyncGains(); });
}

AudioOutput::~AudioOutput() {
  hook_.Reset();
  for (const Sounding& s : sounding_) device_->Stop(*s.source);
}

void AudioOutput::SetDevice(std::unique_ptr<AudioDevice> device) {
  for (const Sounding& s : sounding_) device_->Stop(*s.source);
  device_ = device ? std::move(device) : std::make_unique<NullAudioDevice>();
  for (Sounding& s : sounding_) {
    // Start conveys the current gain, so recording it here spares a SetGain at the next sync.
    s.gain = s.source->effectiveGain();
    device_->Start(*s.source);
  }
}

void AudioOutput::Started(const AudioSource& source) {
  auto it = std::find_if(sounding_.begin(), sounding_.end(), [&](const Sounding& s) { return s.source == &source; });
  // A source played again keeps its single entry, but the device still gets a new Start.
  if (it == sounding_.end())
    sounding_.push_back({&source, source.effectiveGain()});
  else
    it->gain = source.effectiveGain();
  device_->Start(source);
}

void AudioOutput::Stopped(const AudioSource& source) {
  auto it = std::find_if(sounding_.begin(), sounding_.end(), [&](const Sounding& s) { return s.source == &source; });
  // A second report, such as destruction after deactivation, ends here without reaching the
  // device.
  if (it == sounding_.end()) return;
  sounding_.erase(it);
  device_->Stop(source);
}

void AudioOutput::OnComponentDeactivated(Component& component) {
  // Stop() resets the play state too and comes back through Stopped().
  if (auto* source = dynamic_cast<AudioSource*>(&component)) source->Stop();
}

void AudioOutput::OnObjectDestroyed(Object& object) {
  if (auto* source = dynamic_cast<AudioSource*>(&object)) Stopped(*source);
}

void AudioOutput::SyncGains() {
  for (Sounding& s : sounding_) {
    float gain = s.source->effectiveGain();
    if (gain == s.gain) continue;
    s.gain = gain;
    device_->SetGain(*s.source, gain);
  }
}

}  // namespace engine
