#pragma once
// A named set of input actions with its control schemes, enabled and disabled as a whole.
// Backends feed device controls by path (FeedButton / FeedValue); each enabled action bound
// to that path gets the change. Tests may also feed an action directly.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_action.h"

namespace engine {

struct InputControlScheme {
  struct Device {
    std::string path;  // "<Keyboard>"
    bool required = false;
  };
  std::string name;  // "Keyboard&Mouse"
  std::string bindingGroup;
  std::vector<Device> devices;
};

class InputActionMap {
 public:
  explicit InputActionMap(std::string name) : name_(std::move(name)) {}
  InputActionMap(const InputActionMap&) = delete;

  const std::string& name() const { return name_; }
  InputAction& AddAction(std::string name, InputActionType type, std::string expectedControlType = {},
                         std::string interactions = {});
  // Null when the map has no such action.
  InputAction* FindAction(std::string_view name) const;
  const std::vector<std::unique_ptr<InputAction>>& actions() const { return actions_; }

  void AddControlScheme(InputControlScheme scheme) { schemes_.push_back(std::move(scheme)); }
  const std::vector<InputControlScheme>& controlSchemes() const { return schemes_; }
  const InputControlScheme* FindControlScheme(std::string_view name) const;

  bool enabled() const { return enabled_; }
  void Enable();
  void Disable();

  // Routes a device change to every action bound to `path`; returns how many took it.
  int FeedButton(const std::string& path, bool pressed);
  int FeedValue(const std::string& path, Vector2 value);

 private:
  std::string name_;
  std::vector<std::unique_ptr<InputAction>> actions_;
  std::vector<InputControlScheme> schemes_;
  bool enabled_ = false;
};

}  // namespace engine
