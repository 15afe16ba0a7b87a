#pragma once
// A label that counts down from `seconds` and writes the time left ("1:05", "2 03:00:10"
// ...), raising an update per whole second and an end when it reaches zero. The time the
// application spent paused is added when it resumes.
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Label;
}

namespace Skarnvald {

class Countdown : public engine::Cloneable<Countdown> {
 public:
  float seconds = 1000;
  bool hideOnZero = true;
  std::string onZero = "We're done!";
  bool showText = true;
  std::string splitterDays = " ", splitterHours = ":", splitterMinutes = ":", splitterSeconds;
  bool HideSeconds = false, LeadingZeros = false, LeadingZeroExceptOnDays = false;
  bool showOnlyDaysNumber = false, dontShowDays = false;

  std::function<void(float)> OnCountdownUpdate;
  std::function<void(float)> OnCountdownEnd;

  // The wall clock used for pauses (tests replace it).
  static inline std::function<std::chrono::system_clock::time_point()> Now = [] {
    return std::chrono::system_clock::now();
  };

  Countdown* Play();
  Countdown* Pause();
  Countdown* Reset();
  Countdown* ResetSeconds(float newSeconds);
  Countdown* SetSeconds(float newSeconds);
  Countdown* SetSplitterText(std::string days, std::string hours, std::string minutes, std::string secs);
  Countdown* SetPreText(std::string text);
  Countdown* SetPostText(std::string text);
  float GetTimePassed() const { return newTime; }
  std::string SecondsToTimeString(float sec) const;

  bool running() const { return _running; }
  bool hitZero() const { return _hitZero; }
  float timeGoneBy() const { return _timeGoneBy; }

 protected:
  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

 private:
  engine::Weak<engine::Label> label_;
  bool _splittersSet = false;
  std::string _preText, _postText;
  bool _running = false;
  float _timeGoneBy = 0;
  float newTime = 0;
  bool _hitZero = false;
  std::optional<std::chrono::system_clock::time_point> dateTimePause;
};

}  // namespace Skarnvald
