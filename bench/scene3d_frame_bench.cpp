// One battlefield frame of the 3D layer: 150 animated primitive units (five parts each),
// 400 live particles in eight systems and 20 lines under one camera.
//   BM_Scene3dUpdateAndSubmit   the CPU time to update the scene (animators, poses,
//                               particles) and build the camera's draw list, headless;
//   BM_Scene3dUpdateAndGlSubmit the same plus issuing the GL calls of the frame through the
//                               desktop backend's 3D pass (Mesa llvmpipe on the offscreen
//                               driver here), the rasterising waited for outside the timing;
//   BM_Scene3dFrameDrawn        a whole drawn frame with swap, llvmpipe's software
//                               rasterising included (what a GPU would do).
// Counters: draw calls per frame, particles alive.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <epoxy/gl.h>

#include "engine/core/device_info.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/desktop/desktop_window.h"
#include "engine/desktop/gl_renderer.h"
#include "engine/desktop/offscreen_gl.h"
#include "engine/media/camera.h"
#include "engine/scene3d/animator.h"
#include "engine/scene3d/line_renderer.h"
#include "engine/scene3d/mesh_renderer.h"
#include "engine/scene3d/particle_system.h"
#include "engine/scene3d/scene_submitter.h"
#include "engine/scene3d_gl/scene3d_render_pass.h"

namespace {

// Every state can jump to ATTACK through the trigger, and ATTACK falls back to IDLE once its clip
// has played to the end (exitTime 1). IDLE and WALK swap around a WalkSpeed of 0.5, so the 0 and 1
// that Drive writes fall clearly on either side. Drive never sets AttackSpeed, which therefore
// keeps its default of 1.
constexpr const char* kController = R"({
  "name": "Unit",
  "parameters": [ { "name": "PlayAttack", "type": "Trigger" }, { "name": "WalkSpeed", "type": "Float" },
                  { "name": "AttackSpeed", "type": "Float", "default": 1 } ],
  "clips": [ { "name": "IDLE", "length": 1.2, "loop": true }, { "name": "WALK", "length": 0.8, "loop": true },
             { "name": "ATTACK", "length": 0.9 } ],
  "layers": [ { "name": "Base", "default": "IDLE",
    "states": [ { "name": "IDLE", "clip": "IDLE" }, { "name": "WALK", "clip": "WALK" },
                { "name": "ATTACK", "clip": "ATTACK", "speedParameter": "AttackSpeed" } ],
    "transitions": [ { "from": "*", "to": "ATTACK", "trigger": "PlayAttack" },
                     { "from": "ATTACK", "to": "IDLE", "exitTime": 1 },
                     { "from": "IDLE", "to": "WALK", "float": "WalkSpeed", "greater": 0.5 },
                     { "from": "WALK", "to": "IDLE", "float": "WalkSpeed", "less": 0.5 } ] } ] })";

// Handles to what Drive and LiveParticles touch after the build; the camera and the lines are not
// kept because nothing changes them later.
struct Scene {
  std::vector<engine::Animator*> animators;
  std::vector<engine::ParticleSystem*> particles;
};

