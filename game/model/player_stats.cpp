/*
 * Builds one participant's record from a players element. Each key is read on its own and copied
 * only when it is not null, so the order of the reads does not matter and the defaults from the
 * class stand otherwise. Simple values are copied directly, while units and post-round data go to
 * their own readers and the captain is looked up in the current catalogue.
 */
#include "game/model/player_stats.h"

#include "game/model/unit_catalogue.h"

namespace Skarnvald {

namespace {

// Null has several causes here: a text that maps to NONE, no current catalogue, or a null from the
// clone call. Callers must test the pointer before use.
std::shared_ptr<Captain> CatalogueCaptain(const std::string& typeText) {
  Captain::CaptainType type = Captain::GetTypeFromStringID(typeText);
  if (type == Captain::CaptainType::NONE) return nullptr;
  const UnitCatalogue* army = UnitCatalogue::Current();
  return army ? army->CloneCaptainData(type) : nullptr;
}

}  // namespace

PlayerStats PlayerStats::PlayerStatsFromToken(const engine::Json& token) {
  PlayerStats s;
  if (auto v = token["id"]; v.NotNull()) s.ID = v.GetString();
  if (auto v = token["name"]; v.NotNull()) s.Name = v.GetString();
  if (auto v = token["round"]; v.NotNull()) s.Round = v.GetInt();
  if (auto captain = token["captain"]; captain.NotNull()) {
    // Only the type is read from the captain block; the remaining captain data comes from the
    // catalogue.
    if (auto v = captain["type"]; v.NotNull()) s.Captain = CatalogueCaptain(v.GetString());
  }
  if (auto v = token["health"]; v.NotNull()) s.Health = v.GetInt();
  if (auto v = token["gold"]; v.NotNull()) s.Gold = v.GetInt();
  if (auto v = token["shopLocked"]; v.NotNull()) s.ShopLocked = v.GetBool();
  if (auto v = token["maxBoardUnits"]; v.NotNull()) s.MaxBoardUnits = v.GetInt();
  if (auto v = token["boardUnitSlotCost"]; v.NotNull()) s.BoardUnitSlotCost = v.GetInt();
  if (auto v = token["unitScore"]; v.NotNull()) s.UnitScore = v.GetInt();
  if (auto v = token["roundsWon"]; v.NotNull()) s.RoundsWon = v.GetInt();
  if (auto v = token["roundsLost"]; v.NotNull()) s.RoundsLost = v.GetInt();
  if (auto v = token["roundsPlayed"]; v.NotNull()) s.RoundsPlayed = v.GetInt();
  if (auto v = token["finalRound"]; v.NotNull()) s.FinalRound = v.GetInt();
  if (auto v = token["place"]; v.NotNull()) s.Place = v.GetInt();
  if (auto v = token["netWorth"]; v.NotNull()) s.NetWorth = v.GetInt();
  if (auto v = token["units"]; v.NotNull()) s.PostMatchUnits = Unit::BattleUnitsFromToken(v);
  if (auto v = token["isBot"]; v.NotNull()) s.IsBot = v.GetBool();
  if (auto v = token["isClone"]; v.NotNull()) s.IsClone = v.GetBool();
  if (auto v = token["nextOpponent"]; v.NotNull()) s.NextOpponentID = v.GetString();
  if (auto v = token["postRoundData"]; v.NotNull()) {
    // The namespace is spelled out because inside the class the plain name finds the member
    // PostRoundData, not the type.
    s.PostRoundData = Skarnvald::PostRoundData::PostRoundDataFromToken(v);
  }
  return s;
}

}  // namespace Skarnvald
