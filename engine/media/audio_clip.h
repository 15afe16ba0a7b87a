#pragma once
// A sound as the mixer plays it: a name and a length. The desktop backend attaches the
// decoded samples; the headless model needs only the length.
#include <memory>
#include <string>
#include <utility>

namespace engine {

class AudioClip {
 public:
  AudioClip(std::string name, float lengthSeconds) : name_(std::move(name)), length_(lengthSeconds) {}
  const std::string& name() const { return name_; }
  float length() const { return length_; }

 private:
  std::string name_;
  float length_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