// Takes no world: the nodes are made through the static Node::Create, and each benchmark
// constructs its World before calling this.
Scene BuildScene() {
  using namespace engine;
  Scene s;
  // A fixed seed makes each run start from the same random sequence, so timings of different runs
  // compare the same work.
  Random::InitState(42);
  // The same size as the window OpenWindow asks for. This is global state, which is why the
  // benchmarks end with DeviceInfo::ResetForTests.
  engine::DeviceInfo::SetScreen(1280, 720, 96);
  Node* camNode = Node::Create("Battle Camera");
  camNode->SetPosition({6, 14, -10});
  camNode->SetRotation(Quaternion::Euler(50, 0, 0));
  camNode->AddComponent<Camera>()->fieldOfView = 50;

  std::string error;
  auto controller = RuntimeAnimatorController::FromText(kController, error);
  // One material serves all 750 parts (150 units of five); what differs between parts is only the
  // renderer's tintColor.
  auto mat = std::make_shared<Material>(shaders::kLitColor, "Units");
  struct Part {
    PrimitiveType type;
    Vector3 pos, scale;
    Color color;
  };
  const Part parts[] = {{PrimitiveType::Capsule, {0, 0.6f, 0}, {0.5f, 0.45f, 0.4f}, {0.8f, 0.2f, 0.2f}},
                        {PrimitiveType::Sphere, {0, 1.3f, 0}, {0.35f, 0.35f, 0.35f}, {0.95f, 0.8f, 0.6f}},
                        {PrimitiveType::Cube, {-0.35f, 0.7f, 0}, {0.12f, 0.5f, 0.12f}, {0.7f, 0.2f, 0.2f}},
                        {PrimitiveType::Cube, {0.35f, 0.7f, 0}, {0.12f, 0.5f, 0.12f}, {0.7f, 0.2f, 0.2f}},
                        {PrimitiveType::Cube, {0.45f, 0.8f, 0.35f}, {0.06f, 0.06f, 0.8f}, {0.8f, 0.8f, 0.85f}}};
  for (int i = 0; i < 150; ++i) {
    Node* unit = Node::Create("Unit");
    // Rows of 15 along x, ten rows along z: unit 37 stands at x 7, z 2.
    unit->SetPosition({float(i % 15), 0, float(i / 15)});
    auto* animator = unit->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController(controller);
    Node* model = Node::Create("Model", unit);
    for (const Part& p : parts) {
      Node* n = Node::Create("Part", model);
      n->SetLocalPosition(p.pos);
      n->SetLocalScale(p.scale);
      auto* r = n->AddComponent<SkinnedMeshRenderer>();
      r->SetPrimitive(p.type);
      r->SetSharedMaterial(mat);
      r->tintColor = p.color;
    }
    s.animators.push_back(animator);
  }
  auto additive = std::make_shared<Material>(shaders::kAdditive, "Sparks");
  for (int i = 0; i < 8; ++i) {
    Node* n = Node::Create("Effect");
    // One effect every two units of x, from 0 to 14, which spans the width of the unit grid.
    n->SetPosition({float(i) * 2, 0.5f, 4});
    n->SetRotation(Quaternion::Euler(-90, 0, 0));
    auto* ps = n->AddComponent<ParticleSystem>();
    // 50 particles a second living one second settle at about 50 per system, 400 over the eight.
    // The 120 warm-up frames of 1/60 s cover two seconds, twice that lifetime.
    ps->rateOverTime = 50;
    ps->startLifetime = 1;
    ps->SetSharedMaterial(additive);
    ps->Play();
    s.particles.push_back(ps);
  }
  for (int i = 0; i < 20; ++i) {
    auto* line = Node::Create("Laser")->AddComponent<LineRenderer>();
    line->SetPositions({{float(i % 15), 1, float(i / 15)}, {float((i * 7) % 15), 1, float(5 + i % 5)}});
    line->SetSharedMaterial(additive);
  }
  return s;
}

// Keeps the units busy: a few attack and walk every frame.
void Drive(Scene& s, long frame) {
  for (std::size_t i = 0; i < s.animators.size(); ++i) {
    // Adding the index staggers the units so the load stays even: frame 0 triggers units 0, 60 and
    // 120, frame 1 units 59 and 119.
    if ((frame + long(i)) % 60 == 0) s.animators[i]->SetTrigger("PlayAttack");
    // Each unit is written once in 90 frames and the value flips with each round: unit 10 gets 0
    // at frame 80, 1 at frame 170 and 0 again at frame 260.
    if ((frame + long(i)) % 90 == 0) s.animators[i]->SetFloat("WalkSpeed", (frame / 90) % 2 ? 1.0f : 0.0f);
  }
}

int LiveParticles(const Scene& s) {
  int n = 0;
  for (auto* ps : s.particles) n += ps->particleCount();
  return n;
}

