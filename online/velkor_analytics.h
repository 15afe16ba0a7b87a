#pragma once
// The front for attribution events and analytics events, with the analytics
// first-session timer ("3_min_session", "5_min_session", "7_min_session" on the real
// clock, given up once an hour has passed). Nothing starts it in the running game; the
// events land in the engine's sinks, which send nothing.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace Skarnvald {

class Velkor_Analytics : public engine::Component {
 public:
  static constexpr const char* OBJECT_NAME = "Velkor_Analytics";

  static inline bool DEBUG = false;
  static bool IsInstantiated() { return isInstantiated_; }
  static inline bool IsInitialized = false;

  // The component, added on first use to a node of its own that lives for the run.
  static Velkor_Analytics* Instance();

  void Init(bool debug);
  void LogApsFlyerEvent(const std::string& eventName, const std::map<std::string, std::string>& values);
  void SetUserId(const std::string& userId);
  // Parameters in the order given.
  void LogFirebaseFromAppsFlyerEvent(const std::string& eventName,
                                     const std::vector<std::pair<std::string, std::string>>& values);
  void SetFirstSession();
  void LogFirebaseAnalyticsEvent(const std::string& eventName);
  void LogFirebaseAnalyticsEvent(const std::string& eventName, const std::string& paramName,
                                 const std::string& paramValue);
  void LogFirebaseSignupEvent();
  void LogFirebaseLoginEvent();
  void LogFirebaseTutorialBeginEvent();
  void LogFirebaseTutorialEndEvent();
  void LogFirebaseAppOpenEvent();
  void LogFirebaseAcheivementEvent(const std::string& achievement);

  static void ResetForTests();

 protected:
  void OnDestroy() override;

 private:
  engine::Routine FirstSession();
  static void Send(const std::string& name, std::vector<std::pair<std::string, std::string>> parameters = {});
  static inline bool isInstantiated_ = false;
};

}  // namespace Skarnvald
