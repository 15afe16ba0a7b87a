// CPU cost of the media backends: decoding one second of the start-up video (decoder
// thread included: process CPU time), and SDL2_mixer mixing 32 playing sources for one
// second on the dummy driver (real mixing, nothing heard), against the same second idle.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio_sdl/sdl_audio_device.h"
#include "engine/core/node.h"
#include "engine/media/audio_output.h"
#include "engine/media/audio_source.h"
#include "engine/media/render_texture.h"
#include "engine/mediaio/audio_file_decoder.h"
#include "engine/mediaio/ffmpeg_video_decoder.h"
#include "engine/testing/headless_harness.h"

namespace {

// SKV_SOURCE_DIR wins whenever it is set; otherwise the root is two levels above this source path,
// so root/bench/media_bench.cpp gives root/content.
std::filesystem::path Content() {
  const char* dir = std::getenv("SKV_SOURCE_DIR");
  std::filesystem::path root = dir ? dir : std::filesystem::path(__FILE__).parent_path().parent_path();
  return root / "content";
}

void BM_DecodeStartupVideoOneSecond(benchmark::State& state) {
  engine::FfmpegVideoDecoder decoder;
  engine::VideoClip clip("startup", 0, 0, 0, Content() / "videos/startup_splash_landscape.webm");
  int pictures = 0;
  for (auto _ : state) {
    // Opening inside the loop makes each pass start at the first picture and counts the cost of
    // opening too.
    auto stream = decoder.Open(clip);
    while (stream->state() == engine::VideoStream::State::Opening) std::this_thread::yield();
    if (stream->state() != engine::VideoStream::State::Ready) {
      state.SkipWithError(stream->error().c_str());
      return;
    }
    engine::RenderTexture texture(stream->info().width, stream->info().height, 0);
    // Every picture of the first second, as fast as they decode.
    for (double t = 0; t < 1.0;) {
      // Time moves on by one 24th of a second only once the stream stops answering Waiting, so the
      // loop never runs ahead of the decoder thread.
      if (stream->PresentAt(t, texture) != engine::VideoStream::Present::Waiting)
        t += 1.0 / 24;
      else
        std::this_thread::yield();
    }
    // Overwritten on each pass, so the counter reports the last pass and not a sum.
    pictures = stream->picturesShown();
  }
  state.counters["pictures"] = pictures;
}
BENCHMARK(BM_DecodeStartupVideoOneSecond)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// The driver variable must be set before the device opens, because SDL reads it when audio starts.
void MixOneSecond(benchmark::State& state, int sources) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  engine::HeadlessHarness h;
  std::string error;
  auto device = engine::SdlAudioDevice::Open(error);
  if (!device) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::AudioOutput::Of(h.world()).SetDevice(std::move(device));
  std::vector<engine::AudioClipPtr> clips;
  for (const char* name : {"menu_theme", "battle_theme", "magic_fire", "swing_heavy"}) {
    // Decoding happens before the timed loop, so only mixing is measured.
    clips.push_back(
        engine::AudioFileDecoder::Decode(Content() / "soundbanks/sounds" / (std::string(name) + ".ogg"), name, error));
    if (!clips.back()) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  for (int i = 0; i < sources; ++i) {
    auto* s = engine::Node::Create("S")->AddComponent<engine::AudioSource>();
    // Clips repeat every 4 sources and pitches every 20: source 21 plays clip 1 at pitch 0.91.
    s->SetClip(clips[std::size_t(i) % clips.size()]);
    // Looping keeps a short clip from ending and leaving less to mix in later seconds.
    s->SetLoop(true);
    s->SetPitch(0.9f + 0.01f * float(i % 20));
    s->SetVolume(0.5f);
    s->Play();
  }
  // This thread only sleeps; the mixing runs on the audio thread, which is why process CPU time is
  // measured.
  for (auto _ : state) std::this_thread::sleep_for(std::chrono::seconds(1));
}

void BM_MixSourcesOneSecond(benchmark::State& state) { MixOneSecond(state, int(state.range(0))); }
// Zero sources give the idle baseline to subtract. The count is fixed because sleeping uses almost
// no CPU, and a count chosen from CPU time would run for very long.
BENCHMARK(BM_MixSourcesOneSecond)
    ->Arg(0)
    ->Arg(32)
    ->MeasureProcessCPUTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
