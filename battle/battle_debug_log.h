#pragma once
// Testing-mode record of one server message: the match, when it came, its kind and the
// message written back as JSON text.
#include <chrono>
#include <string>

#include "battle/battle_parser.h"
#include "engine/data/json.h"

namespace Skarnvald {

class BattleDebugLog {
 public:
  BattleDebugLog() = default;
  BattleDebugLog(std::string gameID, BattleParser::MessageActionType type, const engine::Json& token);

  std::string gameID;
  std::chrono::system_clock::time_point timeStamp;
  // "HH:MM:SS" of the local time of creation.
  std::string timeStampString;
  BattleParser::MessageActionType type = BattleParser::MessageActionType::NONE;
  std::string data;
};

}  // namespace Skarnvald
