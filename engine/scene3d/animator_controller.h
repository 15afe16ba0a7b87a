#pragma once
// Animator controllers as content describes them: parameters, layers of states, the
// transitions between them, and the clips the states play (a name and a length; the
// placeholder models turn a clip's pose kind into a visible movement, see clip_pose.h).
// An override controller keeps the states of its base controller and swaps clips by name.
//
//   { "name": "Unit",
//     "parameters": [ { "name": "PlayAttack", "type": "Trigger" },
//                     { "name": "WalkSpeed", "type": "Float", "default": 0 } ],
//     "clips": [ { "name": "IDLE", "length": 1.2, "loop": true, "pose": "idle" } ],
//     "layers": [ { "name": "Base", "default": "IDLE",
//       "states": [ { "name": "IDLE", "clip": "IDLE", "speed": 1, "speedParameter": "" } ],
//       "transitions": [ { "from": "*", "to": "ATTACK", "trigger": "PlayAttack" },
//                        { "from": "ATTACK", "to": "IDLE", "exitTime": 1 },
//                        { "from": "IDLE", "to": "WALK", "float": "WalkSpeed", "greater": 0.5 } ] } ] }
//
//   override: { "name": "Knight", "base": { ...a controller... },
//               "clips": { "ATTACK": { "name": "Knight_Attack", "length": 0.8 } } }
//
// "from": "*" is any state. A bad description fails with a message naming the place.
// Controllers are immutable once read and shared by every animator that plays them.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/json.h"

namespace engine {

struct AnimationClip {
  std::string name;
  float length = 1;  // seconds at speed 1
  bool loop = false;
  // How the placeholder model moves: "idle", "walk", "attack", "cast", "fire", "hop",
  // "death", "victory", "stun", "defeat", "flex", "taunt" or "" (still). Defaults from
  // the clip's name.
  std::string pose;
};

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

class AnimatorController;

class RuntimeAnimatorController {
 public:
  virtual ~RuntimeAnimatorController() = default;
  const std::string& name() const { return name_; }
  // The clips as played: for an override controller, the base's clips in the base's
  // order, each replaced by its override where one is given.
  virtual const std::vector<AnimationClip>& animationClips() const = 0;
  // The controller that holds the states (itself, or the base of an override).
  virtual const AnimatorController& states() const = 0;
  // The clip played in place of the base clip of that name (null: no such clip).
  const AnimationClip* PlayedClip(std::string_view baseClipName) const;

  // Reads a controller or an override controller (it has "base"); null with `error`.
  static std::shared_ptr<const RuntimeAnimatorController> FromJson(const Json& json, std::string& error);
  static std::shared_ptr<const RuntimeAnimatorController> FromText(std::string_view text, std::string& error);

 protected:
  std::string name_;
};

class AnimatorController final : public RuntimeAnimatorController {
 public:
  struct Parameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0;
  };
  struct State {
    std::string name;
    std::string clip;  // base clip name; "" plays nothing
    float speed = 1;
    std::string speedParameter;  // a float multiplying the speed, or ""
  };
  struct Transition {
    std::string from;  // "*" any state
    std::string to;
    std::string trigger;  // consumed when taken
    std::string floatParameter;
    std::optional<float> greater, less;
    std::optional<float> exitTime;  // normalized time of the source state
  };
  struct Layer {
    std::string name;
    std::string defaultState;
    float weight = 1;
    std::vector<State> states;
    std::vector<Transition> transitions;
    const State* FindState(std::string_view name) const;
  };

  const std::vector<Parameter>& parameters() const { return parameters_; }
  const std::vector<Layer>& layers() const { return layers_; }
  const std::vector<AnimationClip>& animationClips() const override { return clips_; }
  const AnimatorController& states() const override { return *this; }
  const Parameter* FindParameter(std::string_view name) const;

  static std::shared_ptr<const AnimatorController> Read(const Json& json, std::string& error);

 private:
  std::vector<Parameter> parameters_;
  std::vector<Layer> layers_;
  std::vector<AnimationClip> clips_;
};

class AnimatorOverrideController final : public RuntimeAnimatorController {
 public:
  AnimatorOverrideController(std::string name, std::shared_ptr<const AnimatorController> base,
                             std::vector<std::pair<std::string, AnimationClip>> overrides);
  const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const { return base_; }
  const std::vector<AnimationClip>& animationClips() const override { return played_; }
  const AnimatorController& states() const override { return *base_; }
  // The override for a base clip name, or null.
  const AnimationClip* Override(std::string_view baseClipName) const;

 private:
  std::shared_ptr<const AnimatorController> base_;
  std::vector<std::pair<std::string, AnimationClip>> overrides_;
  std::vector<AnimationClip> played_;
};

using AnimatorControllerPtr = std::shared_ptr<const RuntimeAnimatorController>;

}  // namespace engine
