/*
 * Serves the outside-service settings as strings from one cached Settings value, filled on first
 * use. An accessor goes through Get, which takes the mutex, runs Load if nothing is cached and
 * copies out one field. Load reads the JSON file once and lets Lookup choose between environment
 * and file for each name. The mutex guards both the cache and the default file name, and Load
 * expects its caller to hold it.
 */
#include "game/settings/config.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>

#include "engine/core/log.h"
#include "engine/data/json.h"

namespace Skarnvald {

namespace {

struct Settings {
  std::string apiUrl;
  std::string cdnUrl;
  std::string fbAppId;
  std::string appsflyerDevKey;
  std::string appsflyerPackage;
  std::string velkorToken;
  std::string connectivityCheckUrl;
  std::string identityApiUrl;
  std::string identityApiKey;
  std::string googleWebClientId;
  std::string pushServiceUrl;
  std::string communityInviteUrl;
  std::string storePlatform;
};

std::string& DefaultSettingsFile() {
  static std::string file = "content/settings.json";
  return file;
}

// An SKV_SETTINGS_FILE that is set but empty counts as unset. Failure returns a default Json, so
// lookups then depend on the environment alone.
engine::Json ReadSettingsFile() {
  const char* path = std::getenv("SKV_SETTINGS_FILE");
  std::string file = (path && *path) ? path : DefaultSettingsFile();
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    // Only worth a line when someone named the file explicitly.
    if (path && *path) engine::Log::Error("Settings file not readable: " + file);
    return {};
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  engine::Json json = engine::Json::Parse(text.str(), &error);
  if (!json.IsObject()) {
    engine::Log::Error("Settings file " + file + " is not a JSON object: " + error);
    return {};
  }
  return json;
}

// For API_URL this tries SKV_API_URL, then the file's API_URL. An empty variable falls through to
// the file, and a non-string value such as 5 gives an empty string.
std::string Lookup(const engine::Json& file, const char* name) {
  std::string env = std::string("SKV_") + name;
  if (const char* value = std::getenv(env.c_str()); value && *value) return value;
  return file[name].IsString() ? file[name].GetString() : std::string();
}

Settings Load() {
  engine::Json file = ReadSettingsFile();
  Settings s;
  s.apiUrl = Lookup(file, "API_URL");
  s.cdnUrl = Lookup(file, "CDN_URL");
  s.fbAppId = Lookup(file, "FB_APP_ID");
  s.appsflyerDevKey = Lookup(file, "APPSFLYER_DEVKEY");
  s.appsflyerPackage = Lookup(file, "APPSFLYER_ANDROID_PACKAGE_NAME");
  s.velkorToken = Lookup(file, "VELKOR_NOTIFICATIONS_API_TOKEN");
  s.connectivityCheckUrl = Lookup(file, "CONNECTIVITY_CHECK_URL");
  s.identityApiUrl = Lookup(file, "IDENTITY_API_URL");
  s.identityApiKey = Lookup(file, "IDENTITY_API_KEY");
  s.googleWebClientId = Lookup(file, "GOOGLE_WEB_CLIENT_ID");
  s.pushServiceUrl = Lookup(file, "PUSH_SERVICE_URL");
  s.communityInviteUrl = Lookup(file, "COMMUNITY_INVITE_URL");
  s.storePlatform = Lookup(file, "STORE_PLATFORM");
  // Done before the settings are handed out, so these values are registered by the time a caller
  // first gets one.
  if (!s.identityApiKey.empty()) engine::Log::AddSecret(s.identityApiKey);
  if (!s.appsflyerDevKey.empty()) engine::Log::AddSecret(s.appsflyerDevKey);
  if (!s.velkorToken.empty()) engine::Log::AddSecret(s.velkorToken);
  return s;
}

std::mutex& SettingsMutex() {
  static std::mutex m;
  return m;
}

// Empty until the first load. A load that found nothing still counts, so a failed read is not
// retried on the next access.
std::optional<Settings>& Current() {
  static std::optional<Settings> current;
  return current;
}

// The result is copied before the lock is released, so a later reload cannot change or invalidate
// a caller's string.
std::string Get(std::string Settings::*field) {
  std::lock_guard lock(SettingsMutex());
  if (!Current()) Current() = Load();
  return (*Current()).*field;
}

}  // namespace

std::string Config::API_URL() { return Get(&Settings::apiUrl); }
std::string Config::CDN_URL() { return Get(&Settings::cdnUrl); }
std::string Config::FB_APP_ID() { return Get(&Settings::fbAppId); }
std::string Config::APPSFLYER_DEVKEY() { return Get(&Settings::appsflyerDevKey); }
std::string Config::APPSFLYER_ANDROID_PACKAGE_NAME() { return Get(&Settings::appsflyerPackage); }
std::string Config::VELKOR_NOTIFICATIONS_API_TOKEN() { return Get(&Settings::velkorToken); }
std::string Config::IDENTITY_API_URL() { return Get(&Settings::identityApiUrl); }
std::string Config::IDENTITY_API_KEY() { return Get(&Settings::identityApiKey); }
std::string Config::GOOGLE_WEB_CLIENT_ID() { return Get(&Settings::googleWebClientId); }
std::string Config::PUSH_SERVICE_URL() { return Get(&Settings::pushServiceUrl); }
std::string Config::CONNECTIVITY_CHECK_URL() { return Get(&Settings::connectivityCheckUrl); }
std::string Config::COMMUNITY_INVITE_URL() { return Get(&Settings::communityInviteUrl); }
std::string Config::STORE_PLATFORM() { return Get(&Settings::storePlatform); }

void Config::SetDefaultSettingsFile(const std::string& file) {
  {
    // The inner scope frees the mutex first, because ReloadSettings locks it again and std::mutex
    // is not recursive.
    std::lock_guard lock(SettingsMutex());
    DefaultSettingsFile() = file;
  }
  ReloadSettings();
}

// Replaces the whole set: if the file has become unreadable, its old values are dropped, not kept.
void Config::ReloadSettings() {
  std::lock_guard lock(SettingsMutex());
  Current() = Load();
}

}  // namespace Skarnvald
