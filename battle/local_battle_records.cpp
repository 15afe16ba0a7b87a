/*
 * Builds the JSON of local battle records from the inside out: each ToJson makes its own object
 * and calls ToJson on the records it holds, and ToText serializes the finished tree. Member order
 * is set by the order in which the members are listed or added here.
 */
#include "battle/local_battle_records.h"

#include "game/model/json_helper.h"

namespace Skarnvald::LocalBattle {
namespace {

// Shared by bench, board and shop; no units gives an empty array, not a missing member.
JsonValue Units(const std::vector<LocalUnit>& units) {
  JsonValue::Array out;
  out.reserve(units.size());
  for (const auto& unit : units) out.push_back(unit.ToJson());
  return out;
}

}  // namespace

JsonValue LocalCaptain::ToJson() const { return JsonObject{{"type", type}}; }

JsonValue LocalPlayer::ToJson() const {
  return JsonObject{
      {"id", id}, {"name", name}, {"health", health}, {"maxBoardUnits", maxBoardUnits}, {"captain", captain.ToJson()}};
}

JsonValue LocalPlayerData::ToJson() const {
  JsonValue::Array list;
  for (const auto& player : players) list.push_back(player.ToJson());
  return JsonObject{{"action", action}, {"players", std::move(list)}};
}

std::string LocalPlayerData::ToText() const { return JsonHelper::Serialize(ToJson()); }

JsonValue LocalUnit::ToJson() const {
  JsonObject out{{"id", id}, {"x", x}, {"y", y}, {"type", type}, {"level", level}};
  // Added in steps because an initializer list can't skip a member. The two flags follow by Set so
  // that pid, when present, stays between level and isUpgrade.
  if (pid) out.Set("pid", *pid);
  out.Set("isUpgrade", isUpgrade);
  out.Set("willUpgrade", willUpgrade);
  return out;
}

std::string LocalUnit::ToText() const { return JsonHelper::Serialize(ToJson()); }

JsonValue LocalBenchData::ToJson() const { return JsonObject{{"units", Units(units)}}; }

JsonValue LocalBoardData::ToJson() const { return JsonObject{{"units", Units(units)}}; }

JsonValue LocalShopData::ToJson() const { return JsonObject{{"units", Units(units)}, {"rerollCost", rerollCost}}; }

JsonValue LocalUpdateData::ToJson() const {
  return JsonObject{
      {"action", action}, {"bench", bench.ToJson()}, {"board", board.ToJson()}, {"shopData", shopData.ToJson()}};
}

std::string LocalUpdateData::ToText() const { return JsonHelper::Serialize(ToJson()); }

}  // namespace Skarnvald::LocalBattle
