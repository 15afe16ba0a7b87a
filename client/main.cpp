// The Skarnvald client.
#include <cstdio>

#include "engine/log.h"
#include "online/config.h"

int main() {
  engine::Log::SetMainThread();
  engine::Log::Info(std::string("Skarnvald client ") + Skarnvald::Config::GetAppVersionString() + " starting");
  engine::Log::Info("Skarnvald client exiting");
  return 0;
}
