/*
 * Turns JSON into controllers whose names have been checked against each other. FromText parses
 * the text and passes it to FromJson, which reads a plain controller or, when the object has
 * "base", a base plus replacement clips. AnimatorController::Read works in dependency order:
 * parameters and clips first, then each layer's states, then its transitions, so a name can be
 * looked up in what was read before it. A failure returns null with the reason in `error`, and the
 * half-built controller is dropped. An override lays out its played clips in the base's order, and
 * PlayedClip depends on that to match them by index.
 */
#include "engine/scene3d/animator_controller.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

// Guesses a pose kind by looking for known words in the upper-cased clip name. "Knight_Attack"
// contains ATTACK and gives "attack"; "WAVE" contains none and gives "", which stands still.
std::string DefaultPose(std::string_view clipName) {
  std::string upper(clipName);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  struct Kind {
    const char* word;
    const char* pose;
  };
  // Most specific first: "ULTIMATE_FIRE" is a fire, not an attack.
  static const Kind kinds[] = {{"ULTIMATE_FIRE", "fire"}, {"ULTIMATE_CAST", "cast"}, {"CAST", "cast"},
                               {"ATTACK", "attack"},      {"IDLE", "idle"},          {"WALK", "walk"},
                               {"RUN", "walk"},           {"MOVEMENT", "hop"},       {"DEATH", "death"},
                               {"VICTORY", "victory"},    {"STUN", "stun"},          {"DEFEAT", "defeat"},
                               {"FLEX", "flex"},          {"TAUNT", "taunt"}};
  // The first table entry found anywhere in the name wins, so table order settles names with two
  // words: "RUN_ATTACK" gives "attack" because ATTACK is listed before RUN.
  for (const Kind& k : kinds)
    if (upper.find(k.word) != std::string::npos) return k.pose;
  return "";
}

// Fills `clip` from one JSON object; `where` prefixes the messages. On failure `clip` may be
// partly filled, so callers drop it. The returns use the comma operator: the message is assigned,
// then false is returned.
bool ReadClip(const Json& j, AnimationClip& clip, std::string& error, const std::string& where) {
  if (!j.IsObject()) return error = where + ": expected a clip object", false;
  clip.name = j["name"].GetString();
  if (clip.name.empty()) return error = where + ": a clip needs a \"name\"", false;
  if (j.Has("length") && !j["length"].IsNumber()) return error = where + ": \"length\" must be a number", false;
  clip.length = j["length"].GetFloat(1.0f);
  // Written as a negated comparison so that NaN is refused along with zero and negative lengths.
  if (!(clip.length > 0)) return error = where + ": clip \"" + clip.name + "\" needs a positive length", false;
  clip.loop = j["loop"].GetBool(false);
  // An explicit "pose" is taken even when it is "", which lets content keep a clip still although
  // its name contains a known word.
  clip.pose = j.Has("pose") ? j["pose"].GetString() : DefaultPose(clip.name);
  return true;
}

// Keeps "not given" apart from 0, which is a valid bound or exit time. A value that is not a
// number counts as not given.
std::optional<float> OptionalFloat(const Json& j, std::string_view key) {
  if (!j.Has(key) || !j[key].IsNumber()) return std::nullopt;
  return j[key].GetFloat();
}

}  // namespace

// Finds the name among the base clips and returns the played clip at the same index. With "ATTACK"
// third in the base, an override returns its own third clip, whatever that is called. For a plain
// controller both lists are the same vector. The pointer refers into this controller and must not
// outlive it.
const AnimationClip* RuntimeAnimatorController::PlayedClip(std::string_view baseClipName) const {
  const auto& base = states().animationClips();
  const auto& played = animationClips();
  for (std::size_t i = 0; i < base.size() && i < played.size(); ++i)
    if (base[i].name == baseClipName) return &played[i];
  return nullptr;
}

const AnimatorController::State* AnimatorController::Layer::FindState(std::string_view n) const {
  for (const auto& s : states)
    if (s.name == n) return &s;
  return nullptr;
}

const AnimatorController::Parameter* AnimatorController::FindParameter(std::string_view n) const {
  for (const auto& p : parameters_)
    if (p.name == n) return &p;
  return nullptr;
}

