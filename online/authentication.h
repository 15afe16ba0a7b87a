#pragma once
// The holder of a signed-in user. Nothing in the game raises its event or fills it.
#include <memory>

#include "engine/core/event.h"
#include "online/i_auth_user.h"

namespace Skarnvald::VelkorGames::Authentication {

class Authentication {
 public:
  std::shared_ptr<IAuthUser> User;
  bool IsAuthenticated = false;
  engine::Event<bool> OnAuthentitionChanged;
  void Init() {}
};

}  // namespace Skarnvald::VelkorGames::Authentication
