// The Skarnvald client. With a display (and without --headless) it opens the desktop
// window and runs until the window is closed through the quit path; otherwise it runs
// the real start-up headless at a fixed 60 Hz: the managers from content, the loading
// page, the remote content, the catalogues, the sound banks and the connect flow, until
// the connect flow has ended. Sound goes to the sound card through SDL2_mixer
// (SDL_AUDIODRIVER=dummy: mixed, not heard); without an audio device the run goes on
// silent, with a warning.
//
// Exit codes: 0 when the first page after the connect is shown, and also when the connect
// flow failed and the connecting page showed the failure for a few seconds (no server
// reachable is a normal state of a client, and the failure is on the log); 1 when the
// start-up itself failed (content missing or broken); 2 for a bad command line; 3 when the
// connect flow did not end within the safety limit. A --frames / --seconds limit ends the
// run wherever it is, with 0 unless the start-up failed before.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/pages/back_logic.h"
#include "app/startup/game_manager.h"
#include "engine/desktop/desktop_window.h"
#include "engine/desktop/gl_renderer.h"
#include "engine/scene3d_gl/scene3d_render_pass.h"
#include "engine/core/log.h"
#include "engine/audio_sdl/sdl_audio_device.h"
#include "engine/core/world.h"
#include "client/client_startup.h"
#include "engine/media/audio_output.h"
#include "online/base/config.h"

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
// How long the connect failure stays on screen before a headless run ends.
constexpr double kFailureShownSeconds = 3.0;
// Frames run after the first page is shown, so its show sequence settles.
constexpr int kFramesAfterSignIn = 10;
// A headless run never waits longer than this for the connect flow.
constexpr double kSafetySeconds = 120.0;

void Usage(std::FILE* out) {
  std::fprintf(out,
               "usage: skarnvald [--api-url URL] [--frames N] [--seconds S] [--headless]\n"
               "                 [--screenshot FILE.png] [--size WxH] [--help]\n"
               "  --api-url URL      REST base address (ends in /api); else SKV_API_URL or content/settings.json\n"
               "  --frames N         stop after N frames (60 per second)\n"
               "  --seconds S        stop after S seconds\n"
               "  --headless         no window even when a display exists\n"
               "  --screenshot FILE  write the window's pixels as PNG after the last frame (with --frames)\n"
               "  --size WxH         the window's size in pixels (default 1280x720)\n"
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
  std::string screenshot;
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
    } else if (arg == "--headless") {
      headless = true;
    } else if (arg == "--screenshot" && hasValue) {
      screenshot = argv[++i];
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
  Skarnvald::Config::ReloadSettings();

  engine::Log::SetMainThread();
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
  int exitCode = 3;
  {
    engine::World world;
    std::string error;
    // The window when a display exists; headless otherwise, as before.
    std::unique_ptr<engine::DesktopWindow> window;
    if (!headless && engine::DesktopWindow::DisplayAvailable()) {
      window = std::make_unique<engine::DesktopWindow>();
      engine::DesktopWindow::Options options;
      options.width = windowWidth;
      options.height = windowHeight;
      options.spriteRoot = contentRoot / "sprites";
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
    error.clear();
    if (auto device = engine::SdlAudioDevice::Open(error))
      engine::AudioOutput::Of(world).SetDevice(std::move(device));
    else
      engine::Log::Warning("No sound: " + error);
    error.clear();
    if (!Skarnvald::ClientStartup::Begin(world, contentRoot, &error)) {
      engine::Log::Error("Start-up failed: " + error);
      return 1;
    }
    using Clock = std::chrono::steady_clock;
    const auto frameDuration = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameTime));
    auto nextFrame = Clock::now();
    long frame = 0;
    double elapsed = 0;
    double failureShownAt = -1;  // elapsed time when the failure appeared
    int framesSinceSignIn = -1;
    Phase last = Phase::STARTING;
    while (true) {
      if ((frameLimit && frame >= *frameLimit) || (secondsLimit && elapsed >= *secondsLimit)) {
        exitCode = 0;
        break;
      }
      if (window && frameLimit && !screenshot.empty() && frame + 1 == *frameLimit) window->RequestScreenshot(screenshot);
      if (!window && !frameLimit && !secondsLimit && elapsed >= kSafetySeconds) {
        engine::Log::Error("The connect flow did not end within " + std::to_string(int(kSafetySeconds)) + " s");
        break;
      }
      world.Frame(kFrameTime);
      ++frame;
      elapsed += kFrameTime;
      if (world.quitRequested()) {
        engine::Log::Info("Quit requested");
        exitCode = 0;
        break;
      }

      const Phase phase = Skarnvald::ClientStartup::Observe();
      if (phase != last) {
        engine::Log::Info(std::string("Start-up: ") + Skarnvald::ClientStartup::PhaseName(phase));
        last = phase;
      }
      if (phase == Phase::STARTUP_FAILED) {
        exitCode = 1;
        break;
      }
      if (phase == Phase::CONNECT_FAILED) {
        if (failureShownAt < 0) {
          failureShownAt = elapsed;
          engine::Log::Error("Connect failed: " + Skarnvald::ClientStartup::ConnectFailureText());
        }
        if (!window && !frameLimit && !secondsLimit && elapsed - failureShownAt >= kFailureShownSeconds) {
          exitCode = 0;
          break;
        }
      } else {
        failureShownAt = -1;
      }
      if (phase == Phase::SIGNED_IN) {
        if (framesSinceSignIn < 0) framesSinceSignIn = 0;
        if (!window && !frameLimit && !secondsLimit && ++framesSinceSignIn >= kFramesAfterSignIn) {
          exitCode = 0;
          break;
        }
      }

      nextFrame += frameDuration;
      const auto now = Clock::now();
      if (nextFrame > now)
        std::this_thread::sleep_until(nextFrame);
      else
        nextFrame = now;  // behind: do not rush to catch up
    }
    engine::Log::Info("World ran " + std::to_string(world.frameCount()) + (window ? " frames in the window" : " frames headless"));
    if (window) {
      if (!screenshot.empty() && !frameLimit && window->WriteScreenshot(screenshot))
        engine::Log::Info("Screenshot written to " + screenshot);
      window->Detach();
    }
    world.Reset();
    window.reset();
  }
  engine::Log::Info("Skarnvald client exiting");
  return exitCode;
}
