#pragma once
// The visible movement of a placeholder model for a clip's pose kind, so a person sees
// what an animator plays: a bob for idle, a forward lunge for attack, a tilt and sink for
// death, a hop for movement, a jump and spin for victory, a wobble for stun, ...
// Offsets are in the model's local space (+Z forward), relative to its rest transform.
#include <string_view>

#include "engine/core/math.h"

namespace engine {

struct ClipPose {
  Vector3 offset;
  Vector3 euler;  // degrees
  float scale = 1;
};

enum class ClipPoseKind { Still, Idle, Walk, Attack, Cast, Fire, Hop, Death, Victory, Stun, Defeat, Flex, Taunt };
// The kind a clip's pose names ("idle", "walk", ...); Still for "" and unknown names.
ClipPoseKind ClipPoseKindOf(std::string_view pose);

// `normalizedTime` is the clip's played fraction (past 1 for loops: the fraction part is
// used; a clip that does not loop holds its last pose).
ClipPose EvaluateClipPose(ClipPoseKind pose, float normalizedTime, bool loop);
ClipPose EvaluateClipPose(std::string_view pose, float normalizedTime, bool loop);

}  // namespace engine
