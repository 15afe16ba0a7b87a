/*
 * Holds the state of one match and answers questions about it. A round starts with
 * ResetForNewRound, or is read into a second BattleInfo and moved over by TakeRoundFrom; the
 * report, spell and effect containers are optionals and may be absent before that. Participants
 * outlive rounds and are found by id, the own id being asked for afresh on each lookup. Board
 * units are resolved through the battlefield that BattleLinks provides. Answers about the shortest
 * report rest on CalculateLastGameTickTimeAndFindLongestReport having run on the current reports.
 */
#include "battle/battle_info.h"

#include <cstring>
#include <utility>

#include "battle/battle_links.h"
#include "battle/i_battlefield_controller.h"
#include "battle/i_board_unit.h"
#include "game/helpers/util.h"
#include "game/model/battle_player.h"
#include "game/model/battle_report.h"
#include "game/model/unit.h"
#include "online/data_manager.h"

namespace Skarnvald {

std::string BattleInfo::PlayerSelfID() const {
  if (BattleLinks::GetIsLocalBattle()) return BattleLinks::GetLocalPlayerOneID();
  return DataManager::UserID();
}

void BattleInfo::ResetForNewRound() {
  BattleReports.emplace();
  // The shortest fight is one of the round's reports; a stale one would outlive them.
  ShortestBattleReport = nullptr;
  UnitsOnBoard = UnitList();
  SpellEffectInfoDic.emplace();
  SpellTargets.emplace();
  // The index has to go with the lists it describes. If an old index covered 16 targets and a new
  // list grew to 16, the sizes would match, the old keys would stay, and a pair seen last round
  // would be refused as a duplicate.
  spellTargetIndex_.clear();
  EffectTickEvents.emplace();
  CurrentEffectControllers.emplace();
}

// The index moves together with SpellTargets because its sizes and keys describe those lists.
// CurrentEffectControllers, ShortestBattleReport and LastGameTickTimeInSeconds are not taken and
// keep this object's values, so the last two have to be calculated again from the taken reports.
void BattleInfo::TakeRoundFrom(BattleInfo& read) {
  BattleReports = std::move(read.BattleReports);
  UnitsOnBoard = std::move(read.UnitsOnBoard);
  SpellEffectInfoDic = std::move(read.SpellEffectInfoDic);
  SpellTargets = std::move(read.SpellTargets);
  spellTargetIndex_ = std::move(read.spellTargetIndex_);
  EffectTickEvents = std::move(read.EffectTickEvents);
}

void BattleInfo::UpdateBattlePlayers(const std::vector<std::shared_ptr<BattlePlayer>>& players) {
  for (const auto& player : players) UpdateBattlePlayer(player);
}

void BattleInfo::UpdateBattlePlayer(const std::shared_ptr<BattlePlayer>& player) {
  if (!player) return;
  if (!Players) Players.emplace();
  auto it = Players->find(player->Stats.ID);
  if (it == Players->end()) {
    Players->emplace(player->Stats.ID, player);
  } else if (it->second != player) {
    // Writing into the stored object lets holders of that pointer see the new values. The map key
    // stays right because both objects have the same Stats.ID. PostRoundData is part of Stats, so
    // an update without it clears it.
    it->second->Stats = player->Stats;
  }
}

std::shared_ptr<BattlePlayer> BattleInfo::GetPlayerFromID(const std::string& id) const {
  if (!id.empty() && Players) {
    auto it = Players->find(id);
    if (it != Players->end()) return it->second;
  }
  Util::LogError("Player ID: " + id + " not found");
  return nullptr;
}

std::shared_ptr<BattlePlayer> BattleInfo::GetPlayerSelf() const { return GetPlayerFromID(PlayerSelfID()); }

// The flag is set just when a loss is reported, so calls made while the player is unknown or alive
// do not use up the one true answer. ResetForNewRound leaves the flag alone.
bool BattleInfo::CheckIfPlayerSelfHasLost() {
  if (onPlayerSelfLostFired) return false;
  auto self = GetPlayerSelf();
  if (!self || self->Stats.Health > 0) return false;
  onPlayerSelfLostFired = true;
  return true;
}

bool BattleInfo::CheckIfPlayerPostRoundDataExists() const {
  auto self = GetPlayerSelf();
  return self && self->Stats.PostRoundData.has_value();
}

IBoardUnit* BattleInfo::GetBoardUnitFromBoardID(const std::string& unitBoardID) const {
  if (unitBoardID.empty()) return nullptr;
  IBattlefieldController* battlefield = BattleLinks::GetBattlefieldController();
  if (!battlefield) return nullptr;
  const auto& units = battlefield->AllBoardUnits();
  auto it = units.find(unitBoardID);
  return it == units.end() ? nullptr : it->second;
}

std::shared_ptr<Unit> BattleInfo::GetUnitFromBattleID(const std::string& unitBoardID) const {
  IBoardUnit* boardUnit = GetBoardUnitFromBoardID(unitBoardID);
  return boardUnit ? boardUnit->UnitData() : nullptr;
}

engine::Vector3 BattleInfo::GetPositionFromUnitBoardID(const std::string& unitBoardID) const {
  IBoardUnit* boardUnit = GetBoardUnitFromBoardID(unitBoardID);
  // Zero is also a possible position; a caller that must tell a missing unit from one at the
  // origin needs GetBoardUnitFromBoardID.
  return boardUnit ? boardUnit->LocalPosition() : engine::Vector3::zero();
}

BattleInfo::UnitList BattleInfo::GetAllBenchAndBoardUnits() const {
  UnitList all;
  all.reserve(UnitsOnBoard.size() + UnitsOnBench.size());
  all.insert(all.end(), UnitsOnBoard.begin(), UnitsOnBoard.end());
  all.insert(all.end(), UnitsOnBench.begin(), UnitsOnBench.end());
  return all;
}

BattleInfo::UnitList BattleInfo::GetUnitsOfPlayerSelf() const {
  const std::string self = PlayerSelfID();
  UnitList own;
  for (const auto& unit : GetAllBenchAndBoardUnits()) {
    if (unit && unit->PlayerOwnerID == self) own.push_back(unit);
  }
  return own;
}

std::shared_ptr<SpellEffectInfo> BattleInfo::GetSpellEffectInfo(int spellID) {
  if (!SpellEffectInfoDic) return nullptr;
  // For a new id operator[] adds a null entry, which is filled through this reference.
  auto& record = (*SpellEffectInfoDic)[spellID];
  if (!record) {
    record = std::make_shared<SpellEffectInfo>();
    record->SpellID = spellID;
  }
  return record;
}

std::shared_ptr<SpellEffectInfo> BattleInfo::GetSpellEffectInfoWithTargets(IBoardUnit* boardUnitCaster, int spellID) {
  auto record = GetSpellEffectInfo(spellID);
  if (!record) return nullptr;
  record->CasterBoardUnit = boardUnitCaster;
  if (SpellTargets) {
    auto it = SpellTargets->find(spellID);
    if (it != SpellTargets->end()) {
      for (const auto& target : it->second) {
        if (!target) continue;
        // The target objects are shared with SpellTargets, so this also refreshes the pointer seen
        // by entries that earlier calls appended.
        target->BoardUnit = GetBoardUnitFromBoardID(target->UnitID);
        record->Targets.push_back(target);
      }
    }
  }
  return record;
}

void BattleInfo::CalculateLastGameTickTimeAndFindLongestReport() {
  LastGameTickTimeInSeconds = 0;
  ShortestBattleReport = nullptr;
  if (!BattleReports) return;
  for (const auto& report : *BattleReports) {
    if (!report) continue;
    if (report->LastReportTickTimeInSeconds() > LastGameTickTimeInSeconds) {
      LastGameTickTimeInSeconds = report->LastReportTickTimeInSeconds();
    }
    // The strict comparison keeps the earlier report on a tie: ticks 3000, 2000, 2000 choose the
    // second one.
    if (!ShortestBattleReport || report->LastReportTickTime < ShortestBattleReport->LastReportTickTime) {
      ShortestBattleReport = report;
    }
  }
}

bool BattleInfo::IsPlayerInShortestReport() const {
  if (!ShortestBattleReport || ShortestBattleReport->PlayerIDs.empty()) return false;
  const std::string self = PlayerSelfID();
  for (const auto& id : ShortestBattleReport->PlayerIDs) {
    if (id == self) return true;
  }
  return false;
}

void BattleInfo::AddEffectTickEvent(std::shared_ptr<TickEvent> evt) {
  if (!EffectTickEvents) EffectTickEvents.emplace();
  EffectTickEvents->push_back(std::move(evt));
}

namespace {

// The time's four bytes, then the id: short ids stay within the string's own buffer.
std::string SpellTargetKey(int tickTime, std::string_view unitID) {
  // The fixed-width time keeps pairs apart: as joined decimal text, tick 1 with unit "23" and tick
  // 12 with unit "3" would both read "123".
  std::string key(sizeof(tickTime) + unitID.size(), '\0');
  std::memcpy(key.data(), &tickTime, sizeof(tickTime));
  std::memcpy(key.data() + sizeof(tickTime), unitID.data(), unitID.size());
  return key;
}

}  // namespace

void BattleInfo::AddSpellTarget(int spellID, std::string_view unitID, int tickTime) {
  if (!SpellTargets) SpellTargets.emplace();
  SpellTargetList& targets = (*SpellTargets)[spellID];
  // A spell has a handful of targets: a look along the list beats an index, which
  // only pays for long lists.
  constexpr std::size_t kListedTargets = 16;
  if (targets.size() < kListedTargets) {
    for (const auto& target : targets) {
      if (target && target->SpellHitTickTime == tickTime && target->UnitID == unitID) return;
    }
    targets.push_back(std::make_shared<SpellEffectInfo::Target>(std::string(unitID), tickTime));
    return;
  }
  SpellTargetIndex& index = spellTargetIndex_[spellID];
  // The first call that finds 16 targets sees size 0 here, takes their keys, adds a new pair and
  // records 17. The next call finds 17 on both sides and goes straight to the insert.
  if (index.size != targets.size()) {
    index.keys.clear();
    for (const auto& target : targets) {
      if (target) index.keys.insert(SpellTargetKey(target->SpellHitTickTime, target->UnitID));
    }
  }
  if (index.keys.insert(SpellTargetKey(tickTime, unitID)).second) {
    targets.push_back(std::make_shared<SpellEffectInfo::Target>(std::string(unitID), tickTime));
  }
  index.size = targets.size();
}

}  // namespace Skarnvald
