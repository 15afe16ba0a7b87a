/*
 * Fills the "UI" action map once, in the constructor: first the control schemes, then the actions
 * with their bindings. Three small helpers build the binding records, so the constructor reads as
 * a table. The action names are keys: the accessors in the header look them up by the same text,
 * so a renamed action must be changed in both places.
 */
#include "app/device/skarnvald_input.h"

namespace Skarnvald {

using engine::InputActionType;
using engine::InputBinding;

namespace {

// These strings serve both as scheme names and as the group tags on bindings, so a binding belongs
// to a scheme only while the two texts agree.
constexpr const char* kKeyboardMouse = "Keyboard&Mouse";
constexpr const char* kTouch = "Touch";
constexpr const char* kGamepad = "Gamepad";

// The last two flags mark a composite and a part of a composite; a plain binding is neither.
InputBinding Bind(const char* path, const char* groups) { return InputBinding{"", path, groups, false, false}; }
InputBinding Composite(const char* name) { return InputBinding{name, "2DVector", "", true, false}; }
// A part holds no reference to its composite. Only its place in the list, after the Composite
// call, ties the two together.
InputBinding Part(const char* name, const char* path, const char* groups) {
  return InputBinding{name, path, groups, false, true};
}

}  // namespace

SkarnvaldInput::SkarnvaldInput() : ui_(std::make_unique<engine::InputActionMap>("UI")) {
  auto& m = *ui_;
  m.AddControlScheme({kKeyboardMouse, kKeyboardMouse, {{"<Keyboard>", true}, {"<Mouse>", true}}});
  m.AddControlScheme({kTouch, kTouch, {{"<Touchscreen>", true}}});
  m.AddControlScheme({kGamepad, kGamepad, {{"<Gamepad>", true}}});

  // Escape belongs to two schemes, joined by a semicolon. The names are spelled out here, so they
  // must be changed along with the constants above.
  m.AddAction("Navigate History Back", InputActionType::PassThrough, "Button", "Press")
      .AddBinding(Bind("<Keyboard>/escape", "Keyboard&Mouse;Touch"));
  m.AddAction("RightClick", InputActionType::PassThrough, "Button")
      .AddBinding(Bind("<Mouse>/rightButton", kKeyboardMouse));
  m.AddAction("MiddleClick", InputActionType::PassThrough, "").AddBinding(Bind("<Mouse>/middleButton", kKeyboardMouse));
  m.AddAction("ScrollWheel", InputActionType::PassThrough, "Vector2")
      .AddBinding(Bind("<Mouse>/scroll", kKeyboardMouse));
  m.AddAction("Click", InputActionType::PassThrough, "Button")
      .AddBinding(Bind("<Mouse>/leftButton", kKeyboardMouse))
      .AddBinding(Bind("<Pen>/tip", kKeyboardMouse))
      .AddBinding(Bind("<Touchscreen>/touch*/press", kTouch));
  m.AddAction("Cancel", InputActionType::Button, "Button").AddBinding(Bind("*/{Cancel}", ""));
  m.AddAction("Submit", InputActionType::Button, "Button").AddBinding(Bind("<Keyboard>/enter", kKeyboardMouse));
  m.AddAction("Point", InputActionType::PassThrough, "Vector2")
      .AddBinding(Bind("<Mouse>/position", kKeyboardMouse))
      .AddBinding(Bind("<Pen>/position", kKeyboardMouse))
      .AddBinding(Bind("<Touchscreen>/touch*/position", kTouch));
  // Order matters here: each composite is followed directly by its up, down, left and right parts,
  // and the d-pad, bound whole, stands between the two groups. A part moved past the next
  // composite would join the wrong one.
  m.AddAction("Navigate", InputActionType::Value, "Vector2")
      .AddBinding(Composite("Gamepad"))
      .AddBinding(Part("up", "<Gamepad>/leftStick/up", kGamepad))
      .AddBinding(Part("down", "<Gamepad>/leftStick/down", kGamepad))
      .AddBinding(Part("left", "<Gamepad>/leftStick/left", kGamepad))
      .AddBinding(Part("right", "<Gamepad>/leftStick/right", kGamepad))
      .AddBinding(Bind("<Gamepad>/dpad", kGamepad))
      .AddBinding(Composite("Keyboard"))
      .AddBinding(Part("up", "<Keyboard>/upArrow", kKeyboardMouse))
      .AddBinding(Part("down", "<Keyboard>/downArrow", kKeyboardMouse))
      .AddBinding(Part("left", "<Keyboard>/leftArrow", kKeyboardMouse))
      .AddBinding(Part("right", "<Keyboard>/rightArrow", kKeyboardMouse));
  m.AddAction("TrackedPosition", InputActionType::Button, "").AddBinding(Bind("", ""));
  m.AddAction("TrackedOrientation", InputActionType::Button, "").AddBinding(Bind("", ""));
  m.AddAction("Action Key 1", InputActionType::Button, "Button").AddBinding(Bind("<Keyboard>/1", kKeyboardMouse));
  m.AddAction("Action Key 2", InputActionType::Button, "Button").AddBinding(Bind("<Keyboard>/2", kKeyboardMouse));
  m.AddAction("Action Key 3", InputActionType::Button, "Button").AddBinding(Bind("<Keyboard>/3", kKeyboardMouse));
}

}  // namespace Skarnvald
