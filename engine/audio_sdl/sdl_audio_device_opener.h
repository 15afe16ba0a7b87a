#pragma once
// Opens the SDL audio device on a thread of its own, so that the seconds a sound
// system may take to answer (or to time out when there is no sound card) do not hold up
// the first frames. Start() once from the main loop; Take() each frame until it hands the
// device over (or the error). The worker touches only its own state and the promise; the
// device is used on the main loop only after the hand-over. The destructor waits for a
// running open.
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/audio_sdl/sdl_audio_device.h"

namespace engine {

class SdlAudioDeviceOpener {
 public:
  struct Result {
    std::unique_ptr<SdlAudioDevice> device;  // null when SDL could not open one
    std::string error;
  };

  SdlAudioDeviceOpener() = default;
  ~SdlAudioDeviceOpener();
  SdlAudioDeviceOpener(const SdlAudioDeviceOpener&) = delete;
  SdlAudioDeviceOpener& operator=(const SdlAudioDeviceOpener&) = delete;

  // Starts the open; a second call while one runs or after it is ignored.
  void Start();
  bool started() const { return worker_.joinable() || taken_; }
  // The result once the open has ended, exactly once; nothing before and after.
  std::optional<Result> Take();
  // Waits for the open and hands over its result (nothing when not started or taken).
  std::optional<Result> Wait();

 private:
  std::promise<Result> promise_;
  std::future<Result> future_;
  std::thread worker_;
  bool taken_ = false;
};

}  // namespace engine
