#pragma once
// The connect flow the connecting page runs at every connect: take the API token from
// the token store (or have the server generate one and store it), wait at least 0.5 s
// from the moment the flow was enabled, then connect. Failures go to OnShowFail (the
// page's failure display); Begin() again retries. Sits on the connecting page's node.
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "online/token_store.h"

namespace Skarnvald {

class ConnectFlow : public engine::Component {
 public:
  static constexpr double MIN_CONNECT_DELAY = 0.5;
  static constexpr const char* AUTH_ERROR = "auth error";
  static constexpr const char* LOAD_ERROR_MESSAGE = "game service load error";
  static constexpr const char* SAVE_ERROR_MESSAGE = "game service save error";

  // The page's failure display.
  std::function<void(const std::string& message)> OnShowFail;

  // Steps 1 to 5; the connect itself goes out from Update once the token is ready.
  void Begin();
  bool failed() const { return failed_; }
  bool connectCalled() const { return connectCalled_; }

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void OnTokenLoaded(VelkorGames::TokenStatus status, const std::string& token);
  void SaveNewToken(const std::string& token);
  void TokenFound();
  void ShowFail(const std::string& message);

  double enabledAt_ = 0;
  bool tokenReady_ = false;
  bool connectCalled_ = false;
  bool failed_ = false;
  // A generated token whose save failed: a retry saves it again instead of having the
  // server make another account.
  std::string unsavedToken_;
};

}  // namespace Skarnvald
