/*
 * Fills the unit and captain tables from a catalogue's JSON and answers lookups by type. Load
 * empties the tables first, so pointers handed out by earlier lookups do not survive it.
 */
#include "tools/test_server/demo_catalogue.h"

#include <algorithm>

namespace test_server {
namespace {

// Reads at most three levels; a missing or short array leaves the remaining defaults as they were.
void ReadLevels(const engine::Json& array, int (&out)[3]) {
  if (!array.IsArray()) return;
  for (int i = 0; i < 3 && i < static_cast<int>(array.size()); ++i) out[i] = array[i].GetInt(out[i]);
}

}  // namespace

bool DemoCatalogue::Load(const engine::Json& data) {
  units_.clear();
  types_.clear();
  captains_.clear();
  for (const auto& u : data["units"].Elements()) {
    if (!u["id"].IsInt()) continue;
    DemoUnitStats s;
    s.type = u["id"].GetInt();
    s.name = u["name"].GetString();
    s.cost = std::max(1, u["cost"].GetInt(1));
    ReadLevels(u["health"], s.health);
    ReadLevels(u["armor"], s.armor);
    ReadLevels(u["attackDamage"], s.damage);
    // The lower bounds on both speeds also matter to the fight code, which divides 1000 ms by
    // them.
    s.attack_speed = std::clamp(u["attackSpeed"].GetFloat(1.0f), 0.2f, 5.0f);
    s.range = std::clamp(u["attackRange"].GetInt(1), 1, 6);
    s.movement_speed = std::clamp(u["movementSpeed"].GetFloat(2.5f), 0.5f, 10.0f);
    s.mana_max = std::max(0, u["manaMax"].GetInt(100));
    s.damage_type = u["damageType"].GetString("normal");
    // The first unit with a given type wins; a repeated one is dropped from both the map and the
    // ordered list.
    if (units_.emplace(s.type, s).second) types_.push_back(s.type);
  }
  for (const auto& c : data["captains"].Elements()) {
    DemoCaptain captain;
    captain.type = c["type"].GetString();
    if (captain.type.empty()) continue;
    captain.name = c["name"].GetString(captain.type);
    captain.health = c["health"].GetInt(100);
    captain.starting_unit = c["commander_id"].GetInt(0);
    captains_.push_back(std::move(captain));
  }
  // Captains do not count here: a catalogue with captains but no units still fails.
  return !units_.empty();
}

const DemoUnitStats* DemoCatalogue::Find(int type) const {
  auto it = units_.find(type);
  return it == units_.end() ? nullptr : &it->second;
}

const DemoCaptain* DemoCatalogue::FindCaptain(const std::string& type) const {
  for (const auto& c : captains_)
    if (c.type == type) return &c;
  return nullptr;
}

}  // namespace test_server
