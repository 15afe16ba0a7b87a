#pragma once
// Build constants and the addresses and keys of the outside services.
//
// The service settings are not built into the code. Each is read once, on first use,
// from the environment variable SKV_<NAME> (SKV_API_URL, SKV_CDN_URL, SKV_FB_APP_ID,
// SKV_APPSFLYER_DEVKEY, SKV_APPSFLYER_ANDROID_PACKAGE_NAME,
// SKV_VELKOR_NOTIFICATIONS_API_TOKEN), else from the key <NAME> of the JSON settings
// file named by SKV_SETTINGS_FILE (default: the content folder's settings.json); a setting found
// nowhere is empty. The two keys are registered with the log as secrets.
#include <cstdint>
#include <string>

namespace Skarnvald {

class Config {
 public:
  enum class ANDROID_STORES { GOOGLEPLAY = 0, AMAZON = 1 };
  enum class FACEBOOK_PLATFORMS { GAMEROOM = 0, FACEBOOK = 1 };

  // Debug switch: off in release builds. Developer settings and tests may turn it on.
  static inline bool Debug = false;

  static constexpr const char* APP_VERSION = "0.91.0000";
  static constexpr std::int32_t CONTENT_INFO_VERSION_MAJOR = 1;
  static inline std::int32_t CONTENT_INFO_VERSION_MINOR = 0;

  static constexpr ANDROID_STORES ANDROID_STORE = ANDROID_STORES::GOOGLEPLAY;
  static constexpr FACEBOOK_PLATFORMS FACEBOOK_PLATFORM = FACEBOOK_PLATFORMS::GAMEROOM;

  static std::string GetAppVersionString() { return APP_VERSION; }
  static std::string GetContentInfoVersionString() { return "1." + std::to_string(CONTENT_INFO_VERSION_MINOR); }

  // Base address of the REST API (https, path ending in "/api").
  static std::string API_URL();
  // Base address of the content-delivery host (path ending in "/skarnvald").
  static std::string CDN_URL();
  static std::string FB_APP_ID();
  static std::string APPSFLYER_DEVKEY();
  static std::string APPSFLYER_ANDROID_PACKAGE_NAME();
  static std::string VELKOR_NOTIFICATIONS_API_TOKEN();
  // The identity provider's REST base address (https) and its project key
  // (SKV_IDENTITY_API_URL, SKV_IDENTITY_API_KEY), the web client id of Google sign-in
  // (SKV_GOOGLE_WEB_CLIENT_ID) and the push service's base address (SKV_PUSH_SERVICE_URL).
  static std::string IDENTITY_API_URL();
  static std::string IDENTITY_API_KEY();
  static std::string GOOGLE_WEB_CLIENT_ID();
  static std::string PUSH_SERVICE_URL();
  // The connectivity probe's address (SKV_CONNECTIVITY_CHECK_URL / CONNECTIVITY_CHECK_URL):
  // answers 204 with an empty body while the internet is reachable. A build names it in
  // its settings file; without one no probe is sent and failed calls count as offline.
  static std::string CONNECTIVITY_CHECK_URL();
  // The community chat's invite link (SKV_COMMUNITY_INVITE_URL / COMMUNITY_INVITE_URL);
  // empty: the main page's community button does nothing.
  static std::string COMMUNITY_INVITE_URL();
  // The build's store-platform name, sent with the captain list request as it stands
  // (SKV_STORE_PLATFORM / STORE_PLATFORM).
  static std::string STORE_PLATFORM();

  // The settings file used when SKV_SETTINGS_FILE is not set (the start-up names the one
  // of its content folder); reads the settings again.
  static void SetDefaultSettingsFile(const std::string& file);
  // Reads the settings again (after the environment or the file changed).
  static void ReloadSettings();
};

}  // namespace Skarnvald
