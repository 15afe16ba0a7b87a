#pragma once
// The world's video decoder, used by every video player whose clip has a file. None by
// default: players then run their timed model only (headless tests of the state). The
// start-up sets a real decoder. One per world (World::Service); main loop only.
#include <memory>

#include "engine/core/world.h"
#include "engine/media/video_decoder.h"

namespace engine {

class VideoDecoders : public WorldService {
 public:
  explicit VideoDecoders(World&) {}
  static VideoDecoders& Of(World& world) { return world.Service<VideoDecoders>(); }
  static VideoDecoders* Current() { return World::Current() ? &Of(*World::Current()) : nullptr; }

  VideoDecoder* decoder() const { return decoder_.get(); }
  void SetDecoder(std::unique_ptr<VideoDecoder> decoder) { decoder_ = std::move(decoder); }

 private:
  std::unique_ptr<VideoDecoder> decoder_;
};

}  // namespace engine
