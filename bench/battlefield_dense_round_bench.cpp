// A dense round from arrival to the end of its playback: five fights of thirty units for
// 30 s, every unit moving, attacking and being hit every 50 ms, or twenty times at each
// full second (about 270,000 events, 17 MB, either way),
// with the client's sound banks loaded so every attack and hit starts its sound. The
// message arrives on a thread of its own, as the battle socket's does; the world steps at
// 60 frames a second (paced while the message is read beside it). Counters: the longest frame and the 99th percentile
// (ms) over the round, its events and bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/media/audio_manager.h"
#include "bench/battlefield_match.h"

namespace {

using namespace skv_bench;

constexpr int kDenseSeconds = 30;

// Every `tickMs`, each unit moves, attacks and is hit `repeat` times.
std::string DenseRoundJson(int tickMs, int repeat, long& events) {
  std::string s = R"({"action":"round","reports":[)";
  events = 0;
  const int ms = kDenseSeconds * 1000;
  for (int f = 0; f < kFights; ++f) {
    if (f) s += ",";
    s += R"({"id":"f)" + std::to_string(f) + R"(","time":)" + std::to_string(ms) + R"(,"players":[")" +
         PlayerId(2 * f) + R"(",")" + PlayerId(2 * f + 1) + R"("],"units":[)";
    for (int side = 0; side < 2; ++side)
      for (int u = 0; u < kUnitsPerSide; ++u) {
        if (side || u) s += ",";
        const int y = side ? 3 + u / 6 : u / 6;
        s += R"({"id":")" + Id("u", f * 100 + side * 50 + u) + R"(","pid":")" + PlayerId(2 * f + side) +
             R"(","type":9,"x":)" + std::to_string(u % 6) + R"(,"y":)" + std::to_string(y) + "}";
      }
    s += R"(],"ticks":[)";
    for (int t = tickMs, step = 0; t < ms; t += tickMs, ++step) {
      if (t > tickMs) s += ",";
      s += R"({"t":)" + std::to_string(t) + R"(,"e":[)";
      for (int side = 0; side < 2; ++side)
        for (int u = 0; u < kUnitsPerSide; ++u)
          for (int r = 0; r < repeat; ++r) {
            if (side || u || r) s += ",";
            const std::string uid = Id("u", f * 100 + side * 50 + u);
            const std::string foe = Id("u", f * 100 + (1 - side) * 50 + u);
            const int y = side ? 3 + u / 6 : u / 6;
            const int toY = step % 2 ? y : (side ? y - 1 + (y == 3) * 2 : y + 1 - (y == 2) * 2);
            s += R"({"uid":")" + uid + R"(","type":"move","tile":{"x":)" + std::to_string(u % 6) + R"(,"y":)" +
                 std::to_string(toY) + "}},";
            s += R"({"uid":")" + uid + R"(","type":"attack","target":")" + foe + R"(","attackSpeed":1.0},)";
            s += R"({"uid":")" + foe + R"(","type":"hit","by":")" + uid + R"(","damage":1,"health":400,"armor":2})";
            events += 3;
          }
      s += "]}";
    }
    s += "]}";
  }
  return s + "]}";
}

void BM_DenseRoundLongestFrame(benchmark::State& state) {
  long events = 0;
  const std::string round = DenseRoundJson(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), events);
  for (auto _ : state) {
    Match match;
    AudioManager* audio = AudioManager::CreateDefault();
    audio->StartRoutine(audio->Init());
    if (!match.ok() || !match.harness().StepUntil([&] { return audio->initDone(); }, 2000)) {
      state.SkipWithError("the match or the sound banks did not start");
      return;
    }
    const std::string board = R"(,"shopData":{"units":[],"isLocked":false,"rerollCost":2,"freeUnits":0},)"
                              R"("bench":{"units":[]},"board":{"units":[]}})";
    if (!match.Send(R"({"action":"buyround","countdown":30000,)" + PlayersJson() + board,
                    [&] { return match.engine().CurrentState() == State::BUY_ROUND; })) {
      state.SkipWithError("no buy round");
      return;
    }
    BattleEngine& engine = match.engine();
    std::vector<double> frames;
    std::size_t pendingSounds = 0;
    // `paced`: the frame then waits out its sixtieth of a second, as the client's loop does.
    auto step = [&](bool paced) {
      const auto start = std::chrono::steady_clock::now();
      match.harness().StepFrame();
      const auto end = std::chrono::steady_clock::now();
      frames.push_back(std::chrono::duration<double, std::milli>(end - start).count());
      pendingSounds = std::max(pendingSounds, audio->delayedSoundCallIDs.size());
      if (paced) std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
    };
    // The socket's thread hands the round in while the main loop goes on.
    std::thread socket([&] { engine.EnqueueMessage(round); });
    while (!(engine.CurrentBattleInfo()->BattleReports && !engine.CurrentBattleInfo()->BattleReports->empty() &&
             engine.QueuedMessageCount() == 0) &&
           frames.size() < 100000)
      step(true);
    socket.join();
    engine.EnqueueMessage(R"({"action":"startround"})");
    while (engine.CurrentState() != State::PLAYBACK && frames.size() < 100000) step(false);
    while (engine.PlaybackIsRunning() && frames.size() < 100000) step(false);
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    state.counters["frames"] = double(frames.size());
    state.counters["longest_ms"] = sorted.back();
    state.counters["p99_ms"] = sorted[sorted.size() * 99 / 100];
    state.counters["events"] = double(events);
    state.counters["peak_pending_sounds"] = double(pendingSounds);
    state.counters["bytes"] = double(round.size());
  }
}
// Events every 50 ms, and the same number bunched into one moment a second.
BENCHMARK(BM_DenseRoundLongestFrame)->Args({50, 1})->Args({1000, 20})->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
