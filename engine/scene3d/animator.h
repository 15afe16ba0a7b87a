#pragma once
// Plays an animator controller: parameters (floats, ints, bools, triggers), one current
// state per layer with its time, transitions taken once per frame in Update (a trigger is
// consumed by the transition that takes it and stays set until one does), and Play(state,
// layer) to jump at once. Everything it is asked and everything it does goes into a log
// that tests read. On placeholder models the base layer's clip moves the pose node (the
// animator's first child unless set) from its rest transform, in LateUpdate.
// Disabling it (or deactivating its node) resets it as the engines' animators do: every
// layer back to its default state, the parameters to their defaults, the pose node to
// its rest transform; a model hidden after its death stands again when shown.
// Unknown parameters and states are logged and ignored, as bad content must not crash.
// Main loop only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene3d/animator_controller.h"
#include "engine/scene3d/clip_pose.h"

namespace engine {

class Node;

struct AnimatorStateInfo {
  std::string name;
  float normalizedTime = 0;  // played fraction of the clip; past 1 for loops
  float length = 0;          // of the played clip, seconds
  float speed = 1;           // state speed x its speed parameter
  bool loop = false;
};

struct AnimatorLogEntry {
  enum class Kind { Trigger, ResetTrigger, Float, Int, Bool, Play, Enter };
  Kind kind;
  std::string name;  // parameter or state
  float value = 0;   // parameter value; layer for Play and Enter
  double time = 0;   // world time
  // "trigger PlayAttack", "float WalkSpeed=1", "play ATTACK@0", "enter 0:ATTACK", ...
  std::string ToString() const;
};

class Animator : public Cloneable<Animator> {
 public:
  Animator() = default;
  Animator(const Animator& other);

  const AnimatorControllerPtr& runtimeAnimatorController() const { return controller_; }
  // Starts every layer in its default state with the parameters at their defaults.
  void SetRuntimeAnimatorController(AnimatorControllerPtr controller);

  float speed = 1;
  // The node the clips move; null: the first child of the animator's node.
  Weak<Node> poseNode;

  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  bool IsTriggerSet(std::string_view name) const;

  // Enters the state at once. layer -1: the first layer that has it.
  void Play(std::string_view state, int layer = -1, float normalizedTime = 0);
  bool IsInState(std::string_view state, int layer = 0) const;
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  int layerCount() const { return static_cast<int>(layers_.size()); }
  int GetLayerIndex(std::string_view layerName) const;

  // Advances the layers by `seconds` of animator time (what Update does with the frame).
  void Advance(float seconds);

  const std::vector<AnimatorLogEntry>& log() const { return log_; }
  // The log as text lines, for assertions.
  std::vector<std::string> LogLines() const;
  void ClearLog() { log_.clear(); }

 protected:
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  struct LayerState {
    int state = -1;
    float time = 0;  // seconds in the state, scaled by its speed
  };
  struct ParamValue {
    std::string name;
    AnimatorParameterType type;
    float value = 0;
    bool trigger = false;
  };
  ParamValue* Param(std::string_view name, AnimatorParameterType type, bool logMissing = true);
  const ParamValue* Param(std::string_view name) const;
  void Enter(int layer, int state, float normalizedTime);
  // Every layer in its default state, the parameters at their defaults.
  void Rewind();
  float StateSpeed(const AnimatorController::State& state) const;
  const AnimationClip* ClipOf(int layer, int state) const { return stateClips_[layer][state]; }
  float ParamFloat(int index) const;
  void Record(AnimatorLogEntry::Kind kind, std::string_view name, float value);
  Node* PoseTarget() const;

  // The controller's transitions and speeds with their names looked up, shared by clones.
  struct Tables;
  static std::shared_ptr<const Tables> BuildTables(const AnimatorControllerPtr& controller);

  AnimatorControllerPtr controller_;
  std::shared_ptr<const Tables> tables_;
  // The clip each state of each layer plays (null: none), looked up once per controller.
  std::vector<std::vector<const AnimationClip*>> stateClips_;
  // The pose kind of each of those clips.
  std::vector<std::vector<ClipPoseKind>> statePoses_;
  std::vector<ParamValue> params_;
  std::vector<LayerState> layers_;
  std::vector<AnimatorLogEntry> log_;
  // Rest transform of the pose node, taken the first time it is moved.
  Weak<Node> restOf_;
  Vector3 restPosition_;
  Quaternion restRotation_;
  Vector3 restScale_{1, 1, 1};
};

}  // namespace engine
