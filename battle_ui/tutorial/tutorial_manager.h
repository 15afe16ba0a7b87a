#pragma once
// A tracker of numbered tutorial states (part * 100000 + step * 1000 + substep). Kept for
// the states it defines; no flow of the client drives it yet. Ending the tutorial stores
// the UTC time under "TutCompleteTime". Main loop only.
#include <optional>
#include <string>

#include "engine/core/event.h"

namespace Skarnvald {

class TutorialManager {
 public:
  static constexpr int DEFAULT_SUBSTEP = 10;
  static constexpr int TUTORIAL_BATTLE_START = 101010;
  static constexpr int TUTORIAL_BATTLE_END = 101020;  // the final state
  static constexpr const char* PREFS_COMPLETE_TIME = "TutCompleteTime";
  static constexpr const char* API_FINISH_TUTORIAL = "tutorial/finish-tutorial";

  static int State(int part, int step, int substep = DEFAULT_SUBSTEP) { return part * 100000 + step * 1000 + substep; }

  static bool BypassTutorial;
  static bool TutorialInProgress;
  static std::optional<int> CurrentTutorialState;
  static engine::Event<int>& OnNewState();

  static void Initialize(int state);
  static void MarkComplete(int state);
  static void FinishTutorialPrematurely();
  // Back to no tutorial (tests).
  static void Reset();

 private:
  static bool IsDefined(int state);
  static void EndTutorial();
};

}  // namespace Skarnvald
