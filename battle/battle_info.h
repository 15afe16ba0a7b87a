#pragma once
// Everything the client knows about the match it is in: id and realm, the
// participants, the fights of the current round, the board-level effect events, the
// spell records and the units on the boards, on the own bench and in the own shop.
// Main loop only.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "battle/tick_event.h"
#include "engine/core/math.h"
#include "game/model/insertion_ordered_map.h"
#include "game/model/realm.h"
#include "game/model/spell_effect_info.h"

namespace Skarnvald {

class BattlePlayer;
class BattleReport;
class GeneralEffectController;
class IBoardUnit;
class Unit;

class BattleInfo {
 public:
  using UnitList = std::vector<std::shared_ptr<Unit>>;
  // Iterates in the order the participants were first seen.
  using PlayerMap = InsertionOrderedMap<std::string, std::shared_ptr<BattlePlayer>>;
  using SpellTargetList = std::vector<std::shared_ptr<SpellEffectInfo::Target>>;

  std::string GameID;
  // End of the longest fight of the round.
  float LastGameTickTimeInSeconds = 0;
  // The fights of the round in the order their reading finished; absent until the
  // first ResetForNewRound.
  std::optional<std::vector<std::shared_ptr<BattleReport>>> BattleReports;
  std::shared_ptr<BattleReport> ShortestBattleReport;
  std::optional<Skarnvald::Realm> Realm;
  UnitList UnitsOnBoard;
  UnitList UnitsInShop;
  UnitList UnitsOnBench;
  std::optional<TickEventList> EffectTickEvents;
  // Keyed by Stats.ID, first seen first; a stored participant stays the same object
  // for the match.
  std::optional<PlayerMap> Players;
  std::optional<std::unordered_map<int, std::shared_ptr<SpellEffectInfo>>> SpellEffectInfoDic;
  std::optional<std::unordered_map<int, SpellTargetList>> SpellTargets;
  // Filled by the battlefield, which owns the plays: an entry whose play ended reads empty.
  std::optional<std::unordered_map<std::string, std::vector<std::weak_ptr<GeneralEffectController>>>>
      CurrentEffectControllers;

  // The own player's id, computed on every read: the local player one in tutorial and
  // sandbox battles, the signed-in user otherwise.
  std::string PlayerSelfID() const;

  // New empty reports, board units, spells, spell targets, effect events and effect
  // controllers; the shortest report goes with the old reports. The rest stays.
  void ResetForNewRound();
  // Takes what reading a round into `read` (a state of its own, reset for the round)
  // left: the reports, board units, spells, spell targets and effect events. The same
  // state as reading the round here right after ResetForNewRound.
  void TakeRoundFrom(BattleInfo& read);
  void UpdateBattlePlayers(const std::vector<std::shared_ptr<BattlePlayer>>& players);
  // An unknown id stores the object; a known id keeps the stored one and takes only
  // the new Stats.
  void UpdateBattlePlayer(const std::shared_ptr<BattlePlayer>& player);
  // Null (and a logged error) for an empty or unknown id.
  std::shared_ptr<BattlePlayer> GetPlayerFromID(const std::string& id) const;
  std::shared_ptr<BattlePlayer> GetPlayerSelf() const;
  // True once per match, when the own health first is 0 or less. False while the own
  // player is unknown.
  bool CheckIfPlayerSelfHasLost();
  // False while the own player is unknown.
  bool CheckIfPlayerPostRoundDataExists() const;

  // Null without battlefield, for an empty id or an id the battlefield lacks.
  IBoardUnit* GetBoardUnitFromBoardID(const std::string& unitBoardID) const;
  std::shared_ptr<Unit> GetUnitFromBattleID(const std::string& unitBoardID) const;
  // Zero when there is no such board unit.
  engine::Vector3 GetPositionFromUnitBoardID(const std::string& unitBoardID) const;

  UnitList GetAllBenchAndBoardUnits() const;
  UnitList GetUnitsOfPlayerSelf() const;

  // Null before the first ResetForNewRound; otherwise the record of the id, made on
  // first use.
  std::shared_ptr<SpellEffectInfo> GetSpellEffectInfo(int spellID);
  // Null before the first ResetForNewRound. Each call appends the recorded targets.
  std::shared_ptr<SpellEffectInfo> GetSpellEffectInfoWithTargets(IBoardUnit* boardUnitCaster, int spellID);

  void CalculateLastGameTickTimeAndFindLongestReport();
  bool IsPlayerInShortestReport() const;

  // Appends to EffectTickEvents, which it makes when absent.
  void AddEffectTickEvent(std::shared_ptr<TickEvent> evt);
  // Records a unit hit by a spell at a tick, once per (unit, tick); makes
  // SpellTargets when absent. Linear in the number of targets a round records.
  void AddSpellTarget(int spellID, std::string_view unitID, int tickTime);

 private:
  // Per spell id, the (tick, unit) pairs already in its target list and how long the
  // list was when they were taken (a list changed elsewhere is indexed again).
  struct SpellTargetIndex {
    std::size_t size = 0;
    std::unordered_set<std::string> keys;
  };

  bool onPlayerSelfLostFired = false;
  std::unordered_map<int, SpellTargetIndex> spellTargetIndex_;
};

}  // namespace Skarnvald
