#pragma once
// The ID token of FirebaseModule's user as a third-party token. Nothing creates one.
// The token is kept in memory only.
#include "engine/core/log.h"
#include "game/settings/config.h"
#include "online/firebase_module.h"
#include "online/i_third_party_token_provider.h"

namespace Skarnvald::VelkorGames::Authentication {

class FirebaseTokenProvider : public IThirdPartyTokenProvider {
 public:
  static inline bool DEBUG = false;
  std::function<void(const std::string&)> onTokenLoaded;

  const std::function<void(const std::string&)>& OnTokenLoaded() const override { return onTokenLoaded; }
  const std::string& Token() const override { return token_; }
  void Token(std::string token) {
    token_ = std::move(token);
    if (onTokenLoaded) onTokenLoaded(token_);
  }
  std::string TokenAsync() override {
    FirebaseModule& module = FirebaseModule::Instance();
    Token(module.IsAuthenticated() ? engine::IdentityService::GetIdToken(*module.user) : std::string());
    return token_;
  }
  // The identity service keeps the user's token at hand, so the answer is immediate;
  // no user counts as a failed request.
  void LoadToken() override {
    FirebaseModule& module = FirebaseModule::Instance();
    Log(module.IsAuthenticated() ? "token loaded" : "no signed-in user");
    Token(module.IsAuthenticated() ? engine::IdentityService::GetIdToken(*module.user) : std::string());
  }
  static void Log(const std::string& message) {
    if (DEBUG && Config::Debug) engine::Log::Info("FirebaseTokenProvider: " + message);
  }

 private:
  std::string token_;
};

}  // namespace Skarnvald::VelkorGames::Authentication
