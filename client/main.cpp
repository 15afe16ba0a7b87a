// The Skarnvald client. Without a desktop backend it runs the world headless for a few
// frames and exits.
#include <string>

#include "engine/log.h"
#include "engine/world.h"
#include "online/config.h"

int main() {
  engine::Log::SetMainThread();
  engine::Log::Info(std::string("Skarnvald client ") + Skarnvald::Config::GetAppVersionString() + " starting");
  {
    engine::World world;
    constexpr float kFrameTime = 1.0f / 60.0f;
    constexpr int kFrames = 3;
    for (int i = 0; i < kFrames; ++i) world.Frame(kFrameTime);
    engine::Log::Info("World ran " + std::to_string(world.frameCount()) + " frames headless");
  }
  engine::Log::Info("Skarnvald client exiting");
  return 0;
}
