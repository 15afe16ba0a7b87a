#pragma once
// A stand-in game holding an Authentication; nothing uses it.
#include "game/helpers/util.h"
#include "online/authentication.h"

namespace Skarnvald::VelkorGames::Authentication {

class GameMock {
 public:
  Authentication authentication;
  void Init() { Util::Log("Loading"); }
  void Connecting() {}
};

}  // namespace Skarnvald::VelkorGames::Authentication
