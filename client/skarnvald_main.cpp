// The Skarnvald client. With a display (and without --headless) it opens the desktop
// window; otherwise it runs the same start-up headless at 60 Hz: the managers from
// content, the loading page, the remote content, the catalogues, the sound banks and the
// connect flow, then the page it leads to. Either way it runs until Quit is chosen, the
// window is closed, SIGINT or SIGTERM arrives (each asks the world to quit, so the run
// ends cleanly), or a --frames / --seconds limit is reached. Sound goes to the sound card
// through SDL2_mixer (SDL_AUDIODRIVER=dummy: mixed, not heard); without an audio device
// the run goes on silent, with a warning.
//
// A failed connect is a normal state of a client (no server reachable): the connecting
// page shows it and the log has it, and the client keeps running.
//
// Exit codes: 0 when the run ended by a limit, a quit or a signal; 1 when the start-up
// itself failed (content missing or broken); 2 for a bad command line.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/pages/back_logic.h"
#include "app/pages/gui_manager.h"
#include "app/pages/page_config.h"
#include "app/pages/page_manager.h"
#include "app/startup/game_manager.h"
#include "battle/battle_engine.h"
#include "battle/battle_manager.h"
#include "client/client_startup.h"
#include "client/frame_stats.h"
#include "engine/audio_sdl/sdl_audio_device.h"
#include "engine/audio_sdl/sdl_audio_device_opener.h"
#include "engine/content/content_store.h"
#include "engine/core/frame_clock.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/desktop/desktop_window.h"
#include "engine/desktop/gl_renderer.h"
#include "engine/media/audio_output.h"
#include "engine/mediaio/ffmpeg_library.h"
#include "engine/net/http.h"
#include "engine/scene3d_gl/scene3d_render_pass.h"
#include "game/helpers/page_state.h"
#include "game/settings/config.h"

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
// What a frame may spend on content loads once the start-up is through (the 60 Hz frame's
// other work and its drawing need the rest): a burst of instantiations, the match's
// opening or a round's units, is spread over frames instead of stalling one.
constexpr double kContentFrameBudgetMs = 4.0;

