#pragma once
// Decodes a whole sound file (WAV, Ogg Vorbis, whatever libavcodec reads) into a clip of
// 32-bit float samples, interleaved, at the file's own rate and channel count. Sound
// clips are short: Decode runs at once on the caller's thread; DecodeLater makes a
// deferred clip that decodes on whichever thread first needs it (FFmpeg's decoders are
// safe to run on several threads, one file each). A file that is missing, not audio, or
// damaged gives no clip and a reason (a deferred one: a silent clip and the reason to
// `onError`, on the decoding thread). FFmpeg is the process's shared library unless a
// call names another (which must outlive the clip).
#include <filesystem>
#include <functional>
#include <string>

#include "engine/media/audio_clip.h"

namespace engine {

class FfmpegLibrary;

class AudioFileDecoder {
 public:
  // Null with `error` set when the file cannot be decoded completely.
  static AudioClipPtr Decode(const std::filesystem::path& file, const std::string& clipName, std::string& error,
                             const FfmpegLibrary* library = nullptr);
  static AudioClipPtr DecodeLater(const std::filesystem::path& file, const std::string& clipName,
                                  std::function<void(const std::string&)> onError,
                                  const FfmpegLibrary* library = nullptr);
  static bool DecodeSamples(const std::filesystem::path& file, AudioClip::Samples& out, std::string& error,
                            const FfmpegLibrary* library = nullptr);
};

}  // namespace engine
