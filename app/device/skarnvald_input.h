/*
 * Offers one accessor per action, so callers need not know the action names; each call looks its
 * action up again in the map that the constructor filled.
 */
#pragma once
// The game's input map: one action map "UI" with its fourteen actions, their bindings
// and the three control schemes.
#include <memory>

#include "engine/input/input_action_map.h"

namespace Skarnvald {

// Owns the map and cannot be copied. The references it hands out point into that map, so they must
// not be kept longer than this object.
class SkarnvaldInput {
 public:
  SkarnvaldInput();
  SkarnvaldInput(const SkarnvaldInput&) = delete;

  engine::InputActionMap& UI() { return *ui_; }
  const engine::InputActionMap& UI() const { return *ui_; }

  engine::InputAction& NavigateHistoryBack() { return Action("Navigate History Back"); }
  engine::InputAction& RightClick() { return Action("RightClick"); }
  engine::InputAction& MiddleClick() { return Action("MiddleClick"); }
  engine::InputAction& ScrollWheel() { return Action("ScrollWheel"); }
  engine::InputAction& Click() { return Action("Click"); }
  engine::InputAction& Cancel() { return Action("Cancel"); }
  engine::InputAction& Submit() { return Action("Submit"); }
  engine::InputAction& Point() { return Action("Point"); }
  engine::InputAction& Navigate() { return Action("Navigate"); }
  engine::InputAction& TrackedPosition() { return Action("TrackedPosition"); }
  engine::InputAction& TrackedOrientation() { return Action("TrackedOrientation"); }
  engine::InputAction& ActionKey1() { return Action("Action Key 1"); }
  engine::InputAction& ActionKey2() { return Action("Action Key 2"); }
  engine::InputAction& ActionKey3() { return Action("Action Key 3"); }

 private:
  // The lookup result is dereferenced directly, so the name must match one added in the
  // constructor, spaces and capitals included.
  engine::InputAction& Action(const char* name) { return *ui_->FindAction(name); }
  std::unique_ptr<engine::InputActionMap> ui_;
};

}  // namespace Skarnvald
