/*
 * Counts seconds up from a start value and writes them to the label beside it. Reset loads the
 * start value and stops, Play lets Update add frame time, and a whole second crossed raises the
 * handler. Write is the one place that sets the label, used by both Update and the minute jump.
 */
#include "app/widgets/countup.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/ui/label.h"

namespace Skarnvald {

void Countup::Awake() {
  label_ = GetComponent<engine::Label>();
  // Replaces the field defaults, including splitters assigned straight to the fields before this;
  // those given through SetSplitterText stay.
  if (!_splittersSet) {
    splitterDays = " ";
    splitterHours = ":";
    splitterMinutes = ":";
    splitterSeconds.clear();
  }
}

Countup* Countup::Play() {
  _running = true;
  return this;
}

Countup* Countup::Pause() {
  _running = false;
  return this;
}

Countup* Countup::Reset() {
  _running = false;
  _timeGoneBy = startFromSeconds;
  // The first running frame after a reset adds no time, so counting starts from the exact start
  // value.
  _skipOneFrame = true;
  return this;
}

Countup* Countup::ResetSeconds(float seconds) {
  startFromSeconds = seconds;
  return Reset();
}

Countup* Countup::SetStartFromSeconds(float seconds) {
  startFromSeconds = seconds;
  return this;
}

Countup* Countup::SetSplitterText(std::string days, std::string hours, std::string minutes, std::string secs) {
  splitterDays = std::move(days);
  splitterHours = std::move(hours);
  splitterMinutes = std::move(minutes);
  splitterSeconds = std::move(secs);
  _splittersSet = true;
  return this;
}

// From 59.9 the next minute is 60, and from 60 it is 120. It writes at once, so a stopped timer
// shows the jump too, and raises no update.
Countup* Countup::JumpToNextMinute() {
  _timeGoneBy = (std::floor(_timeGoneBy / 60.0f) + 1) * 60.0f;
  Write();
  return this;
}

std::string Countup::SecondsToTimeString(float secIn) const {
  const double sec = secIn;
  const int s = static_cast<int>(std::floor(std::fmod(sec, 60.0)));
  // Hours stay in the minutes, so the day and hour parts below are plain zeros.
  const int m = static_cast<int>(std::floor((sec - s) / 60.0));  // total minutes
  auto num = [this](int v) { return LeadingZeros ? fmt::format("{:02}", v) : fmt::format("{}", v); };
  std::string text;
  if (!hideOnZero || ShowDaysOnZero) text += num(0) + splitterDays;
  if (!hideOnZero || ShowHoursOnZero) text += num(0) + splitterHours;
  if (m > 0 || !hideOnZero || ShowMinutesOnZero) text += num(m) + splitterMinutes;
  if (!HideSeconds && (m > 0 || s > 0 || !hideOnZero || ShowSecondsOnZero)) text += num(s) + splitterSeconds;
  return text;
}

void Countup::Write() {
  if (engine::Label* l = label_.Get()) l->SetText(SecondsToTimeString(_timeGoneBy));
}

void Countup::Update() {
  if (!_running) return;
  if (_skipOneFrame) {
    _skipOneFrame = false;
    return;
  }
  const float now = _timeGoneBy + engine::Time::deltaTime();
  const bool crossed = std::floor(_timeGoneBy) < std::floor(now);
  // Stored before the handler runs, so a Reset or jump made inside it holds and is what Write
  // shows.
  _timeGoneBy = now;
  if (crossed) {
    auto cb = OnCountupUpdate;
    if (cb) cb(now);
  }
  Write();
}

}  // namespace Skarnvald
