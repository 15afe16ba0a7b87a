/*
 * Keeps the seconds gone by and works out the time left from them on each running frame, so a new
 * length does not disturb the time already counted. Update adds the frame time, raises the
 * handlers and writes the label. The setters return the object for chaining, and Reset leaves it
 * stopped until Play. A resume after an application pause moves the elapsed time directly.
 */
#include "app/widgets/countdown.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/ui/label.h"

namespace Skarnvald {

void Countdown::Awake() { label_ = GetComponent<engine::Label>(); }

Countdown* Countdown::Play() {
  _running = true;
  return this;
}

Countdown* Countdown::Pause() {
  _running = false;
  return this;
}

Countdown* Countdown::Reset() {
  _running = false;
  _timeGoneBy = 0;
  return this;
}

Countdown* Countdown::ResetSeconds(float newSeconds) {
  Reset();
  seconds = newSeconds;
  return this;
}

// The elapsed time stays: with 5.5 s gone, a new length of 6 leaves 0.5 s.
Countdown* Countdown::SetSeconds(float newSeconds) {
  seconds = newSeconds;
  return this;
}

Countdown* Countdown::SetSplitterText(std::string days, std::string hours, std::string minutes, std::string secs) {
  splitterDays = std::move(days);
  splitterHours = std::move(hours);
  splitterMinutes = std::move(minutes);
  splitterSeconds = std::move(secs);
  _splittersSet = true;
  return this;
}

Countdown* Countdown::SetPreText(std::string text) {
  _preText = std::move(text);
  return this;
}

Countdown* Countdown::SetPostText(std::string text) {
  _postText = std::move(text);
  return this;
}

// Takes off seconds, minutes and hours in turn, and the rest is whole days: 266400 s is 74 hours,
// so 3 days and 2 hours. A zero unit still shows below a larger one that is not zero, so 3600
// gives "1:0:0" by default.
std::string Countdown::SecondsToTimeString(float secIn) const {
  double sec = secIn;
  const int s = static_cast<int>(std::floor(std::fmod(sec, 60.0)));
  sec -= s;
  const int m = static_cast<int>(std::floor(std::fmod(sec / 60.0, 60.0)));
  sec -= 60.0 * m;
  const int h = static_cast<int>(std::floor(std::fmod(sec / 3600.0, 24.0)));
  const int d = static_cast<int>(std::floor((sec - 3600.0 * h) / 86400.0));
  const bool twoDigits = LeadingZeros || LeadingZeroExceptOnDays;
  auto num = [](int v, bool two) { return two ? fmt::format("{:02}", v) : fmt::format("{}", v); };

  std::string text;
  if (!dontShowDays && (d > 0 || !hideOnZero)) text += num(d, LeadingZeros && !LeadingZeroExceptOnDays) + splitterDays;
  if (d > 0 || h > 0 || !hideOnZero) text += num(h, twoDigits) + splitterHours;
  if (d > 0 || h > 0 || m > 0 || !hideOnZero) text += num(m, twoDigits) + splitterMinutes;
  if (!HideSeconds && (d > 0 || h > 0 || m > 0 || s > 0 || !hideOnZero)) text += num(s, twoDigits) + splitterSeconds;
  if (showOnlyDaysNumber) text = num(d, LeadingZeros);
  return _preText + text + _postText;
}

void Countdown::Update() {
  if (!_running) return;
  const float now = _timeGoneBy + engine::Time::deltaTime();
  newTime = now;
  if (std::floor(_timeGoneBy) < std::floor(now)) {
    // The copy lets a handler replace the slot while it runs.
    auto cb = OnCountdownUpdate;
    if (cb) cb(now);
  }
  _timeGoneBy = now;
  const float remaining = seconds - _timeGoneBy;
  engine::Label* label = label_.Get();
  // The added second lets a 65 s countdown open on 65 and show 1 during its last second. _hitZero
  // still holds the state of the frame before, so the zero text comes a frame after the end.
  if (showText && label) label->SetText(_hitZero ? onZero : SecondsToTimeString(remaining + 1));
  // A countdown without a label still ends.
  if (remaining <= 0 && !_hitZero) {
    auto cb = OnCountdownEnd;
    if (cb) cb(0);
  }
  _hitZero = remaining <= 0;
}

void Countdown::OnApplicationPause(bool paused) {
  if (paused) {
    dateTimePause = Now();
    return;
  }
  // A resume without a pause before it adds nothing.
  if (!dateTimePause) return;
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Now() - *dateTimePause).count();
  // Whole seconds passed here raise no update, and a wall clock set back during the pause adds
  // nothing.
  if (ms > 0) _timeGoneBy += static_cast<float>(ms) / 1000.0f;
  dateTimePause.reset();
}

}  // namespace Skarnvald
