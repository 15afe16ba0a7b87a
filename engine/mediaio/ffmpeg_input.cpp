/*
 * Opens a media file, picks the best stream of the requested type and sets up its decoder. Open()
 * works in stages and stops at the first that fails, leaving a message in `error`; whatever was
 * acquired by then stays in the members until the destructor releases it.
 */
#include "engine/mediaio/ffmpeg_input.h"

#include <system_error>

namespace engine {

FfmpegInput::~FfmpegInput() {
  // Each pointer stays null until its stage of Open() succeeds, so a half-finished or refused
  // opening is released correctly.
  if (codec_) ff_.avcodec_free_context(&codec_);
  if (format_) ff_.avformat_close_input(&format_);
}

std::string FfmpegInput::ErrorText(int code) const {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  // Without loaded libraries the function table may hold null pointers, so the text stays empty.
  if (library_.ok()) ff_.av_strerror(code, text, sizeof text);
  return text;
}

bool FfmpegInput::Open(const std::filesystem::path& file, AVMediaType type, std::string& error) {
  if (!library_.ok()) {
    // The reason itself is logged once, where the libraries were opened.
    error = "'" + file.string() + "' cannot be decoded: the FFmpeg libraries are not loaded";
    return false;
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = "no file '" + file.string() + "'";
    return false;
  }
  int rc = ff_.avformat_open_input(&format_, file.c_str(), nullptr, nullptr);
  if (rc < 0) {
    error = "'" + file.string() + "' is not a readable media file (" + ErrorText(rc) + ")";
    return false;
  }
  rc = ff_.avformat_find_stream_info(format_, nullptr);
  if (rc < 0) {
    error = "'" + file.string() + "': no stream information (" + ErrorText(rc) + ")";
    return false;
  }
  const AVCodec* decoder = nullptr;
  streamIndex_ = ff_.av_find_best_stream(format_, type, -1, -1, &decoder, 0);
  if (streamIndex_ < 0 || !decoder) {
    error = "'" + file.string() + "' has no " + ff_.av_get_media_type_string(type) + " stream that can be decoded";
    // The failed search left a negative error code here; -1 is the value that means no stream.
    streamIndex_ = -1;
    return false;
  }
  codec_ = ff_.avcodec_alloc_context3(decoder);
  if (!codec_ || ff_.avcodec_parameters_to_context(codec_, format_->streams[streamIndex_]->codecpar) < 0) {
    error = "'" + file.string() + "': cannot set up the " + decoder->name + " decoder";
    return false;
  }
  // One decoding thread: the caller already runs off the main loop or decodes a short clip.
  codec_->thread_count = 1;
  rc = ff_.avcodec_open2(codec_, decoder, nullptr);
  if (rc < 0) {
    error = "'" + file.string() + "': cannot open the " + decoder->name + " decoder (" + ErrorText(rc) + ")";
    return false;
  }
  return true;
}

double FfmpegInput::DurationSeconds() const {
  AVStream* s = stream();
  // Stream durations count in the stream's time base: 450000 at 1/90000 is 5 s. The file's count
  // in AV_TIME_BASE units, where 5000000 is 5 s.
  if (s && s->duration != AV_NOPTS_VALUE && s->duration > 0) return double(s->duration) * av_q2d(s->time_base);
  if (format_ && format_->duration != AV_NOPTS_VALUE && format_->duration > 0)
    return double(format_->duration) / AV_TIME_BASE;
  return 0;
}

}  // namespace engine
