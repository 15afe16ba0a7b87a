#pragma once
// The video decoder on FFmpeg (libavformat, libavcodec, libswscale). Each opened stream
// runs one decoder thread that reads the file, decodes a few pictures ahead and converts
// them to RGBA8; the main loop takes the picture due at its play time (PresentAt) and
// copies it into the player's texture. The thread touches nothing but the stream's own
// queue, under its lock; a stream's destruction stops and joins it. FFmpeg is the
// process's shared library (the decoder thread waits for it while it opens) unless the
// decoder is given another, which must outlive it.
#include <memory>

#include "engine/media/video_decoder.h"

namespace engine {

class FfmpegLibrary;

class FfmpegVideoDecoder : public VideoDecoder {
 public:
  // Pictures decoded ahead of the one shown.
  static constexpr std::size_t kPicturesAhead = 6;

  explicit FfmpegVideoDecoder(const FfmpegLibrary* library = nullptr) : library_(library) {}

  std::unique_ptr<VideoStream> Open(const VideoClip& clip) override;

 private:
  const FfmpegLibrary* library_;
};

}  // namespace engine
