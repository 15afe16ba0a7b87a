// The battlefield's playback frame with and without live effects: 150 board units in five
// fights of ten players, headless (no GL submission), and 400 effect instances (buffs and
// debuffs from the reports' effect events, two or three on every unit). Each effect plays
// 5 s and fades 1 s; the reports start it again every 6 s, so about 400 are live at any time
// and the pool hands out and takes back some every few frames, as in a real fight.
//   BM_EffectsPlaybackFrame/0    one frame of playback without effects
//   BM_EffectsPlaybackFrame/400  the same with 400 live effects: the difference is what the
//                                effects add per frame (their components, particles, timers)
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "battlefield/effects/vfx.h"
#include "battlefield/effects/vfx_pool_object.h"
#include "bench/battlefield_match.h"

namespace {

using namespace skv_bench;

// Looping buffs and debuffs the server names; each unit takes the next two or three.
constexpr const char* kEffectNames[] = {"Stampede",        "PoisonTongue", "LordOfTides",   "RageOfDraggoth",
                                        "ProtectingLight", "CrushingGrip", "SeekerOfSouls", "RapidFury"};

constexpr int kEffectLifeMs = 6000;

// `perFight` effect events over the fight's thirty units, again at every effect's end.
std::string EffectsOfFight(int fight, int perFight, int ms) {
  if (ms % kEffectLifeMs != 0) return {};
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
      effects ? RoundJson(600, [&](int f, int ms) { return EffectsOfFight(f, effects / kFights, ms); })
              : RoundJson(600);
  if (!match.ok() || !match.StartRound(round)) {
    state.SkipWithError("the match did not reach playback");
    return;
  }
  VfxPool* pool = VfxPool::Instance();
  // Every instance is made and attached before the timing.
  if (!match.harness().StepUntil([&] { return int(pool->OutOfPoolObjects().size()) >= effects; }, 2000)) {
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
  state.counters["playback_s"] = match.engine().PlaybackTickTimer();
}
// A fixed count of frames (about 330 s of the 600 s round), so a faster frame never
// runs the playback out.
BENCHMARK(BM_EffectsPlaybackFrame)->Arg(0)->Arg(400)->Unit(benchmark::kMicrosecond)->Iterations(20000);

// One effect's whole round trip with 400 others out: handed out (idle, so at once), attached
// to a unit, played, stopped and taken back. Its cost times the plays per frame is what
// starting and ending effects adds to a frame.
void BM_EffectPlayAndReturn(benchmark::State& state) {
  Match match;
  if (!match.ok()) {
    state.SkipWithError("no match");
    return;
  }
  VfxPool* pool = VfxPool::Instance();
  using Type = AddressConfig::EffectType;
  pool->Prewarm(Type::GENERAL_ATTACK_BUFF_UP, 401, 0);
  if (!match.harness().StepUntil(
          [&] { return pool->PoolOf(Type::GENERAL_ATTACK_BUFF_UP)->GetAvailablePoolCount() == 401; }, 2000)) {
    state.SkipWithError("the pool did not fill");
    return;
  }
  engine::Node* units = engine::Node::Create("Units");
  std::vector<engine::Node*> holders;
  for (int i = 0; i < 401; ++i) holders.push_back(engine::Node::Create("Unit", units));
  for (int i = 0; i < 400; ++i)
    pool->Take(Type::GENERAL_ATTACK_BUFF_UP, [&](VFX* v) {
      v->SetParent(holders[std::size_t(i)]);
      v->Play();
    });
  match.harness().StepFrame();
  for (auto _ : state) {
    VFX* got = nullptr;
    pool->Take(Type::GENERAL_ATTACK_BUFF_UP, [&](VFX* v) { got = v; });
    got->SetParent(holders[400]);
    got->Play();
    got->StopAndClear();
  }
  state.counters["out"] = double(pool->OutOfPoolObjects().size());
}
BENCHMARK(BM_EffectPlayAndReturn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
