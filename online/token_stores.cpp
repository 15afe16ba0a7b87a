/*
 * Relays token calls to one device store and passes its load and save results on to the listeners
 * set on `TokenStores`. Every forwarding call except `Pump()` goes through `Store()`, which
 * installs the store on first need, so `Init()` may be left out. A save with text goes straight to
 * the store; an empty one first takes the way over the server through `GenerateToken()`. Results
 * come back through `OnTokenLoadedLocal()` and `OnTokenSavedLocal()`.
 */
#include "online/token_stores.h"

#include <utility>

#include "engine/core/log.h"
#include "game/helpers/extension_methods.h"
#include "game/helpers/util.h"
#include "online/api_call_manager.h"
#include "online/device_token_store.h"
#include "online/login_manager.h"

namespace Skarnvald::VelkorGames {

const char* TokenStatusName(TokenStatus status) {
  switch (status) {
    case TokenStatus::SUCCESS: return "SUCCESS";
    case TokenStatus::NO_TOKEN: return "NO_TOKEN";
    case TokenStatus::LOAD_ERROR: return "LOAD_ERROR";
    case TokenStatus::SAVE_ERROR: return "SAVE_ERROR";
  }
  return "SUCCESS";
}

namespace {
std::unique_ptr<TokenStores>& Slot() {
  static std::unique_ptr<TokenStores> instance;
  return instance;
}
}  // namespace

TokenStores& TokenStores::Instance() {
  // The constructor is private, so `std::make_unique` could not call it.
  if (!Slot()) Slot().reset(new TokenStores());
  return *Slot();
}

// The two flags are static and outlive the instance, so they are cleared by hand. References taken
// from `Instance()` before this call are dead after it.
void TokenStores::ResetForTests() {
  Slot().reset();
  DEBUG = false;
  IsInitiated = false;
}

void TokenStores::Init(bool debug, Platforms subPlatform) {
  gameService = std::make_unique<DeviceTokenStore>();
  // Anything but AMAZON is recorded as GOOGLE_PLAY: the lazy `Init(false, NONE)` from `Store()`
  // leaves GOOGLE_PLAY here.
  PlatForm = subPlatform == Platforms::AMAZON ? Platforms::AMAZON : Platforms::GOOGLE_PLAY;
  gameService->OnPlatformTokenLoaded([this](TokenStatus s, const std::string& t) { OnTokenLoadedLocal(s, t); });
  gameService->OnPlatformTokenSaved([this](TokenStatus s, const std::string& t) { OnTokenSavedLocal(s, t); });
  gameService->Init();
  gameService->DEBUG(debug);
  DEBUG = debug;
  IsInitiated = true;
}

ITokenStore& TokenStores::Store() {
  if (!gameService) Init(false, Platforms::NONE);
  return *gameService;
}

void TokenStores::Authenticate(std::function<void(bool)> callback) { Store().Authenticate(std::move(callback)); }
std::string TokenStores::GetUserName() { return Store().GetUserName(); }
void TokenStores::LoadToken() { Store().LoadToken(); }
void TokenStores::SetToken(std::string token) { Store().SetToken(std::move(token)); }
bool TokenStores::IsAuthenticated() { return Store().IsAuthenticated(); }
void TokenStores::Pump() {
  // Uses the pointer rather than `Store()`, so pumping alone does not install a store.
  if (gameService) gameService->Pump();
}

void TokenStores::SaveToken(std::string token) {
  ITokenStore& store = Store();
  if (!token.empty()) {
    store.SaveToken(std::move(token));
    return;
  }
  // The store's own SaveToken would refuse the empty token; ask the server for one.
  GenerateToken(
      [this](const std::string& generated) {
        // The reply comes later, so this takes the store active by then. That store reports the
        // outcome itself, which is why the listener is not called here.
        if (gameService) gameService->SaveToken(generated);
      },
      [this](const std::string& message) {
        engine::Log::Error("No token to save: " + message);
        // The store was never asked to save, so the listener has to be told from here.
        OnTokenSavedLocal(TokenStatus::SAVE_ERROR, "");
      });
}

bool TokenStores::IsUsableToken(const std::string& token) {
  if (token.empty() || token.size() > MAX_TOKEN_SIZE) return false;
  // Read as unsigned, or bytes from 0x80 up could turn negative and count as control characters;
  // UTF-8 text passes. 0x1f is refused, 0x20 accepted.
  for (unsigned char c : token)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

void TokenStores::GenerateToken(std::function<void(const std::string&)> onSuccess,
                                std::function<void(const std::string&)> onFail) {
  Util::Log("Generating new token...");
  APICallManager* api = APICallManager::Instance();
  if (!api) {
    if (onFail) onFail("no REST client");
    return;
  }
  api->Post(
      LoginManager::API_GENERATE_TOKEN,
      [onSuccess, onFail](const engine::Json& reply) {
        using ExtensionMethods::NotNull;
        const engine::Json data = reply["data"];
        std::string token;
        // An `error` outweighs a token in the same reply: `{"data": {"token": "x"}, "error":
        // "no"}` ends below as "Data is null".
        if (NotNull(data) && !NotNull(reply["error"]) && NotNull(data["token"])) {
          const engine::Json value = data["token"];
          // Checked before anything is stored: a bad token kept would fail every connect.
          if (!value.IsString()) {
            engine::Log::Error("Token generation: the token is not text; nothing is stored");
            if (onFail) onFail("the server's token is not text");
            return;
          }
          token = value.GetString();
          // An empty token skips this check and fails below with "Data is null".
          if (!token.empty() && !IsUsableToken(token)) {
            engine::Log::Error("Token generation: the token (" + std::to_string(token.size()) +
                               " bytes) is too long or holds control characters; nothing is stored");
            if (onFail) onFail("the server's token is not usable");
            return;
          }
        }
        if (!token.empty()) {
          // Told to the log before the callback gets the token, since the callback may log.
          engine::Log::AddSecret(token);
          if (onSuccess) onSuccess(token);
        } else if (onFail) {
          onFail("Data is null");
        }
      },
      [onFail](const std::string& error) {
        if (onFail) onFail(error);
      });
}

void TokenStores::OnTokenLoadedLocal(TokenStatus status, const std::string& token) {
  Util::Log("Loadedlocal", TokenStatusName(status), OnTokenLoaded ? "listener" : "no listener");
  // Called through a copy, so a listener may replace `OnTokenLoaded` while it runs without
  // destroying itself.
  auto listener = OnTokenLoaded;
  if (listener) listener(status, token);
}

void TokenStores::OnTokenSavedLocal(TokenStatus status, const std::string& token) {
  Util::Log("Savedlocal", TokenStatusName(status), OnTokenSaved ? "listener" : "no listener");
  auto listener = OnTokenSaved;
  if (listener) listener(status, token);
}

}  // namespace Skarnvald::VelkorGames
