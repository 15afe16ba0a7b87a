#pragma once
// A signed-in user as the Authentication holder sees it.
#include <string>

namespace Skarnvald::VelkorGames::Authentication {

class IAuthUser {
 public:
  virtual ~IAuthUser() = default;
  virtual std::string ID() const = 0;
  virtual std::string Token() const = 0;
};

}  // namespace Skarnvald::VelkorGames::Authentication
