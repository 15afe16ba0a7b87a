// libFuzzer target: arbitrary bytes as battle-socket messages, one per line.
#include <cstdio>
#include <cstdlib>

#include "engine/core/log.h"
#include "fuzz/battle_parser_fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    engine::Log::SetConsoleLevel(engine::LogLevel::Exception);
    return true;
  }();
  (void)quiet;
  const std::string problem =
      Skarnvald::fuzzing::RunBattleParserInput(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!problem.empty()) {
    std::fprintf(stderr, "inconsistent match state: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
