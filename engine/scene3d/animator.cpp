/*
 * Steps the state machines of an animator controller and moves one node by the clip of its base
 * layer. Setting a controller resolves its names once into index tables and per-state clip lists,
 * then rewinds, which fills the parameters and enters the default states. Setters only change
 * parameter values; Advance later moves each layer's clock and tests its transitions against them,
 * while Play enters a state directly. Both routes end in Enter, so state changes share one path
 * and one log entry. LateUpdate reads the state and time left by that and writes the pose relative
 * to a stored rest transform, which OnDisable puts back.
 */
#include "engine/scene3d/animator.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/scene3d/clip_pose.h"

namespace engine {

std::string AnimatorLogEntry::ToString() const {
  switch (kind) {
    case Kind::Trigger: return "trigger " + name;
    case Kind::ResetTrigger: return "reset " + name;
    case Kind::Float: return fmt::format("float {}={:g}", name, value);
    // The int arrives here as a float, and {:g} drops the empty fraction, so 3 prints as "3". It
    // keeps six significant digits: 1234567 prints as "1.23457e+06".
    case Kind::Int: return fmt::format("int {}={:g}", name, value);
    case Kind::Bool: return fmt::format("bool {}={}", name, value != 0 ? "true" : "false");
    case Kind::Play: return fmt::format("play {}@{:g}", name, value);
    // For this kind value is the layer, so entering ATTACK on layer 0 gives "enter 0:ATTACK".
    case Kind::Enter: return fmt::format("enter {:g}:{}", value, name);
  }
  return name;
}

// A transition as the frame takes it: names turned into indices of the animator's
// parameters and the layer's states.
struct Animator::Tables {
  static constexpr int kNone = -1;    // the transition names no such parameter
  // Kept apart from kNone because a trigger that is named but absent must block its transition,
  // while no trigger at all means no such condition.
  static constexpr int kAbsent = -2;  // it names one the controller lacks
  struct Transition {
    int trigger = kNone;     // the first trigger parameter of that name
    int floatParam = kNone;  // the first parameter of that name, of any type
    int to = 0;
    // Only a float condition from a state to itself: not taken (no self-loop on a float).
    bool floatSelfLoop = false;
    // Points into the controller's own transition list, so a row is usable only as long as that
    // controller lives; the bounds and the exit time are read through it.
    const AnimatorController::Transition* source = nullptr;
  };
  struct Layer {
    std::vector<Transition> fromAny;                 // "*", in order
    std::vector<std::vector<Transition>> fromState;  // by state: those naming it, in order
    std::vector<int> speedParam;                     // by state: kNone, kAbsent or a parameter
  };
  AnimatorControllerPtr controller;
  std::vector<Layer> layers;
};

// Resolves names to positions in the controller's parameter and state lists. The indices fit
// params_ and layers_ because Rewind fills both in the controller's order; changing the order in
// one place breaks the other.
std::shared_ptr<const Animator::Tables> Animator::BuildTables(const AnimatorControllerPtr& controller) {
  auto tables = std::make_shared<Tables>();
  tables->controller = controller;
  const AnimatorController& c = controller->states();
  const auto& params = c.parameters();
  // With a type given, only a parameter of that type matches; with null, the first one of that
  // name does, as in the untyped Param lookup.
  auto paramIndex = [&](const std::string& name, const AnimatorParameterType* type) {
    if (name.empty()) return Tables::kNone;
    for (std::size_t i = 0; i < params.size(); ++i)
      if (params[i].name == name && (!type || params[i].type == *type)) return int(i);
    return Tables::kAbsent;
  };
  const AnimatorParameterType trigger = AnimatorParameterType::Trigger;
  for (const auto& layer : c.layers()) {
    // Added before any transition can be skipped, so table layer i stays controller layer i.
    Tables::Layer& out = tables->layers.emplace_back();
    out.fromState.resize(layer.states.size());
    for (const auto& state : layer.states) out.speedParam.push_back(paramIndex(state.speedParameter, nullptr));
    for (const auto& t : layer.transitions) {
      const AnimatorController::State* to = layer.FindState(t.to);
      if (!to) continue;  // the reader refuses these
      Tables::Transition row;
      row.trigger = paramIndex(t.trigger, &trigger);
      row.floatParam = paramIndex(t.floatParameter, nullptr);
      // FindState returns a pointer into layer.states, so its distance from the first element is
      // the state's index.
      row.to = int(to - layer.states.data());
      row.source = &t;
      if (t.from == "*") {
        out.fromAny.push_back(row);
        continue;
      }
      for (std::size_t s = 0; s < layer.states.size(); ++s) {
        if (layer.states[s].name != t.from) continue;
        Tables::Transition fromHere = row;
        // Worked out per source state. Rows from "*" leave it false, so such a transition may
        // re-enter the state the layer is already in.
        fromHere.floatSelfLoop = t.to == layer.states[s].name && t.trigger.empty() && !t.exitTime;
        out.fromState[s].push_back(fromHere);
      }
    }
  }
  return tables;
}

// A clone takes the settings and the tables but none of the running state: parameters and layers
// start from their defaults, and the rest transform is taken anew. tables_ must be copied before
// the call below, which then finds them matching the controller and skips the rebuild. The log is
// cleared last because rewinding records an Enter for the default states.
Animator::Animator(const Animator& other)
    : Cloneable<Animator>(other), speed(other.speed), poseNode(other.poseNode), tables_(other.tables_) {
  SetRuntimeAnimatorController(other.controller_);
  log_.clear();
}

void Animator::SetRuntimeAnimatorController(AnimatorControllerPtr controller) {
  controller_ = std::move(controller);
  params_.clear();
  layers_.clear();
  stateClips_.clear();
  statePoses_.clear();
  if (!controller_) {
    tables_.reset();
    return;
  }
  // Clones of a template share its tables: controllers never change once read.
  if (!tables_ || tables_->controller != controller_) tables_ = BuildTables(controller_);
  const AnimatorController& c = controller_->states();
  for (const auto& layer : c.layers()) {
    auto& clips = stateClips_.emplace_back();
    auto& poses = statePoses_.emplace_back();
    for (const auto& state : layer.states) {
      // Must be filled before Rewind, since Enter looks up the clip of the state it enters.
      clips.push_back(state.clip.empty() ? nullptr : controller_->PlayedClip(state.clip));
      poses.push_back(clips.back() ? ClipPoseKindOf(clips.back()->pose) : ClipPoseKind::Still);
    }
  }
  Rewind();
}

void Animator::Rewind() {
  params_.clear();
  layers_.clear();
  if (!controller_) return;
  const AnimatorController& c = controller_->states();
  // Every trigger starts unset, whatever default value the parameter has.
  for (const auto& p : c.parameters()) params_.push_back({p.name, p.type, p.defaultValue, false});
  // Each layer starts at state -1. One whose default name matches no state stays there, and
  // Advance and LateUpdate pass over it.
  layers_.resize(c.layers().size());
  for (int i = 0; i < static_cast<int>(c.layers().size()); ++i) {
    const auto& layer = c.layers()[i];
    for (int s = 0; s < static_cast<int>(layer.states.size()); ++s)
      if (layer.states[s].name == layer.defaultState) Enter(i, s, 0);
  }
}

void Animator::OnDisable() {
  // Empty until LateUpdate has first stored a rest transform, or once that node is gone; then
  // there is nothing to restore. restOf_ is kept, so the same rest serves after enabling again.
  if (Node* target = restOf_.Get()) {
    target->SetLocalPosition(restPosition_);
    target->SetLocalRotation(restRotation_);
    target->SetLocalScale(restScale_);
  }
  Rewind();
}

// Name and type must both match, so SetFloat on an int parameter warns and changes nothing. The
// pointer leads into params_ and does not survive a Rewind.
Animator::ParamValue* Animator::Param(std::string_view name, AnimatorParameterType type, bool logMissing) {
  for (auto& p : params_)
    if (p.name == name && p.type == type) return &p;
  if (logMissing)
    Log::Warning(fmt::format("animator on \"{}\": parameter \"{}\" does not exist in controller \"{}\"",
                             node() ? node()->name() : std::string("?"), name,
                             controller_ ? controller_->name() : std::string("(none)")));
  return nullptr;
}

// Finds the first parameter of that name whatever its type, without a warning; the getters check
// the type themselves and answer 0 or false on a mismatch.
const Animator::ParamValue* Animator::Param(std::string_view name) const {
  for (auto& p : params_)
    if (p.name == name) return &p;
  return nullptr;
}

void Animator::Record(AnimatorLogEntry::Kind kind, std::string_view name, float value) {
  log_.push_back({kind, std::string(name), value, Time::time()});
}

void Animator::SetTrigger(std::string_view name) {
  // Recorded before the lookup, so the log shows the request even when the controller has no such
  // trigger.
  Record(AnimatorLogEntry::Kind::Trigger, name, 1);
  if (ParamValue* p = Param(name, AnimatorParameterType::Trigger)) p->trigger = true;
}

void Animator::ResetTrigger(std::string_view name) {
  Record(AnimatorLogEntry::Kind::ResetTrigger, name, 0);
  if (ParamValue* p = Param(name, AnimatorParameterType::Trigger)) p->trigger = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
  const ParamValue* p = Param(name);
  return p && p->type == AnimatorParameterType::Trigger && p->trigger;
}

void Animator::SetFloat(std::string_view name, float value) {
  Record(AnimatorLogEntry::Kind::Float, name, value);
  if (ParamValue* p = Param(name, AnimatorParameterType::Float)) p->value = value;
}

float Animator::GetFloat(std::string_view name) const {
  const ParamValue* p = Param(name);
  return p && p->type == AnimatorParameterType::Float ? p->value : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
  // Ints are stored as floats, which hold whole numbers exactly up to 16777216.
  Record(AnimatorLogEntry::Kind::Int, name, float(value));
  if (ParamValue* p = Param(name, AnimatorParameterType::Int)) p->value = float(value);
}

int Animator::GetInteger(std::string_view name) const {
  const ParamValue* p = Param(name);
  return p && p->type == AnimatorParameterType::Int ? static_cast<int>(p->value) : 0;
}

void Animator::SetBool(std::string_view name, bool value) {
  Record(AnimatorLogEntry::Kind::Bool, name, value ? 1.0f : 0.0f);
  if (ParamValue* p = Param(name, AnimatorParameterType::Bool)) p->value = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(std::string_view name) const {
  const ParamValue* p = Param(name);
  return p && p->type == AnimatorParameterType::Bool && p->value != 0;
}

int Animator::GetLayerIndex(std::string_view layerName) const {
  if (!controller_) return -1;
  const auto& layers = controller_->states().layers();
  for (int i = 0; i < static_cast<int>(layers.size()); ++i)
    if (layers[i].name == layerName) return i;
  return -1;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  // Logs the layer as asked, so the default argument shows as "@-1"; the Enter entry that follows
  // carries the layer really used.
  Record(AnimatorLogEntry::Kind::Play, state, float(layer));
  if (!controller_) {
    Log::Warning(fmt::format("animator on \"{}\": Play(\"{}\") without a controller",
                             node() ? node()->name() : std::string("?"), state));
    return;
  }
  const auto& layers = controller_->states().layers();
  for (int i = 0; i < static_cast<int>(layers.size()); ++i) {
    if (layer >= 0 && i != layer) continue;
    // Entering needs no transition and also restarts a state that is already current. Triggers
    // that are set stay set for the next Advance.
    for (int s = 0; s < static_cast<int>(layers[i].states.size()); ++s)
      if (layers[i].states[s].name == state) return Enter(i, s, normalizedTime);
  }
  Log::Warning(fmt::format("animator on \"{}\": no state \"{}\" on layer {} of controller \"{}\"",
                           node() ? node()->name() : std::string("?"), state, layer, controller_->name()));
}

void Animator::Enter(int layer, int state, float normalizedTime) {
  LayerState& ls = layers_[layer];
  ls.state = state;
  const AnimationClip* clip = ClipOf(layer, state);
  // Turns the fraction into seconds: 0.5 of a 2 second clip starts at 1. A state without a clip
  // counts as one second long.
  ls.time = normalizedTime * (clip ? clip->length : 1.0f);
  Record(AnimatorLogEntry::Kind::Enter, controller_->states().layers()[layer].states[state].name, float(layer));
}

// Same product as in Advance, found by name instead of by table index; keep the two in step. A
// state speed of 1.5 with a parameter at 2 gives 3, and a missing parameter leaves the state speed
// alone. The animator's own speed is not included.
float Animator::StateSpeed(const AnimatorController::State& state) const {
  float v = state.speed;
  if (!state.speedParameter.empty())
    if (const ParamValue* p = Param(state.speedParameter)) v *= p->value;
  return v;
}

bool Animator::IsInState(std::string_view state, int layer) const {
  return GetCurrentAnimatorStateInfo(layer).name == state;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  AnimatorStateInfo info;
  // With no controller, a layer out of range or a layer in no state, the caller gets the default
  // info with an empty name.
  if (!controller_ || layer < 0 || layer >= static_cast<int>(layers_.size()) || layers_[layer].state < 0) return info;
  const auto& s = controller_->states().layers()[layer].states[layers_[layer].state];
  const AnimationClip* clip = ClipOf(layer, layers_[layer].state);
  info.name = s.name;
  info.length = clip ? clip->length : 0;
  info.loop = clip && clip->loop;
  info.speed = StateSpeed(s);
  // Not wrapped for loops: 3 seconds into a 2 second clip reads 1.5. Without a clip it is 0,
  // although Advance treats such a state as fully played.
  info.normalizedTime = clip ? layers_[layer].time / clip->length : 0;
  return info;
}

// Both negative markers and parameters of another type read as 0. A condition on an absent
// parameter is therefore still tested: "less than 0.1" holds, "greater than 0.1" does not.
float Animator::ParamFloat(int index) const {
  return index >= 0 && params_[std::size_t(index)].type == AnimatorParameterType::Float
             ? params_[std::size_t(index)].value
             : 0.0f;
}

void Animator::Advance(float seconds) {
  if (!controller_) return;
  const auto& layers = controller_->states().layers();
  for (int i = 0; i < static_cast<int>(layers_.size()); ++i) {
    LayerState& ls = layers_[i];
    if (ls.state < 0) continue;
    const auto& layer = layers[i];
    const Tables::Layer& table = tables_->layers[std::size_t(i)];
    float stateSpeed = layer.states[ls.state].speed;
    if (const int sp = table.speedParam[std::size_t(ls.state)]; sp >= 0) stateSpeed *= params_[std::size_t(sp)].value;
    // Time moves before the transitions are tested, so an exit time reached in this step takes
    // effect in this step.
    ls.time += seconds * speed * stateSpeed;
    const AnimationClip* clip = ClipOf(i, ls.state);
    // A state without a clip counts as finished, so any exit time up to 1 is met on its first
    // Advance.
    const float normalized = clip ? ls.time / clip->length : 1.0f;
    // One transition per layer and frame: triggered ones from any state first (as an
    // interruption), then those of the current state in order.
    const std::vector<Tables::Transition>* passes[] = {&table.fromAny, &table.fromState[std::size_t(ls.state)]};
    for (const auto* pass : passes) {
      bool taken = false;
      for (const Tables::Transition& row : *pass) {
        const AnimatorController::Transition& t = *row.source;
        ParamValue* trig = row.trigger >= 0 ? &params_[std::size_t(row.trigger)] : nullptr;
        // An absent trigger has no value to point at, so its transition is never taken.
        if (row.trigger != Tables::kNone && !(trig && trig->trigger)) continue;
        if (row.floatParam != Tables::kNone) {
          const float v = ParamFloat(row.floatParam);
          // Both bounds are strict and either may be missing. With greater 0.1 and less 0.5, a
          // value of 0.3 passes and 0.5 does not.
          if (t.greater && !(v > *t.greater)) continue;
          if (t.less && !(v < *t.less)) continue;
        }
        // Reaching the exit time exactly is enough: 1.5 seconds of a 2 second clip gives 0.75,
        // which passes an exit time of 0.75.
        if (t.exitTime && normalized < *t.exitTime) continue;
        if (row.floatSelfLoop) continue;
        // Cleared only after every condition has passed, so a failed exit time or bound leaves it
        // set for later. Parameters are shared by the layers, so a later layer no longer sees it
        // in this step.
        if (trig) trig->trigger = false;
        // The new state starts at 0; time played past the exit point is not carried over.
        Enter(i, row.to, 0);
        taken = true;
        break;
      }
      if (taken) break;
    }
  }
}

void Animator::Update() { Advance(Time::deltaTime()); }

// A poseNode that is unset or gone falls back to the first child; without a node or a child the
// result is null and LateUpdate does nothing.
Node* Animator::PoseTarget() const {
  if (Node* n = poseNode.Get()) return n;
  return node() && node()->childCount() > 0 ? node()->GetChild(0) : nullptr;
}

void Animator::LateUpdate() {
  Node* target = PoseTarget();
  if (!target || layers_.empty() || layers_[0].state < 0) return;
  // The rest is read before this animator first moves the target. Reading it again each frame
  // would take the last pose for the rest, and the offsets would pile up.
  if (restOf_.Get() != target) {
    restOf_ = target;
    restPosition_ = target->localPosition();
    restRotation_ = target->localRotation();
    restScale_ = target->localScale();
  }
  const AnimationClip* clip = ClipOf(0, layers_[0].state);
  if (!clip) return;
  const ClipPose pose =
      EvaluateClipPose(statePoses_[0][std::size_t(layers_[0].state)], layers_[0].time / clip->length, clip->loop);
  // The offset runs along the axes of the rest rotation and is added to the rest position, not the
  // current one. An unrotated node resting at (1, 0, 0) with offset (0, 0.5, 0) lands at (1, 0.5,
  // 0) however often this runs.
  target->SetLocalPosition(restPosition_ + restRotation_ * pose.offset);
  // Most poses do not turn: the rest rotation times the identity is the rest rotation.
  const bool turns = pose.euler.x != 0 || pose.euler.y != 0 || pose.euler.z != 0;
  target->SetLocalRotation(turns ? restRotation_ * Quaternion::Euler(pose.euler) : restRotation_);
  target->SetLocalScale(restScale_ * pose.scale);
}

// Builds fresh strings on every call, oldest entry first; the recorded times are left out of the
// text.
std::vector<std::string> Animator::LogLines() const {
  std::vector<std::string> out;
  out.reserve(log_.size());
  for (const auto& e : log_) out.push_back(e.ToString());
  return out;
}

}  // namespace engine
