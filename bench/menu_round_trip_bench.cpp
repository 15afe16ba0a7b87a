// The front end's page switches, headless on the shipped UI content against the HTTPS test
// server (which answers the captain page's "user/get-captains"):
//   BM_MainCaptainRoundTrips  50 switches main page -> captain page -> main page; the counters
//                             give render textures, captain models (animators alive), content
//                             instances, live objects and resident memory after the first visit
//                             (*_first) and after the 50 trips (*_after): they must match; a
//                             second run of 200 trips starts from where the first ended.
//   BM_MainPagePreparation    the main thread's CPU from asking for the main page (coming from
//                             the captain page) until it is shown, with the frames it took.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <unistd.h>

#include "app/device/quality_manager.h"
#include "app/device/render_texture_quality_manager.h"
#include "app/pages/gui_manager.h"
#include "app/pages/page_manager.h"
#include "app/startup/app_components.h"
#include "battle_ui/battle_ui_types.h"
#include "battlefield/battlefield_components.h"
#include "engine/content/content_store.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/data/json.h"
#include "engine/data/prefs.h"
#include "engine/media/render_texture.h"
#include "engine/net/net_settings.h"
#include "engine/scene3d/animator.h"
#include "engine/testing/headless_harness.h"
#include "frontend/captains/how_to_captains_page.h"
#include "frontend/frontend_page_types.h"
#include "game/helpers/content_address_helper.h"
#include "online/api_call_manager.h"
#include "online/army_manager.h"
#include "online/data_manager.h"
#include "online/testdata/plain_catalogue_sources.h"
#include "tools/test_server/test_server.h"

namespace {

using namespace Skarnvald;

const char* kCatalogue = R"({"data":{"synergies":[],"units":[
  {"id":1,"name":"Ventrix","alliance":"order","faction":"halvaren_eternals","classes":["fighter"],"cost":2}],
 "captains":[
  {"type":"lord_vaelorin_on_skarreth","name":"Lord Vaelorin","health":100,"gold":3,"alliance":"order",
   "faction":"halvaren_eternals","commander_id":3},
  {"type":"ordrugg_one","name":"Ordrugg","health":120,"gold":2,"alliance":"chaos","faction":"draggoth"},
  {"type":"syrrene_vexmire","name":"Syrrene","health":90,"gold":4,"alliance":"chaos","faction":"vessaline"},
  {"type":"elowick","name":"Elowick","health":80,"gold":5,"alliance":"order","faction":"morvessa"}]}})";

const char* kTranscript = R"({"http": [
  {"method": "GET", "path": "/generate_204", "status": 204, "body": ""},
  {"path": "/api/user/get-captains", "json": {"data": {"captains": [
    {"type": "lord_vaelorin_on_skarreth"}, {"type": "ordrugg_one"}, {"type": "syrrene_vexmire"},
    {"type": "elowick"}]}}},
  {"path": "/api/*", "json": {"data": {}}}]})";

long ResidentKiB() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// One headless front end for the whole program (both benchmarks walk the same pages).
struct FrontEnd {
  engine::HeadlessHarness harness;
  test_server::TestServer server;
  std::unique_ptr<ArmyManager> army;
  engine::InstanceHandle gui;
  std::string error;

