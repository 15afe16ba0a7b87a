// libFuzzer target: arbitrary bytes as battle-socket messages, one per line.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/json.h"
#include "fuzz/battle_parser_fuzz_entry.h"
#include "online/army_manager.h"

namespace {

// Shop, bench and board units are read from catalogue records: without a catalogue
// every one of them is dropped and their merging is never exercised. The catalogue is a
// link of its world, which lives as long as the process too.
Skarnvald::ArmyManager& Catalogue() {
  static engine::World* world = new engine::World();
  static Skarnvald::ArmyManager* army = (static_cast<void>(world), new Skarnvald::ArmyManager());
  return *army;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Exception);
  const char* root = std::getenv("SKV_SOURCE_DIR");
  const std::string path = std::string(root && *root ? root : SKV_FUZZ_SOURCE_DIR) + "/battle/testdata/get_units.json";
  if (!Catalogue().ReadCatalogue(engine::Json::Parse(ReadFile(path)))) {
    std::fprintf(stderr, "no unit catalogue at %s (set SKV_SOURCE_DIR to the source tree)\n", path.c_str());
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string problem =
      Skarnvald::fuzzing::RunBattleParserInput(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!problem.empty()) {
    std::fprintf(stderr, "inconsistent match state: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
