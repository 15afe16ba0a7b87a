/*
 * Builds a record of one message from a single clock reading, so timeStamp and its zero-padded
 * text, such as 09:05:03, name the same moment.
 */
#include "battle/battle_debug_log.h"

#include <ctime>
#include <utility>

#include <fmt/format.h>

namespace Skarnvald {

BattleDebugLog::BattleDebugLog(std::string gameID_, BattleParser::MessageActionType type_, const engine::Json& token)
    : gameID(std::move(gameID_)), timeStamp(std::chrono::system_clock::now()), type(type_), data(token.ToString()) {
  std::time_t now = std::chrono::system_clock::to_time_t(timeStamp);
  std::tm local{};
  // localtime_r fills the caller's struct, where localtime would use a shared one.
  localtime_r(&now, &local);
  timeStampString = fmt::format("{:02}:{:02}:{:02}", local.tm_hour, local.tm_min, local.tm_sec);
}

}  // namespace Skarnvald
