#pragma once
// The attribution SDK's front: start with the developer key, rich events, the
// customer user id. This platform has no attribution SDK, so the calls land in the
// engine's attribution sink, which sends nothing.
#include <map>
#include <optional>
#include <string>

#include "engine/data/json.h"

namespace Skarnvald {

class AppsFlyerTrackerCallbacks;

class Velkor_AppsFlyer {
 public:
  static bool DEBUG() { return debug; }
  static void DEBUG(bool value);

  static void Init(const std::string& devkey, const std::string& iosAppId, const std::string& androidPackage);
  static void TrackRichEvent(const std::string& type, const std::optional<std::map<std::string, std::string>>& values);
  static void SetGameUserId(const std::string& userId);
  static void OnConversionData(const engine::Json& data);
  static void OnTokenReceived(const void* sender, const std::string& token);

  static AppsFlyerTrackerCallbacks* trackerCallbacks();

 private:
  template <typename... Values>
  static void Log(const Values&... values);
  static inline bool debug = false;
};

}  // namespace Skarnvald
