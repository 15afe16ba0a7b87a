#pragma once
// One opened media file and the decoder of one of its streams, through FFmpeg's
// libavformat and libavcodec: what the audio-file and video decoders share. Open()
// reports a clear reason (FFmpeg not there, missing file, not a media file, no such
// stream, no decoder). Not thread-safe; one owner at a time (a decoder thread or the
// caller of a decode). The library outlives the input.
#include <filesystem>
#include <string>

#include "engine/mediaio/ffmpeg_library.h"

namespace engine {

class FfmpegInput {
 public:
  explicit FfmpegInput(const FfmpegLibrary& library) : library_(library), ff_(library.fn()) {}
  ~FfmpegInput();
  FfmpegInput(const FfmpegInput&) = delete;
  FfmpegInput& operator=(const FfmpegInput&) = delete;

  // Opens `file` and the decoder of its best stream of `type`; false with `error` set.
  bool Open(const std::filesystem::path& file, AVMediaType type, std::string& error);

  AVFormatContext* format() const { return format_; }
  AVCodecContext* codec() const { return codec_; }
  AVStream* stream() const { return format_ && streamIndex_ >= 0 ? format_->streams[streamIndex_] : nullptr; }
  int streamIndex() const { return streamIndex_; }
  // Seconds of the stream (its own duration, else the file's); 0 when unknown.
  double DurationSeconds() const;

  // FFmpeg's text for an error code.
  std::string ErrorText(int code) const;
  // The library's functions (only after a successful Open).
  const FfmpegLibrary::Functions& ff() const { return ff_; }

 private:
  const FfmpegLibrary& library_;
  const FfmpegLibrary::Functions& ff_;
  AVFormatContext* format_ = nullptr;
  AVCodecContext* codec_ = nullptr;
  int streamIndex_ = -1;
};

}  // namespace engine
