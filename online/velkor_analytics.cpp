/*
 * Passes the game's events on to two services, AppsFlyer through `Velkor_AppsFlyer` and Firebase
 * through `engine::AnalyticsSink`. Calls to either are wrapped so that a standard exception ends
 * as a log line and the game code that reported the event carries on. The named Firebase events
 * all go through `Send()`. A single component on a persistent node, made on first use, also runs
 * the timed session events.
 */
#include "online/velkor_analytics.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/services/analytics_sink.h"
#include "game/settings/config.h"
#include "online/velkor_apps_flyer.h"

namespace Skarnvald {

namespace {
// Held weakly: the node owns the component, and once that is gone `Get()` gives null and
// `Instance()` builds a new one.
engine::Weak<Velkor_Analytics>& Slot() {
  static engine::Weak<Velkor_Analytics> instance;
  return instance;
}
constexpr double kSessionGiveUpSeconds = 60 * 60;
}  // namespace

Velkor_Analytics* Velkor_Analytics::Instance() {
  if (auto* existing = Slot().Get()) return existing;
  engine::Node* node = engine::Node::Create(OBJECT_NAME);
  if (!node) return nullptr;
  node->SetPersistent(true);
  Slot() = engine::Weak<Velkor_Analytics>(node->AddComponent<Velkor_Analytics>());
  isInstantiated_ = true;
  return Slot().Get();
}

void Velkor_Analytics::ResetForTests() {
  if (auto* existing = Slot().Get()) engine::Destroy(existing->node());
  // Cleared here too, so that the next `Instance()` starts afresh whenever the old component's
  // `OnDestroy()` runs.
  Slot() = {};
  isInstantiated_ = false;
  DEBUG = false;
}

void Velkor_Analytics::OnDestroy() {
  // A component that is no longer the current one must not clear the slot of its successor.
  if (Slot().Get() == this) {
    Slot() = {};
    isInstantiated_ = false;
  }
}

void Velkor_Analytics::Init(bool debug) {
  DEBUG = debug;
  try {
    Velkor_AppsFlyer::Init(Config::APPSFLYER_DEVKEY(), {}, Config::APPSFLYER_ANDROID_PACKAGE_NAME());
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("init appsflyer error: ") + e.what());
  }
}

void Velkor_Analytics::LogApsFlyerEvent(const std::string& eventName,
                                        const std::map<std::string, std::string>& values) {
  try {
    Velkor_AppsFlyer::TrackRichEvent(eventName, values);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Appsflyer Error: ") + e.what());
  }
}

void Velkor_Analytics::SetUserId(const std::string& userId) {
  try {
    Velkor_AppsFlyer::SetGameUserId(userId);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Appsflyer Error: ") + e.what());
  }
}

void Velkor_Analytics::LogFirebaseFromAppsFlyerEvent(const std::string& eventName,
                                                     const std::vector<std::pair<std::string, std::string>>& values) {
  try {
    // Same sink as `Send()`, but with its own error text, so the log tells which way the event
    // came.
    engine::AnalyticsSink::Default().LogEvent(eventName, values);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Appsflyer to Firebase error: ") + e.what());
  }
}

void Velkor_Analytics::Send(const std::string& name, std::vector<std::pair<std::string, std::string>> parameters) {
  try {
    engine::AnalyticsSink::Default().LogEvent(name, std::move(parameters));
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Firebase error: ") + e.what());
  }
}

// Call once per session: another call starts a second `FirstSession()` that sends the same steps
// again.
void Velkor_Analytics::SetFirstSession() { StartRoutine(FirstSession()); }

engine::Routine Velkor_Analytics::FirstSession() {
  const double start = engine::Time::unscaledTime();
  const char* steps[] = {"3_min_session", "5_min_session", "7_min_session"};
  // Gaps between the steps, not totals: 180 s, then 180 + 120 = 300 s, then 420 s, which gives the
  // 3, 5 and 7 minutes in the names.
  const double waits[] = {180, 120, 120};
  for (int i = 0; i < 3; ++i) {
    co_await engine::RealSeconds(waits[i]);
    // The waits add up to only 420 s, so passing 3600 s means that far more time went by than was
    // asked for. This step and the later ones are then dropped, not sent late.
    if (engine::Time::unscaledTime() - start > kSessionGiveUpSeconds) co_return;
    Send(steps[i]);
  }
}

void Velkor_Analytics::LogFirebaseAnalyticsEvent(const std::string& eventName) {
  // Only this overload writes the event to the log; the one with a parameter sends it silently.
  engine::Log::Info("LOG ANALYTICS EVENT:" + eventName);
  Send(eventName);
}

void Velkor_Analytics::LogFirebaseAnalyticsEvent(const std::string& eventName, const std::string& paramName,
                                                 const std::string& paramValue) {
  Send(eventName, {{paramName, paramValue}});
}

void Velkor_Analytics::LogFirebaseSignupEvent() { Send(engine::AnalyticsSink::EventSignUp); }
void Velkor_Analytics::LogFirebaseLoginEvent() { Send(engine::AnalyticsSink::EventLogin); }
void Velkor_Analytics::LogFirebaseTutorialBeginEvent() { Send(engine::AnalyticsSink::EventTutorialBegin); }
void Velkor_Analytics::LogFirebaseTutorialEndEvent() { Send(engine::AnalyticsSink::EventTutorialComplete); }
void Velkor_Analytics::LogFirebaseAppOpenEvent() { Send(engine::AnalyticsSink::EventAppOpen); }
void Velkor_Analytics::LogFirebaseAcheivementEvent(const std::string& achievement) {
  Send(engine::AnalyticsSink::EventUnlockAchievement, {{engine::AnalyticsSink::ParameterAchievementId, achievement}});
}

}  // namespace Skarnvald
