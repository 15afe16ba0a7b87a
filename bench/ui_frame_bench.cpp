// One frame of a UI page with 500 widgets through the desktop backend: the CPU time to
// walk the canvases, build the vertex stream and submit it to GL (Mesa's llvmpipe on the
// offscreen driver when there is no display), and the draw calls it takes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/desktop/desktop_window.h"
#include "engine/desktop/gl_renderer.h"
#include "engine/desktop/ui_render_pass.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"

namespace {

void BM_UiFrame500Widgets(benchmark::State& state) {
  if (!engine::DesktopWindow::DisplayAvailable()) ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  const auto cache = std::filesystem::temp_directory_path() / "skv_bench_cache";
  std::filesystem::create_directories(cache);
  ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
  engine::World world;
  engine::DesktopWindow window;
  engine::DesktopWindow::Options o;
  o.width = 1280;
  o.height = 720;
  o.hidden = true;
  o.vsync = false;
  std::string error;
  if (!window.Open(o, &error)) {
    state.SkipWithError(("no GL context: " + error).c_str());
    return;
  }
  engine::Node* canvas = engine::Canvas::CreateRoot("Canvas");
  auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
  scaler->referenceResolution = {1920, 1080};
  scaler->matchWidthOrHeight = 1;
  scaler->Apply();
  // 20 x 25 cells: 400 tinted panels and 100 labels, as a dense list page would have.
  for (int i = 0; i < 500; ++i) {
    engine::Node* n = engine::Canvas::CreateRectNode("W" + std::to_string(i), canvas, {90, 40});
    n->GetComponent<engine::RectTransform>()->anchoredPosition = {float(i % 20) * 95 - 900, float(i / 20) * 42 - 520};
    if (i % 5 == 4) {
      auto* l = n->AddComponent<engine::Label>();
      l->SetText("Item " + std::to_string(i));
      l->SetFontSize(20);
    } else {
      n->AddComponent<engine::Image>()->SetColor({float(i % 7) / 7.0f, 0.5f, 0.8f, 1});
    }
  }
  engine::RenderFrame frame{window.drawableWidth(), window.drawableHeight(), 0};
  engine::UiRenderPass& pass = window.uiPass();
  for (auto _ : state) {
    pass.Build(frame, window.renderer().textures());
    pass.Submit();
  }
  state.counters["draw_calls"] = pass.batch().drawCalls();
  state.counters["vertices"] = static_cast<double>(pass.batch().vertexCount());
}
BENCHMARK(BM_UiFrame500Widgets)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
