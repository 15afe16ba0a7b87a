#pragma once
// What the openers of the rewards dialog below the front end (the match-end screen) ask
// of it: its set-up from the player's status and the handler run once it has closed.
#include <functional>

#include "online/api_helper.h"

namespace Skarnvald {

class IRewardsModal {
 public:
  virtual ~IRewardsModal() = default;
  virtual void Setup(const APIHelper::GetStatusData& data) = 0;
  virtual void SetOnClose(std::function<void()> action) = 0;
};

}  // namespace Skarnvald
