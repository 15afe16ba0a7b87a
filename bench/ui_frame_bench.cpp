// One frame of a UI page with 500 widgets through the desktop backend (Mesa's llvmpipe on
// the offscreen driver when there is no display), in three cases: every widget moved
// (and every panel recoloured), nothing moved, and one label's text changed. Counters per
// frame: our CPU (walking the canvases and building the vertex stream), the GL driver's
// CPU (uploading and issuing the draws), the nodes walked anew, the vertices sent to GL,
// and the draw calls. What the test page changes between frames is not timed.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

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

enum class Change { Everything, Nothing, OneLabel };

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The pass's own account of what it redid, where the pass keeps one.
template <typename Pass>
double RebuiltNodes(const Pass& pass) {
  if constexpr (requires { pass.rebuiltNodes(); })
    return pass.rebuiltNodes();
  else
    return 501;  // every node, every frame
}
template <typename Batch>
double UploadedVertices(const Batch& batch) {
  if constexpr (requires { batch.uploadedVertices(); })
    return static_cast<double>(batch.uploadedVertices());
  else
    return static_cast<double>(batch.vertexCount());
}

void BM_UiFrame500Widgets(benchmark::State& state, Change change) {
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
  std::vector<engine::RectTransform*> rects;
  std::vector<engine::Image*> images;
  std::vector<engine::Label*> labels;
  for (int i = 0; i < 500; ++i) {
    engine::Node* n = engine::Canvas::CreateRectNode("W" + std::to_string(i), canvas, {90, 40});
    rects.push_back(n->GetComponent<engine::RectTransform>());
    rects.back()->anchoredPosition = {float(i % 20) * 95 - 900, float(i / 20) * 42 - 520};
    if (i % 5 == 4) {
      auto* l = n->AddComponent<engine::Label>();
      l->SetText("Item " + std::to_string(i));
      l->SetFontSize(20);
      labels.push_back(l);
    } else {
      images.push_back(n->AddComponent<engine::Image>());
      images.back()->SetColor({float(i % 7) / 7.0f, 0.5f, 0.8f, 1});
    }
  }
  engine::RenderFrame frame{window.drawableWidth(), window.drawableHeight(), 0};
  engine::UiRenderPass& pass = window.uiPass();
  pass.Build(frame, window.renderer().textures());
  pass.Submit();
  double ours = 0, driver = 0, rebuilt = 0, uploaded = 0;
  std::int64_t step = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++step;
    if (change == Change::Everything) {
      // A list scrolled by a pixel, its panels pulsing.
      const float dy = step % 2 ? 1.0f : -1.0f;
      for (engine::RectTransform* r : rects) r->anchoredPosition.y += dy;
      for (std::size_t i = 0; i < images.size(); ++i)
        images[i]->SetColor({float((i + static_cast<std::size_t>(step)) % 7) / 7.0f, 0.5f, 0.8f, 1});
    } else if (change == Change::OneLabel) {
      labels[50]->SetText("Item " + std::to_string(step % 1000));
    }
    state.ResumeTiming();
    const double t0 = ThreadSeconds();
    pass.Build(frame, window.renderer().textures());
    const double t1 = ThreadSeconds();
    pass.Submit();
    const double t2 = ThreadSeconds();
    ours += t1 - t0;
    driver += t2 - t1;
    rebuilt += RebuiltNodes(pass);
    uploaded += UploadedVertices(pass.batch());
  }
  using C = benchmark::Counter;
  state.counters["ours_us"] = C(ours * 1e6, C::kAvgIterations);
  state.counters["driver_us"] = C(driver * 1e6, C::kAvgIterations);
  state.counters["rebuilt_nodes"] = C(rebuilt, C::kAvgIterations);
  state.counters["uploaded_vertices"] = C(uploaded, C::kAvgIterations);
  state.counters["draw_calls"] = pass.batch().drawCalls();
  state.counters["vertices"] = static_cast<double>(pass.batch().vertexCount());
}
BENCHMARK_CAPTURE(BM_UiFrame500Widgets, everything_moved, Change::Everything)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_UiFrame500Widgets, nothing_moved, Change::Nothing)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_UiFrame500Widgets, one_label_changed, Change::OneLabel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
