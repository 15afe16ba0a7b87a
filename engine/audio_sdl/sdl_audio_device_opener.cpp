/*
 * Runs SdlAudioDevice::Open on a worker thread and passes its result through a promise to Take,
 * which polls, or Wait, which blocks.
 */
#include "engine/audio_sdl/sdl_audio_device_opener.h"

#include <chrono>
#include <utility>

namespace engine {

SdlAudioDeviceOpener::~SdlAudioDeviceOpener() {
  // Destroying a std::thread that is still joinable would end the program.
  if (worker_.joinable()) worker_.join();
}

void SdlAudioDeviceOpener::Start() {
  if (started()) return;
  future_ = promise_.get_future();
  worker_ = std::thread([this] {
    Result result;
    result.device = SdlAudioDevice::Open(result.error);
    promise_.set_value(std::move(result));
  });
}

std::optional<SdlAudioDeviceOpener::Result> SdlAudioDeviceOpener::Take() {
  if (taken_ || !future_.valid()) return std::nullopt;
  if (future_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return std::nullopt;
  return Wait();
}

std::optional<SdlAudioDeviceOpener::Result> SdlAudioDeviceOpener::Wait() {
  if (taken_ || !future_.valid()) return std::nullopt;
  Result result = future_.get();
  worker_.join();
  // After the join only this flag keeps started() true, so a later Start stays ignored.
  taken_ = true;
  return result;
}

}  // namespace engine
