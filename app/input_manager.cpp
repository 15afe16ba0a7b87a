/*
 * Turns the UI action map's events into the manager's click, right-click and submit events and
 * into back navigation. Waking creates the input asset, attaches the handlers and only then
 * registers the map with the current input devices; destruction detaches the handlers before
 * unregistering it. A click handler checks the control's button state, reads the pointer once and
 * raises the plain event before the one carrying the position. The methods that need the asset
 * return early while it does not exist.
 */
#include "app/input_manager.h"

#include "app/back_logic.h"
#include "engine/core/device_info.h"
#include "engine/input/input_devices.h"

namespace Skarnvald {

void InputManager::OnInstanceAwake() {
  inputAsset_ = std::make_unique<SkarnvaldInput>();
  ToggleInputMapUI(true);
  // The backend's devices reach the map from now on.
  if (auto* devices = engine::InputDevices::Current()) devices->Register(&inputAsset_->UI());
}

void InputManager::OnDestroy() {
  ToggleInputMapUI(false);
  if (auto* devices = engine::InputDevices::Current(); devices && inputAsset_) devices->Unregister(&inputAsset_->UI());
}

void InputManager::ToggleInputMapUI(bool toggle) {
  if (!inputAsset_) return;
  SkarnvaldInput& in = *inputAsset_;
  // Remove first, so toggling on twice still leaves one handler per action.
  in.NavigateHistoryBack().performed.Remove(backHandle_);
  in.Click().performed.Remove(clickHandle_);
  in.RightClick().performed.Remove(rightClickHandle_);
  in.Submit().performed.Remove(submitHandle_);
  // Zero marks a handle as unattached, so a later toggle does not remove by an old handle.
  backHandle_ = clickHandle_ = rightClickHandle_ = submitHandle_ = 0;
  if (!toggle) {
    in.UI().Disable();
    return;
  }
  in.UI().Enable();
  backHandle_ = in.NavigateHistoryBack().performed.Add([this](const Context& c) { OnBackPerformed(c); });
  clickHandle_ = in.Click().performed.Add([this](const Context& c) { OnClick(c); });
  rightClickHandle_ = in.RightClick().performed.Add([this](const Context& c) { OnRightClick(c); });
  submitHandle_ = in.Submit().performed.Add([this](const Context& c) { OnSubmitAction(c); });
}

engine::Vector2 InputManager::UI_GetPointerPosition() const {
  if (!inputAsset_ || !inputAsset_->UI().enabled()) return {};
  return inputAsset_->Point().ReadValue<engine::Vector2>();
}

// The threshold is a percentage of the screen width in every direction, vertical drags included.
// The comparison is strict: 10 on a 1920 wide screen gives 192, so a distance of exactly 192 is
// not yet a drag.
bool InputManager::DragDetected(engine::Vector2 fromPosition, float percentageOfScreenThreshold) const {
  double distance = engine::Vector2::Distance(fromPosition, UI_GetPointerPosition());
  // In double: 5 % of 1080 must be exactly 54, not a hair below.
  return distance > double(percentageOfScreenThreshold) * 0.01 * double(engine::DeviceInfo::ScreenWidth());
}

void InputManager::UI_HistoryGoBack() { BackLogic::GoBack(); }

void InputManager::SubmitPerformed() {
  if (OnSubmit.HasSubscribers()) OnSubmit.Invoke();
}

void InputManager::OnClick(const Context& ctx) {
  if (!ctx.control || !ctx.control->isButton) return;
  // Read before any event goes out, so a subscriber that disables the map cannot change the
  // position handed to the second event.
  engine::Vector2 position = UI_GetPointerPosition();
  if (ctx.control->isPressed) {
    if (OnClickStarted.HasSubscribers()) OnClickStarted.Invoke();
    if (OnClickStartedWithScreenPosition.HasSubscribers()) OnClickStartedWithScreenPosition.Invoke(position);
  } else if (ctx.control->wasReleasedThisFrame()) {
    if (OnClickPerformed.HasSubscribers()) OnClickPerformed.Invoke();
    if (OnClickPerformedWithScreenPosition.HasSubscribers()) OnClickPerformedWithScreenPosition.Invoke(position);
  }
}

void InputManager::OnRightClick(const Context& ctx) {
  // Unlike OnClick, a press raises nothing here; the events go out only in the frame of the
  // release.
  if (!ctx.control || !ctx.control->isButton || ctx.control->isPressed || !ctx.control->wasReleasedThisFrame()) return;
  engine::Vector2 position = UI_GetPointerPosition();
  if (OnRightClickPerformed.HasSubscribers()) OnRightClickPerformed.Invoke();
  if (OnRightClickPerformedWithScreenPosition.HasSubscribers())
    OnRightClickPerformedWithScreenPosition.Invoke(position);
}

}  // namespace Skarnvald
