// The battlefield playing back a round of 150 board units in five fights of ten players,
// headless (no GL submission): the server's messages go straight into the battle engine's
// inbound queue, the world steps at 60 frames a second.
//   BM_BattlefieldRoundsMemory   100 rounds of the same match; counters: the peak resident
//                                size after round 1 and after round 100 (KiB);
//   BM_BattlefieldPlaybackFrame  one frame of playback: tick dispatch to the board units,
//                                move tweens, animators and transforms.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/battlefield_match.h"

namespace {

using namespace skv_bench;

// First, so the peak of the other benchmark's match is not in its figures.
void BM_BattlefieldRoundsMemory(benchmark::State& state) {
  for (auto _ : state) {
    Match match;
    const std::string round = RoundJson(3);
    long afterFirst = 0;
    for (int r = 1; r <= 100; ++r) {
      if (!match.ok() || !match.StartRound(round) ||
          !match.harness().StepUntil([&] { return !match.engine().PlaybackIsRunning(); }, 100000) ||
          !match.EndRound()) {
        state.SkipWithError(("round " + std::to_string(r) + " did not play through").c_str());
        return;
      }
      if (r == 1) afterFirst = PeakResidentKiB();
    }
    state.counters["peak_rss_round1_KiB"] = double(afterFirst);
    state.counters["peak_rss_round100_KiB"] = double(PeakResidentKiB());
  }
}
BENCHMARK(BM_BattlefieldRoundsMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BattlefieldPlaybackFrame(benchmark::State& state) {
  Match match;
  // Long enough that the fight is still on when the timing ends.
  if (!match.ok() || !match.StartRound(RoundJson(600))) {
    state.SkipWithError("the match did not reach playback");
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
  state.counters["playback_s"] = match.engine().PlaybackTickTimer();
}
// A fixed count of frames (about 330 s of the 600 s round), so a faster frame never
// runs the playback out.
BENCHMARK(BM_BattlefieldPlaybackFrame)->Unit(benchmark::kMicrosecond)->Iterations(20000);

}  // namespace

BENCHMARK_MAIN();
