#include "engine/media/camera.h"

namespace engine {

std::vector<Camera*> Camera::cameraStack() const {
  std::vector<Camera*> out;
  for (const auto& w : stack_)
    if (Camera* c = w.Get()) out.push_back(c);
  return out;
}

void Camera::SetCameraStack(const std::vector<Camera*>& cameras) {
  stack_.clear();
  for (Camera* c : cameras)
    if (c) stack_.emplace_back(c);
}

}  // namespace engine
