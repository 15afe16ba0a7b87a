#pragma once
// A video as the player plays it: a name, a length and a picture size.
#include <memory>
#include <string>
#include <utility>

namespace engine {

class VideoClip {
 public:
  VideoClip(std::string name, double lengthSeconds, int width = 1920, int height = 1080)
      : name_(std::move(name)), length_(lengthSeconds), width_(width), height_(height) {}
  const std::string& name() const { return name_; }
  double length() const { return length_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  std::string name_;
  double length_;
  int width_;
  int height_;
};

using VideoClipPtr = std::shared_ptr<const VideoClip>;

}  // namespace engine
