#pragma once
// The single front for the API-token stores: owns the active store (always the device
// store), relays its load and save results, and asks the server for a new token.
// One instance for the run, created on first use; main loop only.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/enum_table.h"
#include "online/token_store.h"

namespace Skarnvald::VelkorGames {

class TokenStores {
 public:
  using TokenStatus = VelkorGames::TokenStatus;
  enum class Platforms {
    NONE = 0,
    GOOGLE_PLAY = 1,
    ICLOUD = 2,
    WINDOWS = 3,
    WEBGL = 4,
    GAMEROOM = 6,
    AMAZON = 7,
    STEAM = 8
  };

  static TokenStores& Instance();

  ITokenStore* GameService() const { return gameService.get(); }
  Platforms PlatForm = Platforms::NONE;
  std::string Token;  // nothing reads it

  // The one listener each for load and save results; assigning replaces the previous one.
  TokenCallback OnTokenLoaded;
  TokenCallback OnTokenSaved;

  static inline bool DEBUG = false;
  static inline bool IsInitiated = false;

  // Installs a new device store (a second call replaces the store).
  void Init(bool debug, Platforms subPlatform);
  void Authenticate(std::function<void(bool success)> callback);
  std::string GetUserName();
  void LoadToken();
  void SetToken(std::string token);
  bool IsAuthenticated();
  // An empty token makes the server generate one, which is then saved; the outcome
  // arrives through OnTokenSaved either way (a failed generation as SAVE_ERROR).
  void SaveToken(std::string token);

  // POST "auth/generate-token"; the token is not stored here.
  // The longest token the device keeps; the server's are far shorter.
  static constexpr std::size_t MAX_TOKEN_SIZE = 4096;
  // Text of at most MAX_TOKEN_SIZE bytes without control characters.
  static bool IsUsableToken(const std::string& token);
  static void GenerateToken(std::function<void(const std::string& token)> onSuccess,
                            std::function<void(const std::string& message)> onFail);

  void OnTokenLoadedLocal(TokenStatus status, const std::string& token);
  void OnTokenSavedLocal(TokenStatus status, const std::string& token);

  // Runs the finished storage calls of the active store (outside a world's frame loop).
  void Pump();

  // Back to the state of a fresh run (tests).
  static void ResetForTests();

 private:
  TokenStores() = default;
  ITokenStore& Store();

  std::unique_ptr<ITokenStore> gameService;
};

}  // namespace Skarnvald::VelkorGames
