#pragma once
// The interface of every API-token store and their common base.
#include <functional>
#include <string>

#include "game/helpers/util.h"
#include "game/settings/config.h"

namespace Skarnvald::VelkorGames {

enum class TokenStatus { SUCCESS = 0, NO_TOKEN = 1, LOAD_ERROR = 2, SAVE_ERROR = 3 };

const char* TokenStatusName(TokenStatus status);

using TokenCallback = std::function<void(TokenStatus status, const std::string& token)>;

class ITokenStore {
 public:
  virtual ~ITokenStore() = default;
  virtual bool DEBUG() const = 0;
  virtual void DEBUG(bool debug) = 0;
  virtual void Init() = 0;
  virtual void Authenticate(std::function<void(bool)> callback) = 0;
  virtual std::string GetUserName() = 0;  // empty: none
  virtual std::string GetUserId() = 0;    // empty: none
  // The outcome arrives through OnPlatformTokenLoaded, on the main loop (possibly later).
  virtual void LoadToken() = 0;
  virtual void SetToken(std::string token) = 0;
  // The outcome arrives through OnPlatformTokenSaved.
  virtual void SaveToken(std::string token) = 0;
  virtual const TokenCallback& OnPlatformTokenLoaded() const = 0;
  virtual void OnPlatformTokenLoaded(TokenCallback callback) = 0;
  virtual const TokenCallback& OnPlatformTokenSaved() const = 0;
  virtual void OnPlatformTokenSaved(TokenCallback callback) = 0;
  virtual const std::string& Token() const = 0;
  virtual void Token(std::string token) = 0;
  virtual bool IsAuthenticated() const = 0;
  // Runs the results of finished storage calls (stores with a background worker).
  virtual void Pump() {}
};

class TokenStore : public ITokenStore {
 public:
  bool DEBUG() const override { return debug; }
  void DEBUG(bool value) override { debug = value; }
  const TokenCallback& OnPlatformTokenLoaded() const override { return onPlatformTokenLoaded; }
  void OnPlatformTokenLoaded(TokenCallback callback) override { onPlatformTokenLoaded = std::move(callback); }
  const TokenCallback& OnPlatformTokenSaved() const override { return onPlatformTokenSaved; }
  void OnPlatformTokenSaved(TokenCallback callback) override { onPlatformTokenSaved = std::move(callback); }
  const std::string& Token() const override { return token; }
  void Token(std::string value) override { token = std::move(value); }
  bool IsAuthenticated() const override { return isAuthenticated; }

 protected:
  // "[GS]" and each value, only when this store's debug flag and the debug switch are on.
  template <typename... Values>
  void Log(const Values&... values) const {
    if (debug && Config::Debug) Util::Log("[GS]", values...);
  }
  // Hands a result to the listener, when there is one.
  void ReportLoaded(TokenStatus status, const std::string& value) const {
    auto listener = onPlatformTokenLoaded;
    if (listener) listener(status, value);
  }
  void ReportSaved(TokenStatus status, const std::string& value) const {
    auto listener = onPlatformTokenSaved;
    if (listener) listener(status, value);
  }

  bool debug = false;
  TokenCallback onPlatformTokenLoaded;
  TokenCallback onPlatformTokenSaved;
  std::string token;
  bool isAuthenticated = false;
};

}  // namespace Skarnvald::VelkorGames
