#pragma once
// deltaDNA events, forwarded by the game server: "public/send-delta-event" as a silent
// JSON request without callbacks.
#include <cstdint>
#include <string>

#include "game/model/json_value.h"

namespace Skarnvald {

class DeltaDNAEventHelper {
 public:
  static constexpr const char* API_SEND_DELTA_EVENT = "public/send-delta-event";

  static void SendTutorialEvent(const std::string& token, const std::string& userid, std::int32_t part,
                                std::int32_t step, std::int32_t substep, std::int32_t version);
  static void SendTutorialEvent(const std::string& token, const std::string& userid, std::int32_t part,
                                std::int32_t step, std::int32_t substep, const std::string& extra,
                                std::int32_t version);
  static void SendEventPublic(const std::string& eventname, const std::string& userid, const JsonObject& params);
  // The object SendEventPublic sends (before the client's common fields).
  static JsonObject EventObject(const std::string& eventname, const std::string& userid, const JsonObject& params);
};

}  // namespace Skarnvald
