/*
 * Builds match participants from the server's JSON and answers which of a player's units stand on
 * the board. The reader fills stats, rank and featured achievements; Units isn't read here, so the
 * board queries give 0 or an empty list until it has been set.
 */
#include "game/model/battle_player.h"

#include "game/model/json_token.h"

namespace Skarnvald {

namespace {
// The order gives the index: "slot1" fills FeaturedAchievements[0].
constexpr const char* kSlotKeys[BattlePlayer::FEATURED_SLOTS] = {"slot1", "slot2", "slot3"};

// Both board queries go through this test, so the count and the list agree, and null entries are
// passed over.
bool OnBoard(const std::shared_ptr<Unit>& unit) { return unit && unit->CurrentPlayState == Unit::Location::BOARD; }
}  // namespace

int BattlePlayer::UnitsOnBoardAmount() const {
  if (!Units) return 0;
  int count = 0;
  for (const auto& unit : *Units) count += OnBoard(unit) ? 1 : 0;
  return count;
}

UnitList BattlePlayer::GetAllUnitsOnBoard() const {
  UnitList list;
  if (!Units) return list;
  for (const auto& unit : *Units) {
    if (OnBoard(unit)) list.push_back(unit);
  }
  return list;
}

BattlePlayerList BattlePlayer::BattlePlayersFromToken(const engine::Json& token) {
  BattlePlayerList list;
  for (const auto& element : token.Elements()) {
    if (element.IsObject() && JsonToken::HasValues(element)) list.push_back(BattlePlayerFromToken(element));
  }
  return list;
}

std::shared_ptr<BattlePlayer> BattlePlayer::BattlePlayerFromToken(const engine::Json& token) {
  auto player = std::make_shared<BattlePlayer>();
  player->Stats = PlayerStats::PlayerStatsFromToken(token);
  // HasRank tells a rank the server sent from the default one that stays when the token has no
  // rank object.
  if (auto v = token["rank"]; v.IsObject()) {
    player->Rank = Skarnvald::Rank::RankFromToken(v);
    player->HasRank = true;
  }
  if (auto achievements = token["achievements"]; achievements.NotNull()) {
    if (auto v = achievements["achievement_score"]; v.NotNull()) player->achievementRank = v.GetInt();
    if (auto featured = achievements["featured"]; featured.IsObject()) {
      for (int i = 0; i < FEATURED_SLOTS; ++i) {
        // A slot that is not an object holds no achievement.
        if (auto slot = featured[kSlotKeys[i]]; slot.IsObject()) {
          player->FeaturedAchievements[static_cast<std::size_t>(i)] = Achievement::AchievementFromToken(slot);
        }
      }
    }
  }
  return player;
}

}  // namespace Skarnvald
