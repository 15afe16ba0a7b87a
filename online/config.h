#pragma once
// Build constants and the addresses and keys of the outside services.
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
  static std::string GetContentInfoVersionString() {
    return "1." + std::to_string(CONTENT_INFO_VERSION_MINOR);
  }
};

}  // namespace Skarnvald