std::shared_ptr<const AnimatorController> AnimatorController::Read(const Json& json, std::string& error) {
  if (!json.IsObject()) {
    error = "animator controller: expected an object";
    return nullptr;
  }
  auto c = std::make_shared<AnimatorController>();
  c->name_ = json["name"].GetString("Controller");
  const std::string where = "animator controller \"" + c->name_ + "\"";
  for (const Json& p : json["parameters"].Elements()) {
    Parameter param;
    param.name = p["name"].GetString();
    const std::string type = p["type"].GetString("Float");
    if (type == "Float")
      param.type = AnimatorParameterType::Float;
    else if (type == "Int")
      param.type = AnimatorParameterType::Int;
    else if (type == "Bool")
      param.type = AnimatorParameterType::Bool;
    else if (type == "Trigger")
      param.type = AnimatorParameterType::Trigger;
    else {
      error =
          where + ": parameter \"" + param.name + "\" has unknown type \"" + type + "\" (Float, Int, Bool or Trigger)";
      return nullptr;
    }
    if (param.name.empty()) {
      error = where + ": a parameter needs a \"name\"";
      return nullptr;
    }
    // Stored as a float whatever the parameter's type is.
    param.defaultValue = p["default"].GetFloat(0);
    c->parameters_.push_back(std::move(param));
  }
  for (const Json& cj : json["clips"].Elements()) {
    AnimationClip clip;
    if (!ReadClip(cj, clip, error, where)) return nullptr;
    c->clips_.push_back(std::move(clip));
  }
  // These two lookups see only what has been read so far, so the parameter and clip loops have to
  // stay ahead of the layer loop.
  auto hasClip = [&](const std::string& n) {
    return std::any_of(c->clips_.begin(), c->clips_.end(), [&](const AnimationClip& k) { return k.name == n; });
  };
  auto hasParam = [&](const std::string& n, AnimatorParameterType t) {
    const Parameter* p = c->FindParameter(n);
    return p && p->type == t;
  };
  for (const Json& lj : json["layers"].Elements()) {
    Layer layer;
    layer.name = lj["name"].GetString("Base Layer");
    layer.weight = lj["weight"].GetFloat(1);
    const std::string lw = where + " layer \"" + layer.name + "\"";
    for (const Json& sj : lj["states"].Elements()) {
      State s;
      s.name = sj["name"].GetString();
      s.clip = sj["clip"].GetString();
      s.speed = sj["speed"].GetFloat(1);
      s.speedParameter = sj["speedParameter"].GetString();
      if (s.name.empty()) return error = lw + ": a state needs a \"name\"", nullptr;
      // An empty clip name is allowed and means that the state plays nothing; only a name that was
      // given has to exist.
      if (!s.clip.empty() && !hasClip(s.clip))
        return error = lw + ": state \"" + s.name + "\" plays unknown clip \"" + s.clip + "\"", nullptr;
      if (!s.speedParameter.empty() && !hasParam(s.speedParameter, AnimatorParameterType::Float))
        return error = lw + ": state \"" + s.name + "\" has no float parameter \"" + s.speedParameter + "\"", nullptr;
      layer.states.push_back(std::move(s));
    }
    // Without "default" the first state is used. A layer with no states is accepted, and the check
    // below is skipped for it.
    layer.defaultState = lj["default"].GetString(layer.states.empty() ? "" : layer.states.front().name);
    if (!layer.states.empty() && !layer.FindState(layer.defaultState))
      return error = lw + ": default state \"" + layer.defaultState + "\" is not one of its states", nullptr;
    for (const Json& tj : lj["transitions"].Elements()) {
      Transition t;
      t.from = tj["from"].GetString("*");
      t.to = tj["to"].GetString();
      t.trigger = tj["trigger"].GetString();
      t.floatParameter = tj["float"].GetString();
      t.greater = OptionalFloat(tj, "greater");
      t.less = OptionalFloat(tj, "less");
      t.exitTime = OptionalFloat(tj, "exitTime");
      // States must be complete by now, since both ends of a transition are looked up among them.
      // In a layer without states any transition therefore fails here.
      if (!layer.FindState(t.to)) return error = lw + ": transition to unknown state \"" + t.to + "\"", nullptr;
      if (t.from != "*" && !layer.FindState(t.from))
        return error = lw + ": transition from unknown state \"" + t.from + "\"", nullptr;
      if (!t.trigger.empty() && !hasParam(t.trigger, AnimatorParameterType::Trigger))
        return error = lw + ": transition uses unknown trigger \"" + t.trigger + "\"", nullptr;
      if (!t.floatParameter.empty() && !hasParam(t.floatParameter, AnimatorParameterType::Float))
        return error = lw + ": transition uses unknown float \"" + t.floatParameter + "\"", nullptr;
      // "greater" and "less" do not count as conditions by themselves, because they need a float
      // parameter to compare. An exitTime of 0 does count, since only its presence is tested.
      if (t.trigger.empty() && t.floatParameter.empty() && !t.exitTime)
        return error = lw + ": transition to \"" + t.to + "\" has no condition (trigger, float or exitTime)", nullptr;
      layer.transitions.push_back(std::move(t));
    }
    c->layers_.push_back(std::move(layer));
  }
  if (c->layers_.empty()) {
    error = where + ": needs at least one layer";
    return nullptr;
  }
  return c;
}

