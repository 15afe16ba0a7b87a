/*
 * Steps the world frame by frame for tests and collects their events and log lines. Every stepping
 * method goes through StepFrame, so they can be mixed freely.
 */
#include "engine/testing/headless_harness.h"

#include <thread>

namespace engine {

HeadlessHarness::HeadlessHarness(float frameTime) : frameTime_(frameTime) {
  Log::SetMainThread();
  logHandle_ = Log::OnMessage().Add([this](LogLevel, const std::string& line) { logLines_.push_back(line); });
}

HeadlessHarness::~HeadlessHarness() {
  // The log subscription is still active here, so lines written during teardown are captured too.
  world_.Reset();
  logHandle_.Reset();
}

void HeadlessHarness::StepFrames(int count) {
  for (int i = 0; i < count; ++i) StepFrame();
}

int HeadlessHarness::StepSeconds(double seconds) {
  // The small tolerance keeps rounding in the summed frame times from costing an extra frame: with
  // 0.5 s frames, 1.0 s gives a target of 0.999999 and two frames.
  const double target = world_.unscaledTime() + seconds - 1e-6;
  int frames = 0;
  // A frame time of zero would never reach the target, so no frame is stepped.
  while (world_.unscaledTime() < target && frameTime_ > 0) {
    StepFrame();
    ++frames;
  }
  return frames;
}

bool HeadlessHarness::StepUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    StepFrame();
  }
  // Checks once more, since the last frame may have fulfilled the condition.
  return done();
}

bool HeadlessHarness::StepUntilWithin(const std::function<bool()>& done, std::chrono::milliseconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    StepFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void HeadlessHarness::RecordWithFrame(const std::string& event) {
  events_.push_back(std::to_string(world_.frameCount()) + ":" + event);
}

std::string HeadlessHarness::EventsJoined(const std::string& separator) const {
  std::string out;
  for (std::size_t i = 0; i < events_.size(); ++i) {
    if (i) out += separator;
    out += events_[i];
  }
  return out;
}

bool HeadlessHarness::LogContains(const std::string& text) const {
  for (const auto& l : logLines_)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace engine
