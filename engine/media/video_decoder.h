#pragma once
// What a video player decodes through: a decoder opens a clip's file as a stream; the
// stream reads and decodes ahead on its own thread and hands pictures to the main loop.
// The player polls state() while preparing and asks for the picture of its play time
// each frame. Streams are used from the main loop only; what they do on their thread
// stays behind this interface.
#include <memory>
#include <string>

#include "engine/media/render_texture.h"
#include "engine/media/video_clip.h"

namespace engine {

struct VideoStreamInfo {
  double length = 0;  // seconds
  int width = 0;
  int height = 0;
  double frameRate = 0;
};

class VideoStream {
 public:
  enum class State { Opening, Ready, Failed };
  enum class Present { Shown, Waiting, Ended };

  virtual ~VideoStream() = default;
  // Ready once the file is open and the first picture decoded; Failed with error().
  virtual State state() const = 0;
  virtual VideoStreamInfo info() const = 0;
  virtual std::string error() const = 0;
  // Writes the last picture due at play time `t` into `texture` (when it is not the one
  // already there). Shown: the picture for `t` is up; Waiting: it is not decoded yet;
  // Ended: no picture is left after the one shown.
  virtual Present PresentAt(double t, RenderTexture& texture) = 0;
  // Back to the first picture (a looping player at its end).
  virtual void Restart() = 0;
  // Pictures written into a texture since the stream opened.
  virtual int picturesShown() const = 0;
};

class VideoDecoder {
 public:
  virtual ~VideoDecoder() = default;
  // Starts opening the clip's file; never null (a stream that cannot open fails).
  virtual std::unique_ptr<VideoStream> Open(const VideoClip& clip) = 0;
};

}  // namespace engine
