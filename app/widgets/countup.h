/*
 * Declares a count-up timer whose control calls return the object for chaining. The start value is
 * separate from the running time and is loaded into it by Reset.
 */
#pragma once
// A label that counts up from `startFromSeconds` in minutes and seconds ("61:40").
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Label;
}

namespace Skarnvald {

class Countup : public engine::Cloneable<Countup> {
 public:
  // A change here has no effect on the running time until the next Reset.
  float startFromSeconds = 0;
  std::string splitterDays = ":", splitterHours = ":", splitterMinutes = ":", splitterSeconds;
  bool hideOnZero = true, HideSeconds = false, LeadingZeros = true;
  // Each of these shows its part at zero even while hideOnZero is set; HideSeconds still wins over
  // ShowSecondsOnZero.
  bool ShowSecondsOnZero = false, ShowMinutesOnZero = false, ShowHoursOnZero = false, ShowDaysOnZero = false;
  std::function<void(float)> OnCountupUpdate;

  Countup* Play();
  Countup* Pause();
  Countup* Reset();
  Countup* ResetSeconds(float seconds);
  Countup* SetStartFromSeconds(float seconds);
  Countup* SetSplitterText(std::string days, std::string hours, std::string minutes, std::string secs);
  Countup* JumpToNextMinute();
  std::string SecondsToTimeString(float sec) const;

  float timeGoneBy() const { return _timeGoneBy; }
  bool running() const { return _running; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Write();
  engine::Weak<engine::Label> label_;
  bool _splittersSet = false;
  float _timeGoneBy = 0;
  bool _running = false;
  // Set by Reset and cleared by the first running Update, which returns without adding time.
  bool _skipOneFrame = false;
};

}  // namespace Skarnvald
