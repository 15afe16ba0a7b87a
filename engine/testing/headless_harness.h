#pragma once
// Drives a World without a window: fixed frame time, stepping by frames or by seconds,
// a record of named events (what tests assert on) and of the log lines of the run.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

class HeadlessHarness {
 public:
  explicit HeadlessHarness(float frameTime = 1.0f / 60.0f);
  ~HeadlessHarness();
  HeadlessHarness(const HeadlessHarness&) = delete;

  World& world() { return world_; }
  float frameTime() const { return frameTime_; }
  void SetFrameTime(float seconds) { frameTime_ = seconds; }

  void StepFrame() { world_.Frame(frameTime_); }
  void StepFrames(int count);
  // Whole frames until at least `seconds` of unscaled time went by; returns how many.
  int StepSeconds(double seconds);
  // Steps until `done` holds (checked before each frame); false when maxFrames ran out.
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 100000);
  // The same against real time, sleeping a millisecond between frames so that socket
  // and worker threads get on; false when `bound` went by.
  bool StepUntilWithin(const std::function<bool()>& done, std::chrono::milliseconds bound);

  void Record(std::string event) { events_.push_back(std::move(event)); }
  // The event prefixed with the frame number: "3:name".
  void RecordWithFrame(const std::string& event);
  const std::vector<std::string>& events() const { return events_; }
  std::string EventsJoined(const std::string& separator = " ") const;
  void ClearEvents() { events_.clear(); }

  const std::vector<std::string>& logLines() const { return logLines_; }
  bool LogContains(const std::string& text) const;
  void ClearLog() { logLines_.clear(); }

 private:
  // The world goes first at teardown: its OnDestroy callbacks may still record.
  float frameTime_;
  std::vector<std::string> events_;
  std::vector<std::string> logLines_;
  Subscription logHandle_;
  World world_;
};

}  // namespace engine
