#pragma once
// The records of the messages a local (tutorial or sandbox) battle builds itself: the
// players message and the update message the parser reads like server messages, and
// the units of the fight request. Written as compact JSON with their fields in order.
#include <optional>
#include <string>
#include <vector>

#include "game/model/json_value.h"

namespace Skarnvald::LocalBattle {

struct LocalCaptain {
  std::string type;  // the captain's string id
  JsonValue ToJson() const;
};

struct LocalPlayer {
  std::string id;
  std::string name;
  int health = 0;
  int maxBoardUnits = 0;
  LocalCaptain captain;
  JsonValue ToJson() const;
};

struct LocalPlayerData {
  std::string action = "update-data";
  std::vector<LocalPlayer> players;
  JsonValue ToJson() const;
  std::string ToText() const;
};

struct LocalUnit {
  std::string id;
  int x = 0;
  int y = 0;
  int type = 0;
  int level = 0;
  std::optional<std::string> pid;  // left out when unset
  bool isUpgrade = false;
  bool willUpgrade = false;
  JsonValue ToJson() const;
  std::string ToText() const;
};

struct LocalBenchData {
  std::vector<LocalUnit> units;
  JsonValue ToJson() const;
};

struct LocalBoardData {
  std::vector<LocalUnit> units;
  JsonValue ToJson() const;
};

struct LocalShopData {
  std::vector<LocalUnit> units;
  int rerollCost = 0;
  JsonValue ToJson() const;
};

struct LocalUpdateData {
  std::string action = "update-data";
  LocalBenchData bench;
  LocalBoardData board;
  LocalShopData shopData;
  JsonValue ToJson() const;
  std::string ToText() const;
};

}  // namespace Skarnvald::LocalBattle