  bool Open() {
    // The shipped content, wherever the bench runs from.
    ::setenv("SKV_SOURCE_DIR", SKV_BENCH_SOURCE_DIR, 0);
    RegisterAppComponentTypes();
    RegisterBattleUIComponentTypes();
    RegisterFrontendPageTypes();
    BattlefieldComponents::RegisterComponentTypes();
    const auto dir = std::filesystem::temp_directory_path() / ("skv_menu_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::Prefs::SetDefaultPath(dir / "prefs.json");
    engine::NetSettings::Reset();
    DataManager::Reset();
    if (!server.StartScript(kTranscript, &error)) return false;
    server.TrustTestCa();
    APICallManager* api = APICallManager::GetOrCreate("APICallManager");
    if (!api) return Fail("no REST client");
    api->APICallurl = server.HttpUrl("/api/", test_server::Endpoint::Tls);
    api->connectivityCheckUrl = server.HttpUrl("/generate_204", test_server::Endpoint::Tls);
    DataManager::APIToken("tok-bench");
    DataManager::TutorialIsCompleted(true);

    army = std::make_unique<ArmyManager>();
    testing_env::UsePlainCatalogueSources(*army, true);
    if (!army->ReadCatalogue(engine::Json::Parse(kCatalogue))) return Fail("catalogue not read");
    for (const auto& [type, captain] : army->AllCaptains()->Entries())
      if (!captain->ContentAddress.empty()) army->AllCaptainAddresses.push_back(captain->ContentAddress);

    // The render textures of the captain previews come from the quality manager.
    engine::Node* quality = engine::Node::Create("Quality Manager");
    auto* q = quality->AddComponent<QualityManager>();
    q->subQualityManagerRefs = {
        engine::Node::Create("RenderTextures", quality)->AddComponent<RenderTextureQualityManager>()};
    q->Init(engine::RuntimePlatform::LinuxPlayer);

    engine::ContentStore& store = engine::ContentStore::Of(harness.world());
    if (!store.OpenDefault(&error)) return false;
    gui = store.InstantiateAsync("Managers/GUI Manager");
    if (!Run([&] { return gui.IsDone(); }) || !gui.Succeeded()) return Fail("no GUI manager: " + gui.error());
    return Show(PageState::MAIN);
  }
  bool Fail(std::string why) {
    error = std::move(why);
    return false;
  }
  // Steps frames (sleeping a little so the network thread gets on) until `done`.
  bool Run(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      harness.StepFrame();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }
  // Shows `state` and waits until it stands (the captain page with its cells) and no request
  // is in flight.
  bool Show(PageState state) {
    PageManager* pages = GUIManager::Page();
    pages->Show(state, state != PageState::MAIN);
    const bool shown = Run([&] {
      if (pages->IsShowing() || pages->CurrentPageInfo().pageState != state) return false;
      if (APICallManager::Instance()->PendingCount() != 0) return false;
      if (state != PageState::HOW_TO_CAPTAINS) return true;
      auto* page = dynamic_cast<HowToCaptains_Page*>(pages->CurrentPageInfo().page());
      return page && page->captainCells.size() == 4;
    });
    // The page left behind goes at the end of the frame; let it.
    harness.StepFrames(2);
    return shown || Fail("page " + std::to_string(static_cast<int>(state)) + " not shown");
  }
  int Models() {
    int n = 0;
    for (engine::Node* root : harness.world().roots())
      n += static_cast<int>(root->GetComponentsInChildren<engine::Animator>(true).size());
    return n;
  }
};

FrontEnd* Shared(benchmark::State& state) {
  static FrontEnd* frontEnd = [] {
    auto* f = new FrontEnd;  // lives for the program: its threads and world outlast the benchmarks
    if (!f->Open()) std::fprintf(stderr, "menu bench: %s\n", f->error.c_str());
    return f;
  }();
  if (!frontEnd->error.empty()) {
    state.SkipWithError(frontEnd->error.c_str());
    return nullptr;
  }
  return frontEnd;
}

struct Level {
  double renderTextures, models, instances, objects, residentKiB;
};

Level Measure(FrontEnd& f) {
  return {static_cast<double>(engine::RenderTexture::LiveCount()), static_cast<double>(f.Models()),
          static_cast<double>(engine::ContentStore::Of(f.harness.world()).liveInstanceCount()),
          static_cast<double>(engine::Object::LiveCount()), static_cast<double>(ResidentKiB())};
}

void BM_MainCaptainRoundTrips(benchmark::State& state) {
  FrontEnd* f = Shared(state);
  if (!f) return;
  // The first visit sets the level the later ones must come back to.
  if (!f->Show(PageState::HOW_TO_CAPTAINS) || !f->Show(PageState::MAIN)) {
    state.SkipWithError(f->error.c_str());
    return;
  }
  const Level first = Measure(*f);
  for (auto _ : state) {
    if (!f->Show(PageState::HOW_TO_CAPTAINS) || !f->Show(PageState::MAIN)) {
      state.SkipWithError(f->error.c_str());
      return;
    }
  }
  const Level after = Measure(*f);
  state.counters["render_textures_first"] = first.renderTextures;
  state.counters["render_textures_after"] = after.renderTextures;
  state.counters["models_first"] = first.models;
  state.counters["models_after"] = after.models;
  state.counters["instances_first"] = first.instances;
  state.counters["instances_after"] = after.instances;
  state.counters["objects_first"] = first.objects;
  state.counters["objects_after"] = after.objects;
  state.counters["rss_kib_first"] = first.residentKiB;
  state.counters["rss_kib_after"] = after.residentKiB;
}
// 50 trips from the first visit; then 200 more from there, which shows whether memory still grows.
BENCHMARK(BM_MainCaptainRoundTrips)->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainCaptainRoundTrips)->Iterations(200)->Unit(benchmark::kMillisecond);

void BM_MainPagePreparation(benchmark::State& state) {
  FrontEnd* f = Shared(state);
  if (!f) return;
  PageManager* pages = GUIManager::Page();
  double frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!f->Show(PageState::HOW_TO_CAPTAINS)) {
      state.SkipWithError(f->error.c_str());
      return;
    }
    state.ResumeTiming();
    pages->Show(PageState::MAIN, false);
    while ((pages->IsShowing() || pages->CurrentPageInfo().pageState != PageState::MAIN) && frames < 1e6) {
      f->harness.StepFrame();
      frames += 1;
    }
  }
  state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MainPagePreparation)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
