#pragma once
// A video as the player plays it: a name, a length and a picture size, and the file it
// is decoded from. A clip read from a file learns its length and size when a decoder
// prepares it (VideoPlayer::length()); until then both are the hints given here.
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

namespace engine {

class VideoClip {
 public:
  VideoClip(std::string name, double lengthSeconds, int width = 1920, int height = 1080,
            std::filesystem::path file = {})
      : name_(std::move(name)), length_(lengthSeconds), width_(width), height_(height), file_(std::move(file)) {}
  const std::string& name() const { return name_; }
  double length() const { return length_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Empty for a clip that has no file (played as a timed model only).
  const std::filesystem::path& file() const { return file_; }

 private:
  std::string name_;
  double length_;
  int width_;
  int height_;
  std::filesystem::path file_;
};

using VideoClipPtr = std::shared_ptr<const VideoClip>;

}  // namespace engine
