#pragma once
// What the battle core asks of the app frame above it. The client's start-up provides it as
// a link (engine/core/links.h); without one the run is not in testing mode and nobody is
// signed in (the local player is "1").
namespace Skarnvald {

class IBattleHost {
 public:
  virtual ~IBattleHost() = default;
  // The developer testing mode of the game manager (debug records, lobby game settings).
  virtual bool IsInTestingMode() const = 0;
  // Whether the player is signed in (the local battles then use the user id).
  virtual bool IsSignedIn() const = 0;
};

}  // namespace Skarnvald
