#pragma once
// One action of an input map: what kind of action it is, which controls it is bound to,
// its current value, and the started / performed / canceled callbacks. Devices (the
// desktop backend, or tests) feed controls into the action; an action that is not
// enabled ignores them.
//
// Phases as the UI code expects them:
//   Button       press -> started, performed; release -> canceled
//   PassThrough  every change of a control -> performed (press and release alike)
//   Value        a change to a non-default value -> started (first), performed;
//                back to the default -> canceled
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"

namespace engine {

class InputActionMap;

enum class InputActionType { Value, Button, PassThrough };

// The state of one control as the last feed left it.
struct InputControl {
  std::string path;  // "<Mouse>/leftButton"
  bool isButton = false;
  bool isPressed = false;
  std::int64_t pressedFrame = -1;
  std::int64_t releasedFrame = -1;
  Vector2 value;

  bool wasPressedThisFrame() const;
  bool wasReleasedThisFrame() const;
};

struct InputBinding {
  std::string name;    // composites and their parts ("up", "down", ...)
  std::string path;    // control path; "" for a binding without a control
  std::string groups;  // control schemes, ";"-separated
  bool isComposite = false;
  bool isPartOfComposite = false;
};

class InputAction {
 public:
  struct CallbackContext {
    InputAction* action = nullptr;
    const InputControl* control = nullptr;
    Vector2 value;
    template <typename T>
    T ReadValue() const;
  };

  InputAction(std::string name, InputActionType type, std::string expectedControlType = {},
              std::string interactions = {});
  InputAction(const InputAction&) = delete;

  const std::string& name() const { return name_; }
  InputActionType type() const { return type_; }
  const std::string& expectedControlType() const { return expectedControlType_; }
  const std::string& interactions() const { return interactions_; }
  const std::vector<InputBinding>& bindings() const { return bindings_; }
  InputAction& AddBinding(InputBinding binding);
  bool IsBoundTo(const std::string& path) const;

  bool enabled() const { return enabled_; }
  void Enable() { enabled_ = true; }
  void Disable();

  // The latest value of the action's controls (zero while disabled).
  template <typename T>
  T ReadValue() const;
  bool IsPressed() const;

  // --- feeding (backends, tests)
  void PressButton(const std::string& controlPath);
  void ReleaseButton(const std::string& controlPath);
  void SetValue(const std::string& controlPath, Vector2 value);
  // The bound control of `path`, made on first use; null when not bound and not a
  // binding-less feed.
  const InputControl* FindControl(const std::string& path) const;

  Event<const CallbackContext&> started;
  Event<const CallbackContext&> performed;
  Event<const CallbackContext&> canceled;

 private:
  InputControl& Control(const std::string& path, bool isButton);
  void Fire(const Event<const CallbackContext&>& e, const InputControl& c);

  std::string name_;
  InputActionType type_;
  std::string expectedControlType_;
  std::string interactions_;
  std::vector<InputBinding> bindings_;
  std::vector<std::unique_ptr<InputControl>> controls_;
  Vector2 value_;
  bool enabled_ = false;
  bool inProgress_ = false;
};

template <>
inline Vector2 InputAction::ReadValue<Vector2>() const {
  return enabled_ ? value_ : Vector2{};
}
template <>
inline float InputAction::ReadValue<float>() const {
  return enabled_ ? value_.x : 0.0f;
}
template <>
inline Vector2 InputAction::CallbackContext::ReadValue<Vector2>() const {
  return value;
}
template <>
inline float InputAction::CallbackContext::ReadValue<float>() const {
  return value.x;
}

}  // namespace engine
