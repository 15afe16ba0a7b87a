#pragma once
// What the back navigation and the top bar ask of the settings menu dialog: its set-up
// and its two single handler slots, filled by the opener before it shows the dialog.
#include <functional>

namespace Skarnvald {

class ISettingsMenu {
 public:
  virtual ~ISettingsMenu() = default;
  virtual void Setup() = 0;
  virtual void SetOnQuitConfirm(std::function<void()> action) = 0;
  virtual void SetOnClose(std::function<void()> action) = 0;
};

}  // namespace Skarnvald
