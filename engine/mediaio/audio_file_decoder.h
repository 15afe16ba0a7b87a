#pragma once
// Decodes a whole sound file (WAV, Ogg Vorbis, whatever libavcodec reads) into a clip of
// 32-bit float samples, interleaved, at the file's own rate and channel count. Sound
// clips are short: decoding runs at once on the caller's thread (content loading on the
// main loop). A file that is missing, not audio, or damaged gives no clip and a reason.
#include <filesystem>
#include <string>

#include "engine/media/audio_clip.h"

namespace engine {

class AudioFileDecoder {
 public:
  // Null with `error` set when the file cannot be decoded completely.
  static AudioClipPtr Decode(const std::filesystem::path& file, const std::string& clipName, std::string& error);
};

}  // namespace engine
