#pragma once
// A source of an outside identity's token.
#include <functional>
#include <string>

namespace Skarnvald::VelkorGames::Authentication {

class IThirdPartyTokenProvider {
 public:
  virtual ~IThirdPartyTokenProvider() = default;
  virtual const std::function<void(const std::string&)>& OnTokenLoaded() const = 0;
  virtual const std::string& Token() const = 0;
  virtual void LoadToken() = 0;
  virtual std::string TokenAsync() = 0;
};

}  // namespace Skarnvald::VelkorGames::Authentication
