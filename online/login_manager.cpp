/*
 * Runs the connect call and spreads its reply over the stored session data. Connect sends the
 * request, OnConnect sorts the reply into success or failure, and OnUserData stores the user and
 * marks the manager connected. Success leads to the game starter, while failures reach the
 * OnConnectFail listener through Fail.
 */
#include "online/login_manager.h"

#include <memory>
#include <utility>

#include "engine/core/links.h"
#include "engine/core/log.h"
#include "engine/data/localization.h"
#include "game/helpers/extension_methods.h"
#include "game/helpers/util.h"
#include "game/model/user.h"
#include "online/api_call_manager.h"
#include "online/data_manager.h"
#include "online/i_game_starter.h"
#include "online/i_page_service.h"

namespace Skarnvald {

namespace {
// A function-local static is built on first use, and holding a pointer lets IsInstantiated ask
// without creating the manager.
std::unique_ptr<LoginManager>& Slot() {
  static std::unique_ptr<LoginManager> instance;
  return instance;
}
}  // namespace

LoginManager& LoginManager::Instance() {
  if (!Slot()) Slot().reset(new LoginManager());
  return *Slot();
}

bool LoginManager::IsInstantiated() { return Slot() != nullptr; }

void LoginManager::ResetForTests() { Slot().reset(); }

void LoginManager::Connect() {
  // Only stored user data sets this flag, so after a new user's reply, which carries none, Connect
  // can still send again.
  if (isConnected_) return;
  APICallManager* api = APICallManager::Instance();
  if (!api) {
    // Without the REST client the page would wait for ever.
    OnFail("no REST client");
    return;
  }
  // The callbacks look the manager up when the reply arrives instead of capturing `this`, so a
  // reply after ResetForTests does not touch the destroyed one.
  api->GetNoReget(
      FieldMap{}, API_CALL_CONNECT, [](const engine::Json& reply) { Instance().OnConnect(reply); },
      [](const std::string& error) { Instance().OnFail(error); });
}

void LoginManager::OnConnect(const engine::Json& reply) {
  Util::Log("OnConnect:", reply.ToString());
  using ExtensionMethods::NotNull;
  const engine::Json data = reply["data"];
  // Needs both `data` and `data.success` and no `error`; a reply with data and an error counts as
  // failed. A missing `user` marks a new player.
  if (NotNull(data) && NotNull(data["success"]) && !NotNull(reply["error"])) {
    bool isNewUser = true;
    if (NotNull(data["user"])) {
      OnUserData(data["user"], false);
      isNewUser = false;
    }
    if (IGameStarter* starter = engine::Links::Get<IGameStarter>()) starter->StartGame(isNewUser);
    return;
  }
  Fail(NotNull(reply["error"]) ? reply["error"].GetString() : std::string(CONNECT_FAILED));
}

void LoginManager::OnUserData(const engine::Json& token, bool isNewUser) {
  Skarnvald::User user = Skarnvald::User::UserFromToken(token);
  if (!user.firebaseID.empty()) DataManager::Firebase::ID(user.firebaseID);
  // For a new user the language choices already in effect are left alone.
  if (!isNewUser) {
    DataManager::Language(user.Language);
    if (!user.LocalizationLanguage.empty())
      engine::Localization::Instance().SetCurrentLanguage(user.LocalizationLanguage);
  }
  DataManager::SetCreatedDateOnConnect(user.UserCreated);
  // The social module of this build is a stub: its init callback never runs, so only
  // the id is kept.
  if (!user.facebookID.empty()) DataManager::Facebook::ID(user.facebookID);
  // Moves `user` away, so everything read from it has to come before this line.
  DataManager::User(std::move(user));
  isConnected_ = true;
}

// Handles a request that brought no usable reply; an error inside a reply goes from OnConnect
// straight to Fail.
void LoginManager::OnFail(const std::string& error) {
  if (IPageService* pages = engine::Links::Get<IPageService>()) pages->HideLoadingOverlay();
  Util::LogError("Connect Error", error);
  Fail(error);
}

void LoginManager::Fail(const std::string& message) {
  auto listener = OnConnectFail;  // the listener may replace itself
  // The listener never gets an empty text: "" becomes CONNECT_FAILED.
  if (listener) listener(message.empty() ? std::string(CONNECT_FAILED) : message);
}

}  // namespace Skarnvald
