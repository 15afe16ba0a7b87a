/*
 * Keeps one process-wide tutorial position and moves it forward through a fixed list of states.
 * Initialize sets the start and announces it through OnNewState; each accepted MarkComplete then
 * announces the next state, until the last one, where EndTutorial clears the in-progress flag and
 * saves the time. The position lives in statics, so all callers share it.
 */
#include "battle_ui/tutorial/tutorial_manager.h"

#include <chrono>
#include <ctime>

#include "engine/data/prefs.h"
#include "game/helpers/util.h"
#include "online/api_call_manager.h"

namespace Skarnvald {

namespace {
// Must stay in ascending order: MarkComplete takes the first entry greater than the current state
// as the next one.
constexpr int kStates[] = {TutorialManager::TUTORIAL_BATTLE_START, TutorialManager::TUTORIAL_BATTLE_END};

std::string UtcNowText() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}
}  // namespace

bool TutorialManager::BypassTutorial = false;
bool TutorialManager::TutorialInProgress = false;
std::optional<int> TutorialManager::CurrentTutorialState;

engine::Event<int>& TutorialManager::OnNewState() {
  static engine::Event<int> event;
  return event;
}

bool TutorialManager::IsDefined(int state) {
  for (int s : kStates)
    if (s == state) return true;
  return false;
}

void TutorialManager::Initialize(int state) {
  if (BypassTutorial) return;
  if (!IsDefined(state)) {
    Util::LogError("TutorialState: " + std::to_string(state) + " doesn't exist");
    return;
  }
  CurrentTutorialState = state;
  OnNewState().Invoke(state);
  TutorialInProgress = true;
}

void TutorialManager::MarkComplete(int state) {
  // A state beyond the current one is accepted but still advances a single step: marking 101020
  // while at 101010 moves to 101020 and does not end the tutorial.
  if (!TutorialInProgress || !CurrentTutorialState || state < *CurrentTutorialState) return;
  if (*CurrentTutorialState == TUTORIAL_BATTLE_END) {
    EndTutorial();
    Util::Log("Tutorial Done!");
    return;
  }
  for (int s : kStates)
    if (s > *CurrentTutorialState) {
      CurrentTutorialState = s;
      OnNewState().Invoke(s);
      return;
    }
}

void TutorialManager::FinishTutorialPrematurely() {
  EndTutorial();
  if (APICallManager* api = APICallManager::Instance()) api->Post(API_FINISH_TUTORIAL);
}

void TutorialManager::EndTutorial() {
  // CurrentTutorialState is left as it was, so this flag is what tells that the tutorial is over.
  TutorialInProgress = false;
  engine::Prefs& prefs = engine::Prefs::Default();
  prefs.SetString(PREFS_COMPLETE_TIME, UtcNowText());
  prefs.Save();
}

void TutorialManager::Reset() {
  BypassTutorial = false;
  TutorialInProgress = false;
  CurrentTutorialState.reset();
}

}  // namespace Skarnvald
