#pragma once
// The unit and captain figures the demo match plays with, read from the same catalogue
// reply the client gets from "public/get-units", so the server and the client agree on
// every price and stat.
#include <map>
#include <string>
#include <vector>

#include "engine/data/json.h"

namespace test_server {

struct DemoUnitStats {
  int type = 0;
  std::string name;
  int cost = 1;
  int health[3] = {500, 900, 1620};
  int armor[3] = {5, 10, 20};
  int damage[3] = {50, 100, 200};
  float attack_speed = 1.0f;  // attacks per second
  int range = 1;
  float movement_speed = 2.5f;  // tiles per second
  int mana_max = 100;
  std::string damage_type = "normal";

  int Health(int level) const { return health[Index(level)]; }
  int Armor(int level) const { return armor[Index(level)]; }
  int Damage(int level) const { return damage[Index(level)]; }
  static int Index(int level) { return level < 1 ? 0 : level > 3 ? 2 : level - 1; }
};

struct DemoCaptain {
  std::string type;
  std::string name;
  int health = 100;
  int starting_unit = 0;
};

class DemoCatalogue {
 public:
  // `data` is the "data" object of a catalogue reply. False when it holds no unit.
  bool Load(const engine::Json& data);

  const DemoUnitStats* Find(int type) const;
  const std::vector<int>& Types() const { return types_; }
  const std::vector<DemoCaptain>& Captains() const { return captains_; }
  const DemoCaptain* FindCaptain(const std::string& type) const;
  bool empty() const { return units_.empty(); }

 private:
  std::map<int, DemoUnitStats> units_;
  std::vector<int> types_;  // in catalogue order
  std::vector<DemoCaptain> captains_;
};

}  // namespace test_server