void BM_Scene3dUpdateAndSubmit(benchmark::State& state) {
  engine::World world;
  Scene s = BuildScene();
  engine::DrawList list;
  for (int i = 0; i < 120; ++i) world.Frame(1.0f / 60);  // particles reach their steady count
  long frame = 0;
  for (auto _ : state) {
    Drive(s, frame++);
    world.Frame(1.0f / 60);
    engine::SceneSubmitter::Build(world, list);
    // Marks the result as used, so the compiler cannot drop the work that produced it.
    benchmark::DoNotOptimize(list.drawCalls());
  }
  // The draw calls of the last frame built, not an average over the iterations.
  state.counters["drawCalls"] = list.drawCalls();
  state.counters["particles"] = LiveParticles(s);
  engine::DeviceInfo::ResetForTests();
}
BENCHMARK(BM_Scene3dUpdateAndSubmit)->Unit(benchmark::kMicrosecond);

// On failure the run is already marked as skipped, and the caller must return before it builds a
// scene or enters the timing loop.
bool OpenWindow(engine::DesktopWindow& window, benchmark::State& state) {
  engine::PrepareOffscreenGl("skv_bench_cache");
  engine::DesktopWindow::Options o;
  o.width = 1280;
  o.height = 720;
  o.hidden = true;
  // With vsync on, a swap could wait for the display's refresh and the wait would be timed as
  // work.
  o.vsync = false;
  std::string error;
  if (window.Open(o, &error)) return true;
  state.SkipWithError(("no GL context: " + error).c_str());
  return false;
}

// Draws by hand: world.Frame only updates, then Render runs the registered pass, so both fall into
// the timed part of the iteration.
void BM_Scene3dUpdateAndGlSubmit(benchmark::State& state) {
  engine::World world;
  engine::DesktopWindow window;  // not attached: the world does not draw by itself
  if (!OpenWindow(window, state)) return;
  auto pass = std::make_shared<engine::Scene3dRenderPass>(world);
  window.renderer().AddPass(pass);
  Scene s = BuildScene();
  for (int i = 0; i < 120; ++i) world.Frame(1.0f / 60);
  const engine::RenderFrame frame{window.drawableWidth(), window.drawableHeight(), 0};
  long n = 0;
  for (auto _ : state) {
    Drive(s, n++);
    world.Frame(1.0f / 60);
    window.renderer().Render(frame);
    // glFinish blocks until GL has completed the commands issued so far. Without it, unfinished
    // rasterising would pile up and could slow the timed part of later iterations.
    state.PauseTiming();
    glFinish();
    state.ResumeTiming();
  }
  state.counters["drawCalls"] = pass->lastDrawCalls();
  state.counters["particles"] = LiveParticles(s);
  // The count is read from the pass first; then the pass, which was built on this world, leaves
  // the renderer while both still exist.
  window.renderer().RemovePass(pass.get());
  engine::DeviceInfo::ResetForTests();
}
BENCHMARK(BM_Scene3dUpdateAndGlSubmit)->Unit(benchmark::kMicrosecond);

void BM_Scene3dFrameDrawn(benchmark::State& state) {
  engine::World world;
  engine::DesktopWindow window;
  if (!OpenWindow(window, state)) return;
  // Attaching makes world.Frame draw as well, so the loop needs no Render call of its own.
  window.Attach(world);
  auto pass = std::make_shared<engine::Scene3dRenderPass>(world);
  window.renderer().AddPass(pass);
  Scene s = BuildScene();
  for (int i = 0; i < 120; ++i) world.Frame(1.0f / 60);
  long frame = 0;
  for (auto _ : state) {
    Drive(s, frame++);
    world.Frame(1.0f / 60);  // updates, then draws in the render phase
  }
  state.counters["drawCalls"] = pass->lastDrawCalls();
  state.counters["particles"] = LiveParticles(s);
  window.renderer().RemovePass(pass.get());
  // Undoes Attach while both objects are alive; the window is declared after the world and so is
  // destroyed before it.
  window.Detach();
  engine::DeviceInfo::ResetForTests();
}
BENCHMARK(BM_Scene3dFrameDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
