/*
 * Runs the decode loop: the stop flag is read only between clips, so a decode under way finishes
 * first, and a run stopped early never sets done.
 */
#include "engine/media/audio_clip_preparer.h"

#include <utility>

namespace engine {

AudioClipPreparer::AudioClipPreparer(std::vector<AudioClipPtr> clips) {
  worker_ = std::thread([this, clips = std::move(clips)] {
    for (const AudioClipPtr& clip : clips) {
      if (stop_.load(std::memory_order_relaxed)) return;
      if (clip) clip->Prepare();
    }
    done_.store(true, std::memory_order_release);
  });
}

AudioClipPreparer::~AudioClipPreparer() {
  stop_.store(true, std::memory_order_relaxed);
  if (worker_.joinable()) worker_.join();
}

}  // namespace engine
