#pragma once
// FFmpeg's libraries (libavutil, libavcodec, libavformat, libswscale), opened at run time
// with dlopen instead of linked: linking them costs every start of the process the
// loading and relocation of some eighty shared objects before main(), while only the
// decoders need them, and later. The headers stay the source of the types and the
// prototypes; each function the decoders call is resolved once into `Functions`.
//
// A library is opened by its versioned name (the SONAME of the major version the headers
// describe, e.g. "libavformat.so.59"), so the runtime packages alone suffice. Opening
// fails cleanly when a library is missing, is not a library, lacks a function or is of
// another major version: `ok()` is false and `error()` says which and why; the decoders
// then report that reason and decode nothing.
//
// Process-wide: `Shared()` opens the libraries once, from the folder the setting
// SKV_FFMPEG_DIR names (environment; else the system's search path), and never closes
// them. `OpenInBackground()` starts that opening on a worker thread, so it overlaps other
// start-up work; `Shared()` waits for it. A shared or constructed library is immutable
// once built and may be read from any thread.
#include <filesystem>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/samplefmt.h>
#include <libswscale/swscale.h>
}

namespace engine {

// Every FFmpeg function the decoders call, by library.
// clang-format off
#define SKV_FFMPEG_AVUTIL_FUNCTIONS(X) \
  X(avutil_version) X(av_strerror) X(av_log_set_level) X(av_get_media_type_string) \
  X(av_sample_fmt_is_planar) X(av_get_packed_sample_fmt) X(av_get_sample_fmt_name) \
  X(av_frame_alloc) X(av_frame_unref) X(av_frame_free)
#define SKV_FFMPEG_AVCODEC_FUNCTIONS(X) \
  X(avcodec_version) X(avcodec_alloc_context3) X(avcodec_free_context) X(avcodec_parameters_to_context) \
  X(avcodec_open2) X(avcodec_send_packet) X(avcodec_receive_frame) X(avcodec_flush_buffers) \
  X(av_packet_alloc) X(av_packet_unref) X(av_packet_free)
#define SKV_FFMPEG_AVFORMAT_FUNCTIONS(X) \
  X(avformat_version) X(avformat_open_input) X(avformat_close_input) X(avformat_find_stream_info) \
  X(av_find_best_stream) X(av_read_frame) X(av_seek_frame)
#define SKV_FFMPEG_SWSCALE_FUNCTIONS(X) \
  X(swscale_version) X(sws_getCachedContext) X(sws_scale) X(sws_freeContext)
// clang-format on

class FfmpegLibrary {
 public:
  struct Functions {
#define SKV_FFMPEG_POINTER(name) decltype(&::name) name = nullptr;
    SKV_FFMPEG_AVUTIL_FUNCTIONS(SKV_FFMPEG_POINTER)
    SKV_FFMPEG_AVCODEC_FUNCTIONS(SKV_FFMPEG_POINTER)
    SKV_FFMPEG_AVFORMAT_FUNCTIONS(SKV_FFMPEG_POINTER)
    SKV_FFMPEG_SWSCALE_FUNCTIONS(SKV_FFMPEG_POINTER)
#undef SKV_FFMPEG_POINTER
  };

  // Opens the libraries from `folder` (empty: the system's search path). Blocks for as
  // long as the loading takes (tens of milliseconds).
  explicit FfmpegLibrary(const std::filesystem::path& folder = {});
  ~FfmpegLibrary();
  FfmpegLibrary(const FfmpegLibrary&) = delete;
  FfmpegLibrary& operator=(const FfmpegLibrary&) = delete;

  bool ok() const { return ok_; }
  // Why the libraries are not usable ("" when they are).
  const std::string& error() const { return error_; }
  // The resolved functions; only when ok().
  const Functions& fn() const { return fn_; }

  // The file names opened, in order ("libavutil.so.57", ...).
  static std::vector<std::string> FileNames();

  // The process's libraries, opened on first use (or by OpenInBackground) and kept for
  // the run. A failure is logged once, as an error that says what to install.
  static const FfmpegLibrary& Shared();
  // Starts opening the process's libraries on a worker thread; safe to call again.
  static void OpenInBackground();

 private:
  bool Open(const std::filesystem::path& folder);

  Functions fn_;
  std::vector<void*> handles_;
  bool ok_ = false;
  std::string error_;
};

}  // namespace engine