// `base` must not be null. The body reads base_ because the argument has already been moved from.
AnimatorOverrideController::AnimatorOverrideController(std::string name, std::shared_ptr<const AnimatorController> base,
                                                       std::vector<std::pair<std::string, AnimationClip>> overrides)
    : base_(std::move(base)), overrides_(std::move(overrides)) {
  name_ = std::move(name);
  // One entry is pushed per base clip, replaced or not, so played_ keeps the base's size and
  // order.
  for (const AnimationClip& clip : base_->animationClips()) {
    const AnimationClip* o = Override(clip.name);
    played_.push_back(o ? *o : clip);
  }
}

const AnimationClip* AnimatorOverrideController::Override(std::string_view baseClipName) const {
  for (const auto& [name, clip] : overrides_)
    if (name == baseClipName) return &clip;
  return nullptr;
}

std::shared_ptr<const RuntimeAnimatorController> RuntimeAnimatorController::FromJson(const Json& json,
                                                                                     std::string& error) {
  if (!json.IsObject() || !json.Has("base")) return AnimatorController::Read(json, error);
  // The base is read as a plain controller, so a "base" inside it is not followed and overrides do
  // not nest.
  auto base = AnimatorController::Read(json["base"], error);
  if (!base) return nullptr;
  const std::string name = json["name"].GetString(base->name() + " override");
  std::vector<std::pair<std::string, AnimationClip>> overrides;
  for (const auto& [baseName, cj] : json["clips"].Members()) {
    // The capture gives the structured binding a name of its own, as lambdas could not capture
    // bindings directly before C++20.
    const bool known = std::any_of(base->animationClips().begin(), base->animationClips().end(),
                                   [&baseName = baseName](const AnimationClip& c) { return c.name == baseName; });
    if (!known) {
      error = "override controller \"" + name + "\": its base has no clip \"" + baseName + "\"";
      return nullptr;
    }
    AnimationClip clip;
    if (!ReadClip(cj, clip, error, "override controller \"" + name + "\" clip \"" + baseName + "\"")) return nullptr;
    // Looping and the pose follow the state the clip stands in for unless given.
    for (const AnimationClip& b : base->animationClips())
      if (b.name == baseName) {
        // ReadClip has already put false, or a pose guessed from the new name, into these fields,
        // so the JSON is asked again whether they were given. A replacement for a looping "IDLE"
        // without "loop" loops too, while an explicit false stays. Length is not inherited: left
        // out, it is 1.
        if (!cj.Has("loop")) clip.loop = b.loop;
        if (!cj.Has("pose")) clip.pose = b.pose;
      }
    overrides.emplace_back(baseName, std::move(clip));
  }
  return std::make_shared<AnimatorOverrideController>(name, std::move(base), std::move(overrides));
}

std::shared_ptr<const RuntimeAnimatorController> RuntimeAnimatorController::FromText(std::string_view text,
                                                                                     std::string& error) {
  std::string parseError;
  Json j = Json::Parse(text, &parseError);
  // A missing value is refused even when the parser left no message.
  if (!parseError.empty() || j.IsMissing()) {
    error = "animator controller: not JSON (" + parseError + ")";
    return nullptr;
  }
  return FromJson(j, error);
}

}  // namespace engine