// Set by SIGINT / SIGTERM; the main loop turns it into a quit request.
std::atomic<bool> g_stopSignal{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void OnStopSignal(int) { g_stopSignal.store(true); }

void Usage(std::FILE* out) {
  std::fprintf(out,
               "usage: skarnvald [--api-url URL] [--frames N] [--seconds S] [--headless]\n"
               "                 [--screenshot FILE.png] [--size WxH] [--sandbox] [--model-viewer]\n"
               "                 [--testing] [--frame-stats FILE] [--help]\n"
               "  --api-url URL      REST base address (ends in /api); else SKV_API_URL or content/settings.json\n"
               "  --frames N         stop after N frames (60 per second)\n"
               "  --seconds S        stop after S seconds\n"
               "  --headless         no window even when a display exists\n"
               "  --screenshot FILE  write the window's pixels as PNG after the last frame (with --frames)\n"
               "  --size WxH         the window's size in pixels (default 1280x720)\n"
               "  --sandbox          developer sandbox: testing mode, a custom battle fought by the server\n"
               "  --model-viewer     developer model viewer: testing mode, any unit, captain or effect in 3D\n"
               "                     (no connect flow; the catalogue still comes from the API)\n"
               "  --testing          testing mode: no start-up video, the developer test buttons and keys\n"
               "  --frame-stats FILE every frame's duration, its own work and the match state, one line a frame\n"
               "Other settings come from the environment (SKV_EXTRA_CA_FILE, SKV_CONNECTIVITY_CHECK_URL,\n"
               "SKV_CONTENT_ROOT, ...); see README.md, \"Running against the test server\".\n");
}

bool ParsePositive(const char* text, double& out) {
  char* end = nullptr;
  out = std::strtod(text, &end);
  return end && *end == '\0' && out > 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<long> frameLimit;
  std::optional<double> secondsLimit;
  bool headless = false;
  bool sandbox = false;
  bool modelViewer = false;
  bool testing = false;
  std::string screenshot;
  std::string frameStatsPath;
  int windowWidth = 1280, windowHeight = 720;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    double value = 0;
    if (arg == "--help" || arg == "-h") {
      Usage(stdout);
      return 0;
    } else if (arg == "--api-url" && hasValue) {
      ::setenv("SKV_API_URL", argv[++i], 1);
    } else if (arg == "--frames" && hasValue && ParsePositive(argv[i + 1], value)) {
      frameLimit = static_cast<long>(value);
      ++i;
    } else if (arg == "--sandbox") {
      sandbox = true;
    } else if (arg == "--model-viewer") {
      modelViewer = true;
    } else if (arg == "--testing") {
      testing = true;
    } else if (arg == "--headless") {
      headless = true;
    } else if (arg == "--screenshot" && hasValue) {
      screenshot = argv[++i];
    } else if (arg == "--frame-stats" && hasValue) {
      frameStatsPath = argv[++i];
    } else if (arg == "--size" && hasValue && std::sscanf(argv[i + 1], "%dx%d", &windowWidth, &windowHeight) == 2 &&
               windowWidth > 0 && windowHeight > 0) {
      ++i;
    } else if (arg == "--seconds" && hasValue && ParsePositive(argv[i + 1], value)) {
      secondsLimit = value;
      ++i;
    } else {
      std::fprintf(stderr, "skarnvald: bad argument \"%s\"\n", arg.c_str());
      Usage(stderr);
      return 2;
    }
  }
  Skarnvald::FrameStats frameStats;
  if (std::string error; !frameStatsPath.empty() && !frameStats.Open(frameStatsPath, &error)) {
    std::fprintf(stderr, "skarnvald: --frame-stats: cannot write %s\n", error.c_str());
    return 2;
  }
  Skarnvald::Config::ReloadSettings();

  engine::Log::SetMainThread();
  // Read while the window opens, before the first secure request needs it.
  engine::Http::PreloadTrustStore();
  engine::Log::Info(std::string("Skarnvald client ") + Skarnvald::Config::GetAppVersionString() + " starting");

  const std::filesystem::path contentRoot = Skarnvald::ClientStartup::FindContentRoot(argv[0]);
  if (contentRoot.empty()) {
    engine::Log::Error("No content folder with a catalogue.json found (set SKV_CONTENT_ROOT)");
    return 1;
  }
  engine::Log::Info("Content from " + contentRoot.string());
  if (Skarnvald::Config::API_URL().empty())
    engine::Log::Warning("No API address set (--api-url or SKV_API_URL): the connect flow will fail");

  using Phase = Skarnvald::ClientStartup::Phase;
  int exitCode = 0;
  {
    engine::World world;
    std::string error;
    // The window when a display exists; headless otherwise, as before.
    std::unique_ptr<engine::DesktopWindow> window;
    bool vsync = true;  // the window's once the start-up is through
    if (!headless && engine::DesktopWindow::DisplayAvailable()) {
      window = std::make_unique<engine::DesktopWindow>();
      engine::DesktopWindow::Options options;
      options.width = windowWidth;
      options.height = windowHeight;
      options.spriteRoot = contentRoot / "sprites";
      vsync = options.vsync;
      if (window->Open(options, &error)) {
        window->Attach(world);
        // The 3D cameras draw before the UI, so raw images show this frame's captures.
        window->renderer().AddPass(std::make_shared<engine::Scene3dRenderPass>(world));
        // Closing the window asks the app frame to quit, as its settings' Quit does.
        window->onCloseRequested = [] { Skarnvald::BackLogic::QuitApplication(); };
        Skarnvald::GameManager::FollowScreenFormat(true);
      } else {
        engine::Log::Warning("No window (" + error + "); running headless");
        window.reset();
      }
    } else if (!screenshot.empty()) {
      engine::Log::Warning("--screenshot needs the window (a display and no --headless); none is written");
    }
    // The sound card opens on a thread of its own (it can take a tenth of a second, more
    // without a card) once the connecting page is up, or after the start's first second:
    // the sound system's libraries load meanwhile, and their loading holds the dynamic
    // loader's lock that the first drawn frames need. Until then the sources play on the
    // null device.
    engine::SdlAudioDeviceOpener audioOpener;
    auto takeAudioDevice = [&world](std::optional<engine::SdlAudioDeviceOpener::Result> opened) {
      if (!opened) return;
      if (opened->device)
        engine::AudioOutput::Of(world).SetDevice(std::move(opened->device));
      else
        engine::Log::Warning("No sound: " + opened->error);
    };
    error.clear();
    Skarnvald::GameManager* game = Skarnvald::ClientStartup::Begin(world, contentRoot, &error);
    if (!game) {
      engine::Log::Error("Start-up failed: " + error);
      return 1;
    }
    if (sandbox) game->isInTestingMode = game->isCustomBattleMode = true;
    if (modelViewer) game->isInTestingMode = game->isModelViewerMode = true;
    if (testing) game->isInTestingMode = true;
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    using Clock = std::chrono::steady_clock;
    const auto frameDuration = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameTime));
    // Play advances by the real time of each frame; a --frames run steps 1/60 s a frame, so
    // its screenshot shows the same moment however loaded the machine is.
    engine::FrameClock frameClock(frameLimit ? std::optional<double>(kFrameTime) : std::nullopt);
    auto nextFrame = Clock::now();
    auto lastFrame = nextFrame;
    const auto loopStart = nextFrame;
    long frame = 0;
    double elapsed = 0;
    // A frame limit is counted in 60 Hz frames of world time.
    const double frameLimitSeconds =
        frameLimit ? static_cast<double>(*frameLimit) * kFrameTime : std::numeric_limits<double>::infinity();
    bool failureLogged = false;
    Phase last = Phase::STARTING;
    // The battle page's template, read once the player is in the menus: a match's opening
    // then only clones it (reading it is most of that step). Held for the run.
    engine::TemplateHandle battlePageAhead;
    // A frame is recorded once the next one starts: its interval is known then.
    auto statsFrameStart = Clock::now();
    double statsCpuStart = Skarnvald::FrameStats::ThreadCpuMs();
    double statsWorkMs = -1, statsCpuMs = 0;
    std::string_view statsState;
    auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    auto endFrameWork = [&] {
      if (!frameStats.IsOpen()) return;
      statsWorkMs = ms(Clock::now() - statsFrameStart);
      statsCpuMs = Skarnvald::FrameStats::ThreadCpuMs() - statsCpuStart;
      const Skarnvald::BattleEngine* battle = Skarnvald::BattleManager::Engine();
      statsState = battle ? engine::EnumName(battle->CurrentState()) : std::string_view("NONE");
    };
    while (true) {
      if (frameStats.IsOpen()) {
        const auto now = Clock::now();
        if (statsWorkMs >= 0) frameStats.Record(ms(now - statsFrameStart), statsWorkMs, statsState, statsCpuMs);
        statsFrameStart = now;
        statsCpuStart = Skarnvald::FrameStats::ThreadCpuMs();
      }
      if (g_stopSignal.exchange(false)) {
        engine::Log::Info("Stop signal received");
        world.RequestQuit();
      }
      if (world.quitRequested()) {
        engine::Log::Info("Quit requested");
        break;
      }
      constexpr double kLimitSlack = 1e-6;
      if (elapsed + kLimitSlack >= frameLimitSeconds || (secondsLimit && elapsed >= *secondsLimit)) break;
      // Until the connecting page is up, frames follow one another as soon as each is
      // done, each as long as it really took (the window does not wait for the display's
      // refresh meanwhile): every start-up step waits for a frame, and a 60 Hz pace would
      // make those waits most of the start. Then the 60 Hz pace.
      const bool startingUp = last == Phase::STARTING;
      if (window && frame == 0) window->SetVsync(false);
      double dt = frameClock.Tick(Clock::now(), kFrameTime);
      if (startingUp) {
        // The start's first second runs back to back: its steps are local work, or requests
        // whose pump waits on their sockets. A start that takes longer waits on something
        // slow: at most 250 frames a second then, so it does not spin.
        constexpr double kMinStartupFrame = 0.004;
        constexpr auto kBackToBack = std::chrono::seconds(1);
        auto now = Clock::now();
        double since = std::chrono::duration<double>(now - lastFrame).count();
        if (now - loopStart > kBackToBack && since < kMinStartupFrame) {
          std::this_thread::sleep_for(std::chrono::duration<double>(kMinStartupFrame - since));
          now = Clock::now();
          since = std::chrono::duration<double>(now - lastFrame).count();
        }
        dt = frame == 0 ? kFrameTime : std::min<double>(since, kFrameTime);
        frameClock.Tick(now, kFrameTime);
      }
      if (window && frameLimit && !screenshot.empty() && elapsed + dt + kLimitSlack >= frameLimitSeconds)
        window->RequestScreenshot(screenshot);
      lastFrame = Clock::now();
      world.Frame(static_cast<float>(dt));
      ++frame;
      elapsed += dt;
      if (audioOpener.started()) takeAudioDevice(audioOpener.Take());

      const Phase phase = Skarnvald::ClientStartup::Observe();
      if (window && startingUp && phase != Phase::STARTING) window->SetVsync(vsync);
      // The start-up runs frames back to back and wants its loads at once.
      if (startingUp && phase != Phase::STARTING) engine::ContentStore::Of(world).SetFrameBudget(kContentFrameBudgetMs);
      // FFmpeg opens on first use (the start-up video's decoder thread), else once the start
      // is through, for the sounds. Not sooner: its loading holds the dynamic loader's lock,
      // which the start's first drawn frames need for every GL function they resolve.
      if (startingUp && phase != Phase::STARTING) engine::FfmpegLibrary::OpenInBackground();
      if (!audioOpener.started() && (phase != Phase::STARTING || Clock::now() - loopStart > std::chrono::seconds(1)))
        audioOpener.Start();
      if (phase == Phase::SIGNED_IN && !battlePageAhead.IsValid())
        if (Skarnvald::PageManager* pages = Skarnvald::GUIManager::Page(); pages && pages->pageConfig)
          battlePageAhead = engine::ContentStore::Of(world).LoadTemplateAsync(
              pages->pageConfig->GetPageAddress(Skarnvald::PageState::BATTLE_UI));
      if (phase != last) {
        engine::Log::Info(std::string("Start-up: ") + Skarnvald::ClientStartup::PhaseName(phase));
        last = phase;
      }
      if (phase == Phase::STARTUP_FAILED) {
        exitCode = 1;
        break;
      }
      // The connecting page shows the failure and waits for the player; once is enough on the log.
      if (phase == Phase::CONNECT_FAILED && !failureLogged)
        engine::Log::Error("Connect failed: " + Skarnvald::ClientStartup::ConnectFailureText());
      failureLogged = phase == Phase::CONNECT_FAILED;

      endFrameWork();
      if (startingUp) {
        nextFrame = Clock::now();
        continue;
      }
      nextFrame += frameDuration;
      const auto now = Clock::now();
      if (nextFrame > now)
        std::this_thread::sleep_until(nextFrame);
      else
        nextFrame = now;  // behind: do not rush to catch up
    }
    engine::Log::Info("World ran " + std::to_string(world.frameCount()) +
                      (window ? " frames in the window" : " frames headless"));
    for (const auto& [state, summary] : frameStats.Close()) {
      char line[300];
      const auto& in = summary.interval;
      std::snprintf(line, sizeof line,
                    "Frame stats %s: %zu frames, median %.2f ms, 99th percentile %.2f ms, longest %.2f ms; "
                    "work 99th percentile %.2f ms, longest %.2f ms; CPU 99th percentile %.2f ms, longest %.2f ms",
                    state.c_str(), in.frames, in.median, in.p99, in.longest, summary.work.p99, summary.work.longest,
                    summary.cpu.p99, summary.cpu.longest);
      engine::Log::Info(line);
    }
    if (window) {
      if (!screenshot.empty() && !frameLimit && window->WriteScreenshot(screenshot))
        engine::Log::Info("Screenshot written to " + screenshot);
      window->Detach();
    }
    battlePageAhead.Release();
    audioOpener.Wait();  // a device still opening is closed before the world goes
    world.Reset();
    window.reset();
  }
  engine::Log::Info("Skarnvald client exiting");
  return exitCode;
}
