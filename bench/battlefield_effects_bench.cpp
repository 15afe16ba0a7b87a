// The battlefield's playback frame with and without live effects: 150 board units in five
// fights of ten players, headless (no GL submission), and 400 looping effect instances
// (buffs and debuffs from the reports' effect events, two or three on every unit).
//   BM_EffectsPlaybackFrame/0    one frame of playback without effects
//   BM_EffectsPlaybackFrame/400  the same with 400 live effects: the difference is what the
//                                effects add per frame (their components, particles, timers)
#include <benchmark/benchmark.h>

#include <string>

#include "bench/battlefield_match.h"

namespace {

using namespace skv_bench;

// Looping buffs and debuffs the server names; each unit takes the next two or three.
constexpr const char* kEffectNames[] = {"Stampede",        "PoisonTongue", "LordOfTides",   "RageOfDraggoth",
                                        "ProtectingLight", "CrushingGrip", "SeekerOfSouls", "RapidFury"};

// `perFight` effect events over the fight's thirty units, time 0.
std::string EffectsOfFight(int fight, int perFight) {
  std::string s;
  const int units = 2 * kUnitsPerSide;
  for (int i = 0; i < perFight; ++i) {
    const int u = i % units;
    const std::string uid = Id("u", fight * 100 + (u / kUnitsPerSide) * 50 + u % kUnitsPerSide);
    if (i) s += ",";
    s += R"({"effect":")" + std::string(kEffectNames[(i + fight) % 8]) + R"(","uid":")" + uid + R"(","duration":600})";
  }
  return s;
}

void BM_EffectsPlaybackFrame(benchmark::State& state) {
  const int effects = int(state.range(0));
  Match match;
  const std::string round =
      effects ? RoundJson(600, [&](int f) { return EffectsOfFight(f, effects / kFights); }) : RoundJson(600);
  if (!match.ok() || !match.StartRound(round)) {
    state.SkipWithError("the match did not reach playback");
    return;
  }
  VfxPool* pool = VfxPool::Instance();
  // Every instance is made and attached before the timing.
  if (!match.harness().StepUntil([&] { return int(pool->OutOfPoolObjects().size()) == effects; }, 2000)) {
    state.SkipWithError("the effects did not all arrive");
    return;
  }
  for (auto _ : state) {
    match.harness().StepFrame();
    if (!match.engine().PlaybackIsRunning()) {
      state.SkipWithError("playback ended during the timing");
      return;
    }
  }
  state.counters["board_units"] = double(match.engine().BattlefieldController()->AllBoardUnits().size());
  state.counters["live_effects"] = double(pool->OutOfPoolObjects().size());
}
BENCHMARK(BM_EffectsPlaybackFrame)->Arg(0)->Arg(400)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
