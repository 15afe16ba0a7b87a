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
    case Kind::Int: return fmt::format("int {}={:g}", name, value);
    case Kind::Bool: return fmt::format("bool {}={}", name, value != 0 ? "true" : "false");
    case Kind::Play: return fmt::format("play {}@{:g}", name, value);
    case Kind::Enter: return fmt::format("enter {:g}:{}", value, name);
  }
  return name;
}

Animator::Animator(const Animator& other) : Cloneable<Animator>(other), speed(other.speed), poseNode(other.poseNode) {
  SetRuntimeAnimatorController(other.controller_);
  log_.clear();
}

void Animator::SetRuntimeAnimatorController(AnimatorControllerPtr controller) {
  controller_ = std::move(controller);
  params_.clear();
  layers_.clear();
  stateClips_.clear();
  if (!controller_) return;
  const AnimatorController& c = controller_->states();
  for (const auto& layer : c.layers()) {
    auto& clips = stateClips_.emplace_back();
    for (const auto& state : layer.states)
      clips.push_back(state.clip.empty() ? nullptr : controller_->PlayedClip(state.clip));
  }
  Rewind();
}

void Animator::Rewind() {
  params_.clear();
  layers_.clear();
  if (!controller_) return;
  const AnimatorController& c = controller_->states();
  for (const auto& p : c.parameters()) params_.push_back({p.name, p.type, p.defaultValue, false});
  layers_.resize(c.layers().size());
  for (int i = 0; i < static_cast<int>(c.layers().size()); ++i) {
    const auto& layer = c.layers()[i];
    for (int s = 0; s < static_cast<int>(layer.states.size()); ++s)
      if (layer.states[s].name == layer.defaultState) Enter(i, s, 0);
  }
}

void Animator::OnDisable() {
  if (Node* target = restOf_.Get()) {
    target->SetLocalPosition(restPosition_);
    target->SetLocalRotation(restRotation_);
    target->SetLocalScale(restScale_);
  }
  Rewind();
}

Animator::ParamValue* Animator::Param(std::string_view name, AnimatorParameterType type, bool logMissing) {
  for (auto& p : params_)
    if (p.name == name && p.type == type) return &p;
  if (logMissing)
    Log::Warning(fmt::format("animator on \"{}\": parameter \"{}\" does not exist in controller \"{}\"",
                             node() ? node()->name() : std::string("?"), name,
                             controller_ ? controller_->name() : std::string("(none)")));
  return nullptr;
}

const Animator::ParamValue* Animator::Param(std::string_view name) const {
  for (auto& p : params_)
    if (p.name == name) return &p;
  return nullptr;
}

void Animator::Record(AnimatorLogEntry::Kind kind, std::string_view name, float value) {
  log_.push_back({kind, std::string(name), value, Time::time()});
}

void Animator::SetTrigger(std::string_view name) {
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
  Record(AnimatorLogEntry::Kind::Play, state, float(layer));
  if (!controller_) {
    Log::Warning(fmt::format("animator on \"{}\": Play(\"{}\") without a controller",
                             node() ? node()->name() : std::string("?"), state));
    return;
  }
  const auto& layers = controller_->states().layers();
  for (int i = 0; i < static_cast<int>(layers.size()); ++i) {
    if (layer >= 0 && i != layer) continue;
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
  ls.time = normalizedTime * (clip ? clip->length : 1.0f);
  Record(AnimatorLogEntry::Kind::Enter, controller_->states().layers()[layer].states[state].name, float(layer));
}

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
  if (!controller_ || layer < 0 || layer >= static_cast<int>(layers_.size()) || layers_[layer].state < 0) return info;
  const auto& s = controller_->states().layers()[layer].states[layers_[layer].state];
  const AnimationClip* clip = ClipOf(layer, layers_[layer].state);
  info.name = s.name;
  info.length = clip ? clip->length : 0;
  info.loop = clip && clip->loop;
  info.speed = StateSpeed(s);
  info.normalizedTime = clip ? layers_[layer].time / clip->length : 0;
  return info;
}

void Animator::Advance(float seconds) {
  if (!controller_) return;
  const auto& layers = controller_->states().layers();
  for (int i = 0; i < static_cast<int>(layers_.size()); ++i) {
    LayerState& ls = layers_[i];
    if (ls.state < 0) continue;
    const auto& layer = layers[i];
    ls.time += seconds * speed * StateSpeed(layer.states[ls.state]);
    const AnimationClip* clip = ClipOf(i, ls.state);
    const float normalized = clip ? ls.time / clip->length : 1.0f;
    const std::string& current = layer.states[ls.state].name;
    // One transition per layer and frame: triggered ones from any state first (as an
    // interruption), then those of the current state in order.
    for (int pass = 0; pass < 2; ++pass) {
      bool taken = false;
      for (const auto& t : layer.transitions) {
        if ((pass == 0) != (t.from == "*")) continue;
        if (pass == 1 && t.from != current) continue;
        ParamValue* trig = t.trigger.empty() ? nullptr : Param(t.trigger, AnimatorParameterType::Trigger, false);
        if (!t.trigger.empty() && !(trig && trig->trigger)) continue;
        if (!t.floatParameter.empty()) {
          const float v = GetFloat(t.floatParameter);
          if (t.greater && !(v > *t.greater)) continue;
          if (t.less && !(v < *t.less)) continue;
        }
        if (t.exitTime && normalized < *t.exitTime) continue;
        if (pass == 1 && t.to == current && t.trigger.empty() && !t.exitTime) continue;  // no self-loop on a float
        if (trig) trig->trigger = false;
        Enter(i, layer.FindState(t.to) - layer.states.data(), 0);
        taken = true;
        break;
      }
      if (taken) break;
    }
  }
}

void Animator::Update() { Advance(Time::deltaTime()); }

Node* Animator::PoseTarget() const {
  if (Node* n = poseNode.Get()) return n;
  return node() && node()->childCount() > 0 ? node()->GetChild(0) : nullptr;
}

void Animator::LateUpdate() {
  Node* target = PoseTarget();
  if (!target || layers_.empty() || layers_[0].state < 0) return;
  if (restOf_.Get() != target) {
    restOf_ = target;
    restPosition_ = target->localPosition();
    restRotation_ = target->localRotation();
    restScale_ = target->localScale();
  }
  const AnimationClip* clip = ClipOf(0, layers_[0].state);
  if (!clip) return;
  const ClipPose pose = EvaluateClipPose(clip->pose, layers_[0].time / clip->length, clip->loop);
  target->SetLocalPosition(restPosition_ + restRotation_ * pose.offset);
  target->SetLocalRotation(restRotation_ * Quaternion::Euler(pose.euler));
  target->SetLocalScale(restScale_ * pose.scale);
}

std::vector<std::string> Animator::LogLines() const {
  std::vector<std::string> out;
  out.reserve(log_.size());
  for (const auto& e : log_) out.push_back(e.ToString());
  return out;
}

}  // namespace engine
