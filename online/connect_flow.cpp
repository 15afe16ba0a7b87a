/*
 * Takes the player from having no token to a sent connect through a chain of callbacks. Begin uses
 * a forced token or asks the token store, and the load result leads to a stored token, a generated
 * one or a failure. Success ends in TokenFound, which only raises a flag; Update reads it, waits
 * out the delay and connects once. A failure stops Update until Begin clears the flags. Callbacks
 * that need the flow hold it weakly, so a late reply to a destroyed page does nothing.
 */
#include "online/connect_flow.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/helpers/util.h"
#include "online/data_manager.h"
#include "online/login_manager.h"
#include "online/token_stores.h"

namespace Skarnvald {

using VelkorGames::TokenStatus;
using VelkorGames::TokenStores;

void ConnectFlow::OnEnable() { enabledAt_ = engine::Time::unscaledTime(); }

void ConnectFlow::Begin() {
  tokenReady_ = connectCalled_ = failed_ = false;
  engine::Weak<ConnectFlow> self(this);
  // Set before the forced-token branch, so that path reports connect failures too.
  LoginManager::Instance().OnConnectFail = [self](const std::string& message) {
    if (ConnectFlow* flow = self.Get()) flow->ShowFail(message);
  };
  if (DataManager::BuildWithForcedToken() && !DataManager::APIToken().empty()) {
    TokenFound();
    return;
  }
  // The token of an earlier attempt must go, because a loaded token is adopted only when none is
  // held.
  DataManager::APIToken("");
  TokenStores& stores = TokenStores::Instance();
  if (!TokenStores::IsInitiated) stores.Init(false, TokenStores::Platforms::NONE);
  stores.Authenticate([self](bool success) {
    ConnectFlow* flow = self.Get();
    if (!flow) return;
    if (!success) {
      flow->ShowFail(AUTH_ERROR);
      return;
    }
    // Installed before LoadToken, so the handler is in place however soon the answer comes.
    TokenStores::Instance().OnTokenLoaded = [self](TokenStatus status, const std::string& token) {
      if (ConnectFlow* f = self.Get()) f->OnTokenLoaded(status, token);
    };
    TokenStores::Instance().LoadToken();
  });
}

void ConnectFlow::OnTokenLoaded(TokenStatus status, const std::string& token) {
  engine::Weak<ConnectFlow> self(this);
  switch (status) {
    case TokenStatus::LOAD_ERROR: ShowFail(LOAD_ERROR_MESSAGE); return;
    case TokenStatus::NO_TOKEN:
      if (!unsavedToken_.empty()) {
        SaveNewToken(unsavedToken_);
        return;
      }
      TokenStores::GenerateToken(
          [self](const std::string& generated) {
            Util::Log("New Token Generated..");
            if (ConnectFlow* flow = self.Get()) flow->SaveNewToken(generated);
          },
          [self](const std::string& message) {
            if (ConnectFlow* flow = self.Get()) flow->ShowFail(message);
          });
      return;
    case TokenStatus::SUCCESS:
      if (DataManager::APIToken().empty()) DataManager::APIToken(token);
      // Saved again so the stored copy is refreshed; the token is in hand either way.
      TokenStores::Instance().OnTokenSaved = [](TokenStatus saved, const std::string&) {
        if (saved != TokenStatus::SUCCESS) engine::Log::Warning("The loaded API token could not be saved again");
      };
      TokenStores::Instance().SaveToken(token);
      TokenFound();
      return;
    case TokenStatus::SAVE_ERROR: return;
  }
}

void ConnectFlow::SaveNewToken(const std::string& token) {
  unsavedToken_ = token;
  DataManager::APIToken(token);
  Util::Log("New Token Saved..");
  engine::Weak<ConnectFlow> self(this);
  // Until this handler reports success the flow has no ready token, and unsavedToken_ keeps the
  // value for a retry.
  TokenStores::Instance().OnTokenSaved = [self](TokenStatus status, const std::string&) {
    ConnectFlow* flow = self.Get();
    if (!flow) return;
    if (status != TokenStatus::SUCCESS) {
      // Connecting now would tie the player to a token the next start cannot find.
      engine::Log::Error("The new API token could not be stored");
      flow->ShowFail(SAVE_ERROR_MESSAGE);
      return;
    }
    Util::Log("New Token Saved To TokenStore..");
    flow->unsavedToken_.clear();
    flow->TokenFound();
  };
  TokenStores::Instance().SaveToken(token);
}

void ConnectFlow::TokenFound() {
  Util::Log("Token Found");
  tokenReady_ = true;
}

void ConnectFlow::ShowFail(const std::string& message) {
  failed_ = true;
  // A reply that failed without a message (an unreadable body) still shows as a failure.
  const std::string shown = message.empty() ? std::string(LoginManager::CONNECT_FAILED) : message;
  Util::Log("ShowFail ", shown);
  // The call goes through a copy, so a handler that replaces OnShowFail or destroys the flow does
  // not destroy the function it is running in.
  auto display = OnShowFail;
  if (display) display(shown);
}

void ConnectFlow::Update() {
  if (!tokenReady_ || connectCalled_ || failed_) return;
  // The delay counts from OnEnable, not from Begin. Enabled at 10.0 and begun at 10.2, the flow
  // connects at 10.5 or later; a retry at 12.0 connects on the next Update.
  if (engine::Time::unscaledTime() - enabledAt_ < MIN_CONNECT_DELAY) return;
  // Set before the call, so a failure reported from inside Connect cannot lead to a second send.
  connectCalled_ = true;
  LoginManager::Instance().Connect();
}

}  // namespace Skarnvald
