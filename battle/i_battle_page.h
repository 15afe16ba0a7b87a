#pragma once
// The battle page, as the battle core asks for it when a match is entered. The battle
// interface implements it and the client's start-up provides it as a link
// (engine/core/links.h); without one the page counts as shown at once.
#include <functional>

namespace Skarnvald {

class IBattlePage {
 public:
  virtual ~IBattlePage() = default;
  // Shows the battle page (not added to the page history) and calls onShown once it is up.
  virtual void ShowBattlePage(std::function<void()> onShown) = 0;
};

}  // namespace Skarnvald
