#pragma once
// The social module: a set of stubs, since this platform has no Facebook SDK. Its
// callbacks are never raised by anything here.
#include <functional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/helpers/util.h"

namespace Skarnvald {

class Velkor_FBModule {
 public:
  static inline bool DEBUG = false;

  std::function<void()> OnFBInit;
  std::function<void(const std::string& token)> OnFBLogIn;
  std::function<void()> OnFBInitNoToken;
  std::string giftId;

  void Velkor_FBInitialize(const std::string&, const std::string&) {}
  void Velkor_InitCallback() {
    if (auto cb = OnFBInit) cb();
  }
  void Velkor_FBLogin() {}
  void Velkor_LogOut() {}
  void Activate() {}
  bool CheckAccessToken() const { return false; }
  const char* GetToken() const { return nullptr; }
  bool Velkor_FBIsInitialized() const { return false; }
  bool Velkor_FBIsLoggedIn() const { return false; }

  // Pauses the game while the social service covers it.
  static void OnHideUnity(bool isGameShown) { engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f); }

  template <typename... Values>
  static void Log(const Values&... values) {
    if (DEBUG) engine::Log::Info("Velkor_FB: " + Util::GetLogString(values...));
  }
};

}  // namespace Skarnvald
