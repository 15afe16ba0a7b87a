// The menu background's cost per frame: one headless frame of a world holding the shipped
// landscape faction background, playing (clouds, stars, timers), against the same world
// without it; the difference is what the background adds to every front-end frame.
//   BM_MenuBackgroundFrame/0   a frame without the background
//   BM_MenuBackgroundFrame/1   a frame with it
#include <benchmark/benchmark.h>

#include <string>

#include "app/startup/app_components.h"
#include "battle_ui/battle_ui_types.h"
#include "engine/content/content_store.h"
#include "engine/core/node.h"
#include "engine/testing/headless_harness.h"
#include "frontend/backgrounds/background.h"
#include "frontend/frontend_page_types.h"

namespace {

void BM_MenuBackgroundFrame(benchmark::State& state) {
  using namespace Skarnvald;
  RegisterAppComponentTypes();
  RegisterBattleUIComponentTypes();
  RegisterFrontendPageTypes();
  engine::HeadlessHarness harness;
  engine::ContentStore& store = engine::ContentStore::Of(harness.world());
  std::string error;
  if (!store.OpenDefault(&error)) {
    state.SkipWithError(("no content: " + error).c_str());
    return;
  }
  engine::Node* canvas = engine::Node::Create("Background Canvas");
  if (state.range(0)) {
    auto t = store.LoadTemplateNow("Backgrounds/Halvaren Landscape", error);
    engine::Node* made = t ? t->Instantiate(canvas) : nullptr;
    Background* background = made ? made->GetComponent<Background>() : nullptr;
    if (!background) {
      state.SkipWithError(("no background: " + error).c_str());
      return;
    }
    background->Play();
  }
  harness.StepFrames(10);
  for (auto _ : state) harness.StepFrame();
}
BENCHMARK(BM_MenuBackgroundFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
