#pragma once
// The games-service stub of a platform without the service: never available, never
// authenticates. Nothing uses it.
#include <functional>
#include <string>

#include "game/helpers/util.h"

namespace Skarnvald::VelkorGames {

class GooglePlayGames {
 public:
  enum class TokenStatus { SUCCESS = 0, NO_TOKEN = 1, LOAD_ERROR = 2, SAVE_ERROR = 3 };

  std::string Token;

  static GooglePlayGames& Instance() {
    static GooglePlayGames one;
    return one;
  }
  bool IsAvailable() const { return false; }
  bool IsPlayServicesAvailable() const { return false; }
  void Init(bool debug) {
    debug_ = debug;
    if (debug_) Log("INIT GOOGLE PLAY GAMES", initiated_);
    initiated_ = true;
  }
  bool IsInitiated() const { return initiated_; }
  bool IsAuthenticated() const { return authenticated_; }
  void SetNotAuthenticated() {
    authenticated_ = false;
    initiated_ = false;
  }
  // Never calls back: there is no service to ask.
  void Authenticate(std::function<void(bool)>) {}
  std::string GetUserName() const { return {}; }
  std::string GetUserId() const { return {}; }
  void LoadToken() {}
  void SaveToken() {}
  void SetToken(std::string token) { Token = std::move(token); }

  template <typename... Values>
  void Log(const Values&... values) const {
    if (debug_) Util::Log("[GOOGLEPLAYGAMES]", values...);
  }

 private:
  bool debug_ = false;
  bool initiated_ = false;
  bool authenticated_ = false;
};

}  // namespace Skarnvald::VelkorGames
