#pragma once
// Decodes deferred audio clips on a thread of its own, one after another, so that they
// are ready before they are first played; a clip the main loop needs sooner is decoded
// there (AudioClip waits for a decode that runs). The worker holds its own references to
// the clips and touches nothing else. Destruction stops after the clip being decoded and
// waits for it.
#include <atomic>
#include <thread>
#include <vector>

#include "engine/media/audio_clip.h"

namespace engine {

class AudioClipPreparer {
 public:
  explicit AudioClipPreparer(std::vector<AudioClipPtr> clips);
  ~AudioClipPreparer();
  AudioClipPreparer(const AudioClipPreparer&) = delete;
  AudioClipPreparer& operator=(const AudioClipPreparer&) = delete;

  // Every clip handed in has been decoded (by the worker or by a reader).
  bool done() const { return done_.load(std::memory_order_acquire); }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<bool> done_{false};
  std::thread worker_;
};

}  // namespace engine
