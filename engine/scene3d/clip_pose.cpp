/*
 * Computes a placeholder's offset, rotation and scale as a pure function of pose kind and clip
 * time. The text overload looks up the kind and forwards to the enum overload, which first brings
 * time into 0 to 1 and then fills only the fields its kind moves. Still leaves the neutral pose.
 */
#include "engine/scene3d/clip_pose.h"

#include <cmath>
#include <utility>

namespace engine {

// The match is exact and case-sensitive, so "Idle" gives Still.
ClipPoseKind ClipPoseKindOf(std::string_view pose) {
  static constexpr std::pair<std::string_view, ClipPoseKind> kNames[] = {
      {"idle", ClipPoseKind::Idle},     {"walk", ClipPoseKind::Walk},       {"attack", ClipPoseKind::Attack},
      {"cast", ClipPoseKind::Cast},     {"fire", ClipPoseKind::Fire},       {"hop", ClipPoseKind::Hop},
      {"death", ClipPoseKind::Death},   {"victory", ClipPoseKind::Victory}, {"stun", ClipPoseKind::Stun},
      {"defeat", ClipPoseKind::Defeat}, {"flex", ClipPoseKind::Flex},       {"taunt", ClipPoseKind::Taunt}};
  for (const auto& [name, kind] : kNames)
    if (name == pose) return kind;
  return ClipPoseKind::Still;
}

ClipPose EvaluateClipPose(std::string_view pose, float normalizedTime, bool loop) {
  return EvaluateClipPose(ClipPoseKindOf(pose), normalizedTime, loop);
}

ClipPose EvaluateClipPose(ClipPoseKind pose, float normalizedTime, bool loop) {
  float t = normalizedTime;
  // A looping 2.25 becomes 0.25; without looping it is held at 1. At 1 the kinds are back at rest,
  // except Death, which stays down, and Stun, which stays slightly lowered.
  if (loop) {
    t = t - std::floor(t);
  } else {
    t = math::Clamp01(t);
  }
  const float pi = math::kPi;
  const float once = std::sin(pi * t);  // 0 -> 1 -> 0
  ClipPose p;
  if (pose == ClipPoseKind::Idle) {
    p.offset.y = 0.04f * std::sin(2 * pi * t);
  } else if (pose == ClipPoseKind::Walk) {
    p.offset.y = 0.06f * std::fabs(std::sin(2 * pi * t));
    p.euler.z = 6 * std::sin(2 * pi * t);
  } else if (pose == ClipPoseKind::Attack) {
    // Quick thrust, slower return.
    const float thrust = t < 0.3f ? t / 0.3f : 1 - (t - 0.3f) / 0.7f;
    // The thrust rises to 1 at t = 0.3 and falls back linearly: at 0.65 it is 0.5, a lunge of
    // 0.225.
    p.offset.z = 0.45f * thrust;
    p.euler.x = 15 * thrust;
  } else if (pose == ClipPoseKind::Cast) {
    p.offset.y = 0.2f * once;
    p.scale = 1 + 0.12f * once;
  } else if (pose == ClipPoseKind::Fire) {
    p.offset.z = 0.25f * once;
    p.scale = 1 + 0.08f * once;
  } else if (pose == ClipPoseKind::Hop) {
    p.offset.y = 0.3f * once;
  } else if (pose == ClipPoseKind::Death) {
    // Eases out, so most of the fall comes early: at t = 0.5, k is already 0.75.
    const float k = 1 - (1 - t) * (1 - t);
    p.euler.x = -85 * k;  // falls backwards
    p.offset.y = -0.35f * k;
  } else if (pose == ClipPoseKind::Victory) {
    p.offset.y = 0.35f * std::fabs(std::sin(2 * pi * t));
    p.euler.y = 360 * t;
  } else if (pose == ClipPoseKind::Stun) {
    p.euler.z = 12 * std::sin(6 * pi * t);
    p.offset.y = -0.05f;
  } else if (pose == ClipPoseKind::Defeat) {
    p.euler.x = 30 * once;
    p.scale = 1 - 0.1f * once;
  } else if (pose == ClipPoseKind::Flex) {
    p.scale = 1 + 0.15f * once;
  } else if (pose == ClipPoseKind::Taunt) {
    p.euler.y = 25 * std::sin(2 * pi * t);
  }
  return p;
}

}  // namespace engine
