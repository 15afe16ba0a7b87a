#pragma once
// The run's login state and the connect call: "auth/connect" turns the session's API
// token into a signed-in user. One instance for the run, created on first use; main
// loop only.
#include <functional>
#include <string>

#include "engine/data/json.h"

namespace Skarnvald {

class LoginManager {
 public:
  static constexpr const char* API_CALL_CONNECT = "auth/connect";
  static constexpr const char* API_CREATE_USER = "auth/create-user";
  static constexpr const char* API_GENERATE_TOKEN = "auth/generate-token";
  static constexpr const char* API_GET_EXTERNAL_USER_LOGIN = "auth/get-user-from-external-login";
  static constexpr const char* API_CHANGE_NAME = "settings/set-name";
  static constexpr const char* CONNECT_FAILED = "connect failed";

  static LoginManager& Instance();
  static bool IsInstantiated();

  // A user profile came back from the connect; cleared only by the REST client on a
  // 403 reply.
  bool IsConnected() const { return isConnected_; }
  void IsConnected(bool connected) { isConnected_ = connected; }
  bool IsConfigured() const { return isConfigured_; }
  void IsConfigured(bool configured) { isConfigured_ = configured; }
  bool IsClubLoaded() const { return isClubLoaded_; }
  void IsClubLoaded(bool loaded) { isClubLoaded_ = loaded; }

  // A server language list; nothing fills it yet.
  engine::Json languages;

  // The one listener for connect failures (the connecting page's failure display).
  std::function<void(const std::string& message)> OnConnectFail;

  // Unless connected: GET "auth/connect" with the common fields only, sent once.
  void Connect();
  void OnConnect(const engine::Json& reply);
  void OnUserData(const engine::Json& user, bool isNewUser);
  void OnFail(const std::string& error);

  // Back to the state of a fresh run (tests).
  static void ResetForTests();

 private:
  LoginManager() = default;
  void Fail(const std::string& message);

  bool isConnected_ = false;
  bool isConfigured_ = false;
  bool isClubLoaded_ = false;
};

}  // namespace Skarnvald
