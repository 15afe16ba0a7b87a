#include "game/model/intermission_data.h"

namespace Skarnvald {

IntermissionData IntermissionData::IntermissionDataFromToken(const engine::Json& data) {
  IntermissionData d;
  if (auto v = data["playerOrder"]; v.NotNull()) {
    d.PlayerOrder.emplace();
    // A null entry names no player; it is left out rather than read as "".
    for (const auto& id : v.Elements()) {
      if (id.NotNull()) d.PlayerOrder->push_back(id.GetString());
    }
  }
  if (auto v = data["activePlayer"]; v.NotNull()) d.LatestActivePlayerID = v.GetString();
  if (auto v = data["options"]; v.NotNull()) {
    d.Options.emplace();
    for (const auto& option : v.Elements()) {
      // A null or plain element carries no option; dropping it keeps the cards in
      // step with what the server can be asked for.
      if (option.IsObject()) d.Options->push_back(OptionFromToken(option));
    }
  }
  if (auto v = data["option"]; v.NotNull()) d.LatestPickedOption = OptionFromToken(v);
  return d;
}

IntermissionData::Option IntermissionData::OptionFromToken(const engine::Json& token) {
  Option o;
  if (auto v = token["id"]; v.NotNull()) o.ID = v.GetString();
  if (auto v = token["type"]; v.NotNull()) o.Type = GetOptionTypeFromString(v.GetStringView());
  if (auto v = token["wasRandom"]; v.NotNull()) o.WasRandom = v.GetBool();
  if (auto v = token["pickedBy"]; v.NotNull()) o.PickedBy = v.GetString();
  if (auto v = token["armySizeUpgrade"]; v.NotNull()) o.ArmySizeUpgrade = v.GetInt();
  if (auto v = token["gold"]; v.NotNull()) o.Gold = v.GetInt();
  if (auto v = token["health"]; v.NotNull()) o.Health = v.GetInt();
  if (auto v = token["units"]; v.NotNull()) {
    o.Units.emplace();
    for (const auto& unit : v.Elements()) {
      if (unit.NotNull()) o.Units->push_back(unit.GetInt());
    }
  }
  return o;
}

IntermissionData::OptionType IntermissionData::GetOptionTypeFromString(std::string_view text) {
  if (text == "random") return OptionType::RANDOM;
  if (text == "gold") return OptionType::GOLD;
  if (text == "health") return OptionType::HEALTH;
  if (text == "armySize") return OptionType::ARMY_SIZE_UPGRADE;
  if (text == "unit") return OptionType::UNIT;
  return OptionType::NONE;
}

}  // namespace Skarnvald
