#pragma once
// What the session store and the REST client ask of the layers above them. The client's
// start-up provides it as a link (engine/core/links.h); without one a finished tutorial is
// only stored and error reports carry no round data.
#include <optional>
#include <string>

namespace Skarnvald {

class ISessionHost {
 public:
  virtual ~ISessionHost() = default;
  // The player finished the tutorial (the game manager moves on).
  virtual void CompleteTutorial() = 0;
  // The newest round record of the battle core's debug log as JSON text, attached to error
  // reports; none outside testing mode or before the first round.
  virtual std::optional<std::string> DebugGetLatestRoundData() const = 0;
};

}  // namespace Skarnvald
