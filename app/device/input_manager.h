#pragma once
// Owner of the game's input map: enables the "UI" actions, turns the back action into a
// back request and raises click, right-click and submit events with the pointer position.
#include <memory>

#include "app/device/skarnvald_input.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/singleton.h"

namespace Skarnvald {

class InputManager : public engine::Singleton<InputManager> {
 public:
  static constexpr float SCROLL_SENSITIVITY = 30;

  static bool IsInstantiated() { return HasInstance(); }
  static float ScrollSensitivity() { return SCROLL_SENSITIVITY; }

  engine::Event<> OnClickStarted;
  engine::Event<engine::Vector2> OnClickStartedWithScreenPosition;
  engine::Event<> OnClickPerformed;
  engine::Event<engine::Vector2> OnClickPerformedWithScreenPosition;
  engine::Event<> OnRightClickPerformed;
  engine::Event<engine::Vector2> OnRightClickPerformedWithScreenPosition;
  engine::Event<> OnSubmit;

  // True in the portrait format (set at start-up).
  bool GameInputIsTouch = false;

  SkarnvaldInput& inputAsset() { return *inputAsset_; }

  void ToggleInputMapUI(bool toggle);
  engine::Vector2 UI_GetPointerPosition() const;
  bool DragDetected(engine::Vector2 fromPosition, float percentageOfScreenThreshold) const;
  void UI_HistoryGoBack();
  void SubmitPerformed();

 protected:
  void OnInstanceAwake() override;
  void OnDestroy() override;

 private:
  using Context = engine::InputAction::CallbackContext;
  // The pass-through action reports the press and the release: one back request per press.
  void OnBackPerformed(const Context& ctx) {
    if (ctx.control && ctx.control->isButton && !ctx.control->isPressed) return;
    UI_HistoryGoBack();
  }
  void OnClick(const Context& ctx);
  void OnRightClick(const Context& ctx);
  void OnSubmitAction(const Context&) { SubmitPerformed(); }

  std::unique_ptr<SkarnvaldInput> inputAsset_;
  engine::Subscription backHandle_, clickHandle_, rightClickHandle_, submitHandle_;
};

}  // namespace Skarnvald
