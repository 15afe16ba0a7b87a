/*
 * Passes attribution calls on to the engine's process-wide sink and keeps one callbacks component
 * on a persistent node. Init makes that component and names it to the sink as the receiver of
 * conversion data. A signup event goes back to the component to start the first-session timer, so
 * a signup tracked before Init is still sent but starts no timer.
 */
#include "online/velkor_apps_flyer.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/services/attribution_sink.h"
#include "game/helpers/util.h"
#include "online/apps_flyer_tracker_callbacks.h"

namespace Skarnvald {

namespace {
// The weak handle reads as null once the component is gone, and the next Init then makes a new
// one.
engine::Weak<AppsFlyerTrackerCallbacks>& Callbacks() {
  static engine::Weak<AppsFlyerTrackerCallbacks> callbacks;
  return callbacks;
}
}  // namespace

// Defined in this source file, so other files cannot instantiate it.
template <typename... Values>
void Velkor_AppsFlyer::Log(const Values&... values) {
  if (debug) engine::Log::Info("[AF] " + Util::GetLogString(values...));
}

AppsFlyerTrackerCallbacks* Velkor_AppsFlyer::trackerCallbacks() { return Callbacks().Get(); }

void Velkor_AppsFlyer::DEBUG(bool value) {
  debug = value;
  engine::AttributionSink::Default().SetIsDebug(value);
}

void Velkor_AppsFlyer::Init(const std::string& devkey, const std::string&, const std::string& androidPackage) {
  Log("INIT");
  if (!Callbacks().Get()) {
    engine::Node* node = engine::Node::Create(AppsFlyerTrackerCallbacks::OBJECT_NAME);
    if (node) {
      node->SetPersistent(true);
      Callbacks() = engine::Weak<AppsFlyerTrackerCallbacks>(node->AddComponent<AppsFlyerTrackerCallbacks>());
    }
  }
  engine::AttributionSink& sdk = engine::AttributionSink::Default();
  sdk.StartSdk(devkey);
  sdk.SetAppId(androidPackage);
  // The receiver and its methods are passed as plain strings, so the compiler will not notice when
  // one of them is renamed.
  sdk.GetConversionData(AppsFlyerTrackerCallbacks::OBJECT_NAME, "didReceiveConversionData",
                        "didReceiveConversionDataWithError");
}

void Velkor_AppsFlyer::TrackRichEvent(const std::string& type,
                                      const std::optional<std::map<std::string, std::string>>& given) {
  try {
    std::map<std::string, std::string> values = given.value_or(std::map<std::string, std::string>{});
    Log("RICH EVENT:", type);
    // Just these two spellings count: "SIGNUP" would be sent on without starting the timer.
    if (type == "Signup" || type == "signup") {
      if (AppsFlyerTrackerCallbacks* callbacks = trackerCallbacks()) {
        auto get = [&](const char* key) {
          // Looks up with find because operator[] would insert the missing key, and the event sent
          // below would then carry an empty clubId.
          auto it = values.find(key);
          return it == values.end() ? std::string() : it->second;
        };
        callbacks->StartFirstSessionEventTimer(get("userId"), get("clubId"));
      }
    }
    engine::AttributionSink::Default().TrackRichEvent(type, values);
  } catch (...) {
  }
}

void Velkor_AppsFlyer::SetGameUserId(const std::string& userId) {
  try {
    Log("CUSTOMER USER ID:", userId);
    engine::AttributionSink::Default().SetCustomerUserId(userId);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Appsflyer set customer user id error: ") + e.what());
  }
}

void Velkor_AppsFlyer::OnConversionData(const engine::Json& data) { Log("ON CONVERSION DATA", data.ToString()); }

void Velkor_AppsFlyer::OnTokenReceived(const void*, const std::string& token) {
  engine::AttributionSink::Default().UpdateServerUninstallToken(token);
}

}  // namespace Skarnvald
