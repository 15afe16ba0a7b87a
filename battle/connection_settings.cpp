/*
 * Builds the two texts needed to reach a match: the socket address with the user's token in it,
 * and the JSON command that creates a lobby. The address is put together only after both
 * server-given parts pass validation; otherwise an empty string is returned and the refusal is
 * logged. One table translates queue types to and from their wire names.
 */
#include "battle/connection_settings.h"

#include "battle/battle_engine.h"
#include "engine/core/log.h"
#include "engine/net/http.h"
#include "game/model/json_helper.h"
#include "game/model/json_value.h"
#include "online/data_manager.h"
#include "online/server_info.h"

namespace Skarnvald {
namespace {

struct WireName {
  ConnectionSettings::Type type;
  const char* name;
};
// Both conversions read this table, so a new queue type needs just one row here. A type without a
// row has no wire name.
constexpr WireName kWireNames[] = {
    {ConnectionSettings::Type::BOTS, "bots"},
    {ConnectionSettings::Type::TUTORIAL, "tutorial"},
    {ConnectionSettings::Type::CASUAL, "casual"},
    {ConnectionSettings::Type::RANKED, "ranked"},
};

}  // namespace

std::optional<std::string_view> ConnectionSettings::GetQueueTypeAsString(Type type) {
  for (const auto& w : kWireNames)
    if (w.type == type) return std::string_view(w.name);
  return std::nullopt;
}

// The comparison is exact, and any unknown text falls back to BOTS, so a caller cannot tell a bad
// name from a real "bots".
ConnectionSettings::Type ConnectionSettings::GetTypeFromString(std::string_view text) {
  for (const auto& w : kWireNames)
    if (text == w.name) return w.type;
  return Type::BOTS;
}

std::string ConnectionSettings::GetURLFromServerInfo(const ServerInfo& serverInfo) {
  // The token goes into this address: never let server text redirect it elsewhere.
  if (!ServerInfo::IsValidDomain(serverInfo.Domain)) {
    engine::Log::Error("ConnectionSettings | refused server domain '" + serverInfo.Domain +
                       "': expected a host with an optional port");
    return {};
  }
  if (!ServerInfo::IsValidPathPattern(serverInfo.Path)) {
    engine::Log::Error("ConnectionSettings | refused server path '" + serverInfo.Path +
                       "': expected a path starting with \"/\" holding one \"{0}\"");
    return {};
  }
  const std::string token = engine::Http::UrlEncode(DataManager::APIToken());
  // The encoded form is registered because it is the one that appears in the address, and it can
  // differ from the raw token. An empty token is not registered.
  if (!token.empty()) engine::Log::AddSecret(token);
  std::string path = serverInfo.Path;
  // Relies on the path check above: without a "{0}", find would return npos and replace would
  // throw. With token abc, "/play/{0}" becomes "/play/abc".
  path.replace(path.find("{0}"), 3, token);
  return "wss://" + serverInfo.Domain + path;
}

std::string ConnectionSettings::GetLobbyCreateSettingsAsJson(const std::string& userId) const {
  JsonObject command{{"cmd", "lobby-create"},
                     {"userId", userId},
                     {"captainId", CaptainID},
                     {"mode", GetQueueTypeAsString(QueueType).value_or(std::string_view())}};
  // Custom gold, timers, health and units are sent only in testing mode; a normal lobby command
  // leaves these keys out.
  if (BattleEngine::IsInTestingMode()) {
    const Timers& t = timerSettings;
    command.Set("gameSettings", JsonObject{{"gold", JsonObject{{"start", goldSettings.start},
                                                               {"refreshShopCost", goldSettings.refreshShopCost}}},
                                           {"timers", JsonObject{{"enter", t.enter},
                                                                 {"start", t.start},
                                                                 {"buy", t.buy},
                                                                 {"endRound", t.endRound},
                                                                 {"catchupStart", t.catchupStart},
                                                                 {"catchupPick", t.catchupPick},
                                                                 {"catchupPostPick", t.catchupPostPick},
                                                                 {"catchupEnd", t.catchupEnd},
                                                                 {"catchupBotPick", t.catchupBotPick}}},
                                           {"playerStartHealth", startHealthOfAllPlayers},
                                           {"catchupIntermissionRound", intermissionRoundInterval}});
    // The pool holds list items without brackets, so "a,b" is sent as the string "[a,b]". An empty
    // pool stays an empty string and does not become "[]".
    command.Set("units", CustomUnitPool.empty() ? std::string() : "[" + CustomUnitPool + "]");
  }
  return JsonHelper::Serialize(command);
}

}  // namespace Skarnvald
