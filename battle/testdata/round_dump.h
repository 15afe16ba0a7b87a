/*
 * Renders a parsed round as plain text and compares it with a stored expectation. A test takes the
 * rounds from ListGoldenRounds, parses each message itself, and passes the unit events as
 * DumpedReport together with the BattleInfo that collected the side results to DumpRound;
 * CheckGolden then compares the text. The comparison is exact, so a change to the format here or
 * in TickEvent::DebugString changes the expected files too.
 */
#pragma once
// Test support: a readable dump of a round's reports (each unit's events, then the
// effect events and spell targets of the match state) and the golden round files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "battle/battle_info.h"
#include "battle/tick_event.h"

namespace Skarnvald {

// The units are a vector of pairs, so they are printed in the order they were added. Their event
// lists must not be null, as DumpRound dereferences them unchecked.
struct DumpedReport {
  std::string id;
  int lastTick = 0;
  std::vector<std::pair<std::string, std::shared_ptr<TickEventList>>> units;
};

inline std::string DumpRound(const std::vector<DumpedReport>& reports, const BattleInfo& info) {
  std::ostringstream out;
  for (const auto& report : reports) {
    out << "report " << report.id << " last tick " << report.lastTick << "\n";
    for (const auto& [id, events] : report.units) {
      out << "  unit " << id << "\n";
      for (const auto& e : *events) out << "    " << e->DebugString() << "\n";
    }
  }
  out << "effects\n";
  // The heading is printed even when the list is null, so null and empty give the same text.
  if (info.EffectTickEvents) {
    for (const auto& e : *info.EffectTickEvents) out << "  " << e->DebugString() << "\n";
  }
  out << "spell targets\n";
  if (info.SpellTargets) {
    // Sorts by spell id, so the text does not depend on the order of the source container. Only
    // pointers are stored, which info keeps valid here.
    std::map<int, const BattleInfo::SpellTargetList*> sorted;
    for (const auto& [id, list] : *info.SpellTargets) sorted[id] = &list;
    for (const auto& [id, list] : sorted) {
      out << "  " << id << ":";
      // Spell 7 aimed at a1 at 300 and a2 at 450 prints as "7: a1@300 a2@450".
      for (const auto& t : *list) out << " " << t->UnitID << "@" << t->SpellHitTickTime;
      out << "\n";
    }
  }
  return out.str();
}

struct GoldenRound {
  std::string name;
  std::string message;
  std::filesystem::path expectedPath;
};

// A file that cannot be opened reads as an empty string. A missing expectation therefore fails the
// comparison, since a dump has at least its headings.
inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::filesystem::path SourceDir() {
  const char* dir = std::getenv("SKV_SOURCE_DIR");
  return dir ? std::filesystem::path(dir) : std::filesystem::current_path();
}

inline std::vector<GoldenRound> ListGoldenRounds() {
  std::vector<GoldenRound> out;
  const auto dir = SourceDir() / "battle" / "testdata" / "rounds";
  // Throws when the directory does not exist. The iteration order is unspecified, which is why the
  // result is sorted by name below.
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".json") continue;
    auto expected = entry.path();
    expected.replace_extension(".expected");
    out.push_back({entry.path().stem().string(), ReadWholeFile(entry.path()), expected});
  }
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  EXPECT_FALSE(out.empty()) << "no golden rounds in " << dir;
  return out;
}

// SKV_UPDATE_GOLDEN=1 rewrites the expectation instead of comparing.
inline void CheckGolden(const GoldenRound& golden, const std::string& dump) {
  // Only the exact value "1" rewrites; with another value the comparison still runs.
  if (const char* update = std::getenv("SKV_UPDATE_GOLDEN"); update && std::string(update) == "1") {
    // Binary, like the read, so line ends are not translated between writing and comparing.
    std::ofstream(golden.expectedPath, std::ios::binary) << dump;
    return;
  }
  EXPECT_EQ(dump, ReadWholeFile(golden.expectedPath)) << "golden " << golden.expectedPath;
}

}  // namespace Skarnvald
