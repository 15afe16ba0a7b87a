/*
 * Owns a set of input actions and passes each control change to the enabled ones bound to its
 * path. Enable and Disable set the map's flag and then every action, but routing looks only at
 * each action's own state.
 */
#include "engine/input/input_action_map.h"

namespace engine {

InputAction& InputActionMap::AddAction(std::string name, InputActionType type, std::string expectedControlType,
                                       std::string interactions) {
  actions_.push_back(
      std::make_unique<InputAction>(std::move(name), type, std::move(expectedControlType), std::move(interactions)));
  // An action added to a map that is already on is switched on here, or it would miss input until
  // the next Enable.
  if (enabled_) actions_.back()->Enable();
  return *actions_.back();
}

InputAction* InputActionMap::FindAction(std::string_view name) const {
  for (const auto& a : actions_)
    if (a->name() == name) return a.get();
  return nullptr;
}

// The pointer aims into the scheme vector, so a later AddControlScheme can invalidate it.
const InputControlScheme* InputActionMap::FindControlScheme(std::string_view name) const {
  for (const auto& s : schemes_)
    if (s.name == name) return &s;
  return nullptr;
}

void InputActionMap::Enable() {
  enabled_ = true;
  for (auto& a : actions_) a->Enable();
}

void InputActionMap::Disable() {
  enabled_ = false;
  for (auto& a : actions_) a->Disable();
}

int InputActionMap::FeedButton(const std::string& path, bool pressed) {
  int n = 0;
  for (auto& a : actions_) {
    if (!a->enabled() || !a->IsBoundTo(path)) continue;
    if (pressed)
      a->PressButton(path);
    else
      a->ReleaseButton(path);
    ++n;
  }
  return n;
}

int InputActionMap::FeedValue(const std::string& path, Vector2 value) {
  int n = 0;
  for (auto& a : actions_) {
    if (!a->enabled() || !a->IsBoundTo(path)) continue;
    a->SetValue(path, value);
    ++n;
  }
  return n;
}

}  // namespace engine
