#pragma once
// A small deterministic fight between two boards, written as the battle report the
// client plays back: every unit walks to the nearest enemy, strikes it when it is in
// range (ranged units shoot), gains mana with each attack and casts its ultimate (a
// blow on its target and the enemies next to it) once the mana is full.
#include <string>
#include <vector>

#include "tools/test_server/demo_catalogue.h"

namespace test_server {

struct DemoFighter {
  std::string id;
  std::string pid;
  int type = 0;
  int level = 1;
  int x = 0;  // the owner's own board frame: rows 0-2 are its side
  int y = 0;
};

struct DemoFightResult {
  std::string report;       // the report object as JSON text
  int winner = -1;          // 0: the first team, 1: the second, -1: nobody (a draw or no units)
  int survivor_levels = 0;  // the winners' standing units, counted by level
  int duration_ms = 0;
  std::vector<std::string> unknown;  // ids of units whose type the catalogue lacks (left out)
};

// The second team is mirrored onto the far half of the board (x, y) -> (5 - x, 5 - y), as
// the client expects the second player of a report to stand.
DemoFightResult RunDemoFight(const DemoCatalogue& catalogue, const std::string& fight_id,
                             const std::string& first_player, const std::vector<DemoFighter>& first,
                             const std::string& second_player, const std::vector<DemoFighter>& second);

}  // namespace test_server
