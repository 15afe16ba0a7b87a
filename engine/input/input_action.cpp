/*
 * Turns presses, releases and values fed by control path into an action's current value and its
 * started, performed and canceled events. Each feed finds or makes the control, updates it and
 * value_, and only then fires, so callbacks see the new state. inProgress_ is shared by all
 * controls of the action and pairs started with canceled; PassThrough actions bypass it. Feeds are
 * dropped until Enable is called.
 */
#include "engine/input/input_action.h"

#include "engine/core/world.h"

namespace engine {

// -1 means never pressed. The answer stays true for the whole frame, however often it is asked.
bool InputControl::wasPressedThisFrame() const { return pressedFrame >= 0 && pressedFrame == Time::frameCount(); }
bool InputControl::wasReleasedThisFrame() const { return releasedFrame >= 0 && releasedFrame == Time::frameCount(); }

InputAction::InputAction(std::string name, InputActionType type, std::string expectedControlType,
                         std::string interactions)
    : name_(std::move(name)),
      type_(type),
      expectedControlType_(std::move(expectedControlType)),
      interactions_(std::move(interactions)) {}

InputAction& InputAction::AddBinding(InputBinding binding) {
  bindings_.push_back(std::move(binding));
  return *this;
}

bool InputAction::IsBoundTo(const std::string& path) const {
  if (path.empty()) return false;
  for (const auto& b : bindings_)
    if (!b.isComposite && b.path == path) return true;
  return false;
}

// Resets silently: canceled is not fired. The control objects are kept, so pointers to them stay
// valid.
void InputAction::Disable() {
  if (!enabled_) return;
  enabled_ = false;
  inProgress_ = false;
  value_ = {};
  for (auto& c : controls_) {
    c->isPressed = false;
    c->value = {};
  }
}

bool InputAction::IsPressed() const {
  if (!enabled_) return false;
  for (const auto& c : controls_)
    if (c->isButton && c->isPressed) return true;
  return false;
}

const InputControl* InputAction::FindControl(const std::string& path) const {
  for (const auto& c : controls_)
    if (c->path == path) return c.get();
  return nullptr;
}

InputControl& InputAction::Control(const std::string& path, bool isButton) {
  for (auto& c : controls_)
    if (c->path == path) {
      c->isButton = isButton;
      return *c;
    }
  // Held by pointer, so a control keeps its address when the vector grows.
  controls_.push_back(std::make_unique<InputControl>());
  controls_.back()->path = path;
  controls_.back()->isButton = isButton;
  return *controls_.back();
}

void InputAction::Fire(const Event<const CallbackContext&>& e, const InputControl& c) {
  // Lives on the stack, so a callback must copy what it wants to keep.
  CallbackContext ctx{this, &c, value_};
  e.Invoke(ctx);
}

void InputAction::PressButton(const std::string& controlPath) {
  if (!enabled_) return;
  InputControl& c = Control(controlPath, true);
  // A repeated press without a release fires nothing, even for PassThrough.
  if (c.isPressed) return;
  c.isPressed = true;
  c.pressedFrame = Time::frameCount();
  c.value = {1, 0};
  value_ = c.value;
  if (type_ == InputActionType::PassThrough) {
    Fire(performed, c);
    return;
  }
  if (!inProgress_) {
    inProgress_ = true;
    Fire(started, c);
  }
  Fire(performed, c);
}

void InputAction::ReleaseButton(const std::string& controlPath) {
  if (!enabled_) return;
  InputControl& c = Control(controlPath, true);
  if (!c.isPressed) return;
  c.isPressed = false;
  c.releasedFrame = Time::frameCount();
  c.value = {};
  value_ = {};
  if (type_ == InputActionType::PassThrough) {
    Fire(performed, c);
    return;
  }
  if (inProgress_) {
    inProgress_ = false;
    Fire(canceled, c);
  }
}

void InputAction::SetValue(const std::string& controlPath, Vector2 value) {
  if (!enabled_) return;
  InputControl& c = Control(controlPath, false);
  // For a Value action, feeding {0, 0}, {1, 0}, {1, 0}, {0, 0} fires nothing, then started and
  // performed, nothing, and canceled.
  if (c.value == value && type_ != InputActionType::PassThrough) return;
  c.value = value;
  value_ = value;
  if (type_ == InputActionType::PassThrough) {
    Fire(performed, c);
    return;
  }
  if (value == Vector2{}) {
    if (inProgress_) {
      inProgress_ = false;
      Fire(canceled, c);
    }
    return;
  }
  if (!inProgress_) {
    inProgress_ = true;
    Fire(started, c);
  }
  Fire(performed, c);
}

}  // namespace engine
