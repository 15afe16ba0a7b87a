// The sound side of a dense round: every frame starts `sounds` delayed plays (an attack's
// sound after its wind-up) and the earlier ones fire, so about sounds * 30 stay pending.
// One iteration is one frame: the starts, and the world's step that fires the due ones.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/media/audio_manager.h"
#include "engine/media/audio_clip.h"
#include "engine/testing/headless_harness.h"

namespace {

using namespace Skarnvald;

void BM_DenseRoundSoundFrame(benchmark::State& state) {
  const int sounds = static_cast<int>(state.range(0));
  engine::HeadlessHarness h;
  AudioManager* audio = AudioManager::CreateDefault(8);
  auto clip = std::make_shared<engine::AudioClip>("hit", 0.25f);
  auto frame = [&] {
    for (int i = 0; i < sounds; ++i)
      audio->PlayClipWithDelay(audio->GetFreeAudioSource(), clip, 1.0f, 0.5f, false, MixerChannel::HITS, nullptr);
    h.StepFrame();
  };
  for (int i = 0; i < 40; ++i) frame();  // up to the steady number pending
  for (auto _ : state) frame();
  state.counters["pending"] = static_cast<double>(audio->delayedSoundCallIDs.size());
}
BENCHMARK(BM_DenseRoundSoundFrame)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
