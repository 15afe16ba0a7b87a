#pragma once
// One catch-up intermission message: who picks in which order, whose turn it is, the
// bonus options on offer and the option picked last. Made per message, never merged.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/json.h"

namespace Skarnvald {

class IntermissionData {
 public:
  enum class OptionType { NONE = 0, RANDOM = 1, GOLD = 2, HEALTH = 3, ARMY_SIZE_UPGRADE = 4, UNIT = 5 };

  class Option {
   public:
    std::string ID;  // sent back with "pick-catchup"
    OptionType Type = OptionType::NONE;
    bool WasRandom = false;
    std::string PickedBy;
    int ArmySizeUpgrade = 0;
    std::optional<std::vector<int>> Units;  // unit type values
    int Health = 0;
    int Gold = 0;
  };

  std::optional<std::vector<std::string>> PlayerOrder;
  std::optional<std::vector<Option>> Options;
  std::optional<Option> LatestPickedOption;
  std::string LatestActivePlayerID;

  static IntermissionData IntermissionDataFromToken(const engine::Json& data);
  static Option OptionFromToken(const engine::Json& token);
  // Exact comparison; other texts give NONE.
  static OptionType GetOptionTypeFromString(std::string_view text);
};

}  // namespace Skarnvald
