#pragma once
// The analytics service as the client sees it: named events with text parameters.
// This platform has no analytics SDK: the sink records the events (tests read them)
// and sends nothing anywhere. Main loop only.
#include <string>
#include <utility>
#include <vector>

namespace engine {

class AnalyticsSink {
 public:
  using Parameters = std::vector<std::pair<std::string, std::string>>;
  struct Event {
    std::string name;
    Parameters parameters;
  };

  // Standard event and parameter names.
  static constexpr const char* EventSignUp = "sign_up";
  static constexpr const char* EventLogin = "login";
  static constexpr const char* EventTutorialBegin = "tutorial_begin";
  static constexpr const char* EventTutorialComplete = "tutorial_complete";
  static constexpr const char* EventAppOpen = "app_open";
  static constexpr const char* EventUnlockAchievement = "unlock_achievement";
  static constexpr const char* ParameterAchievementId = "achievement_id";

  static AnalyticsSink& Default();

  void LogEvent(std::string name, Parameters parameters = {});

  const std::vector<Event>& events() const { return events_; }
  void Clear() { events_.clear(); }

 private:
  std::vector<Event> events_;
};

}  // namespace engine
