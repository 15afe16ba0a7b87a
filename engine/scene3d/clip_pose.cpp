#include "engine/scene3d/clip_pose.h"

#include <cmath>

namespace engine {

ClipPose EvaluateClipPose(std::string_view pose, float normalizedTime, bool loop) {
  float t = normalizedTime;
  if (loop) {
    t = t - std::floor(t);
  } else {
    t = math::Clamp01(t);
  }
  const float pi = math::kPi;
  const float once = std::sin(pi * t);  // 0 -> 1 -> 0
  ClipPose p;
  if (pose == "idle") {
    p.offset.y = 0.04f * std::sin(2 * pi * t);
  } else if (pose == "walk") {
    p.offset.y = 0.06f * std::fabs(std::sin(2 * pi * t));
    p.euler.z = 6 * std::sin(2 * pi * t);
  } else if (pose == "attack") {
    // Quick thrust, slower return.
    const float thrust = t < 0.3f ? t / 0.3f : 1 - (t - 0.3f) / 0.7f;
    p.offset.z = 0.45f * thrust;
    p.euler.x = 15 * thrust;
  } else if (pose == "cast") {
    p.offset.y = 0.2f * once;
    p.scale = 1 + 0.12f * once;
  } else if (pose == "fire") {
    p.offset.z = 0.25f * once;
    p.scale = 1 + 0.08f * once;
  } else if (pose == "hop") {
    p.offset.y = 0.3f * once;
  } else if (pose == "death") {
    const float k = 1 - (1 - t) * (1 - t);
    p.euler.x = -85 * k;  // falls backwards
    p.offset.y = -0.35f * k;
  } else if (pose == "victory") {
    p.offset.y = 0.35f * std::fabs(std::sin(2 * pi * t));
    p.euler.y = 360 * t;
  } else if (pose == "stun") {
    p.euler.z = 12 * std::sin(6 * pi * t);
    p.offset.y = -0.05f;
  } else if (pose == "defeat") {
    p.euler.x = 30 * once;
    p.scale = 1 - 0.1f * once;
  } else if (pose == "flex") {
    p.scale = 1 + 0.15f * once;
  } else if (pose == "taunt") {
    p.euler.y = 25 * std::sin(2 * pi * t);
  }
  return p;
}

}  // namespace engine
