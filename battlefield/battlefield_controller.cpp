/*
 * Runs the visible side of a battle: two boards, a pool of unit objects keyed by battle id,
 * captains on their stands, the camera and the realm scenery. Setup comes first and finishes when
 * the realm load reports back. UpdateBoardUnitPool then matches unit objects to the match data,
 * AssignBoardsAndUnitsToPlayers gives players their board and units, and PlaceBoardUnitsOnBoard
 * stands them; placing relies on what the assignment left. Engine events for the buy round,
 * playback and participant clicks decide which board is in focus and which captains show.
 */
#include "battlefield/battlefield_controller.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "app/startup/asset_manager.h"
#include "battle/battle_engine.h"
#include "battle/battle_info.h"
#include "battle/battle_links.h"
#include "battle/battle_manager.h"
#include "battlefield/battle_camera.h"
#include "battlefield/battle_render_texture_capturer.h"
#include "battlefield/board_captain.h"
#include "battlefield/board_unit.h"
#include "battlefield/effects/battle_effect_events_controller.h"
#include "battlefield/effects/vfx_pool.h"
#include "battlefield/placement/placement_grid.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "game/helpers/util.h"
#include "game/model/battle_player.h"
#include "game/model/battle_realm.h"
#include "game/model/battle_report.h"
#include "game/model/captain.h"
#include "game/model/unit.h"
#include "online/realm_manager.h"

namespace Skarnvald {

namespace {

using Mirror = BattleBoard::BoardMirrorDirection;

constexpr float kBoardTiles = 6;  // a board is 6 x 6 tiles

BattleEngine* Engine() { return BattleManager::Engine(); }

bool Contains(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Shares the engine's match state when `info` is it; otherwise refers to `info` without owning it.
std::shared_ptr<BattleInfo> Hold(BattleInfo& info) {
  BattleEngine* engine = Engine();
  if (engine && engine->CurrentBattleInfo().get() == &info) return engine->CurrentBattleInfo();
  // The aliasing constructor with an empty owner gives a pointer that is not null yet owns
  // nothing, so whoever passed `info` must keep it alive for as long as battleInfo_ is read.
  return std::shared_ptr<BattleInfo>(std::shared_ptr<BattleInfo>(), &info);
}

}  // namespace

// The strings are the names by which content refers to the type and its fields. A member can be
// renamed freely, but a changed string no longer matches existing content.
void BattlefieldController::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<BattlefieldController>("BattlefieldController")
      .Field("boardUnitTemplate", &BattlefieldController::boardUnitTemplate)
      .Field("captainTemplate", &BattlefieldController::captainTemplate)
      .Field("placerHighlightTemplate", &BattlefieldController::placerHighlightTemplate)
      .Field("battleBoardPrimary", &BattlefieldController::battleBoardPrimary)
      .Field("battleBoardSecondary", &BattlefieldController::battleBoardSecondary)
      .Field("realmHolder", &BattlefieldController::realmHolder)
      .Field("battlefieldCamera", &BattlefieldController::battlefieldCamera)
      .Field("boardUnitsPoolHolder", &BattlefieldController::boardUnitsPoolHolder)
      .Field("boardCaptainsHolder", &BattlefieldController::boardCaptainsHolder)
      .Field("placementGrid", &BattlefieldController::placementGrid)
      .Field("renderTextureCapturer", &BattlefieldController::renderTextureCapturer);
}

// Turns pointers copied from the original into their counterparts in the clone. The three template
// fields are not remapped, so a clone goes on using the same templates. A new pointer into the
// controller's own hierarchy needs a line here, even one the registry does not list, such as
// effectEventController.
void BattlefieldController::OnCloned(const engine::CloneMap& map) {
  battleBoardPrimary = map.Remap(battleBoardPrimary);
  battleBoardSecondary = map.Remap(battleBoardSecondary);
  realmHolder = map.Remap(realmHolder);
  battlefieldCamera = map.Remap(battlefieldCamera);
  boardUnitsPoolHolder = map.Remap(boardUnitsPoolHolder);
  boardCaptainsHolder = map.Remap(boardCaptainsHolder);
  placementGrid = map.Remap(placementGrid);
  renderTextureCapturer = map.Remap(renderTextureCapturer);
  effectEventController = map.Remap(effectEventController);
}

// --- life

void BattlefieldController::Awake() { OnBattlefieldControllerAwake.Invoke(this); }

// The lambdas hold a bare `this`, so the handles must be cleared before this object goes;
// OnDisable does that. With no engine yet nothing is subscribed, and it takes another enable to
// try again.
void BattlefieldController::OnEnable() {
  BattleEngine* engine = Engine();
  if (!engine) return;
  engineHandles_ += engine->OnAction_ParticipantClicked.Add(
      [this](const std::shared_ptr<BattlePlayer>& player) { OnParticipantClicked(player); });
  engineHandles_ += engine->OnState_Buy.Add([this] { OnBuyRound(); });
  engineHandles_ += engine->OnState_Playback.Add([this] { OnPlaybackStart(); });
  engineHandles_ += engine->OnLocalBattleReset.Add([this] { OnLocalBattleReset(); });
}

void BattlefieldController::OnDisable() { engineHandles_.Clear(); }

// --- set-up

void BattlefieldController::Setup(BattleInfo& info, std::function<void()> OnComplete) {
  battleInfo_ = Hold(info);
  if (battlefieldCamera) battlefieldCamera->Setup();
  if (battleBoardPrimary && placerHighlightTemplate && !battleBoardPrimary->PlacerHighlighter)
    battleBoardPrimary->InstantiatePlacerHighlighter(
        [this](engine::Node* parent) { return placerHighlightTemplate.Instantiate(parent); });
  // The primary board starts at position A and visible, the secondary at B and hidden.
  // ShowBoardInFocus later swaps the two positions, which keeps the board in focus at A.
  if (battleBoardPrimary) battleBoardPrimary->node()->SetPosition({BOARD_A_POSITION, 0, 0});
  if (battleBoardSecondary) battleBoardSecondary->node()->SetPosition({BOARD_B_POSITION, 0, 0});
  BattleBoardMirrorCheck(battleBoardPrimary, true);
  BattleBoardMirrorCheck(battleBoardSecondary, false);
  if (battleBoardPrimary) battleBoardPrimary->SetAsVisibleBoard(true);
  if (battleBoardSecondary) battleBoardSecondary->SetAsVisibleBoard(false);
  ActiveBattleBoard_ = battleBoardPrimary;
  if (!effectEventController) effectEventController = GetComponent<BattleEffectEventsController>();
  if (!effectEventController) effectEventController = node()->AddComponent<BattleEffectEventsController>();
  effectEventController->Setup();
  SetupRealm(info, std::move(OnComplete));
}

// Each call takes a new generation number, and the callback acts only while its number is current.
// If set-up runs twice, as 1 and 2, the realm loaded for 1 arrives, finds 2 and is ignored, with
// its OnComplete uncalled. The weak reference covers a controller destroyed during the load.
void BattlefieldController::SetupRealm(BattleInfo& info, std::function<void()> OnComplete) {
  const int generation = ++setupGeneration_;
  engine::Weak<BattlefieldController> self(this);
  auto done = [self, generation, OnComplete](BattleRealm* realm) {
    BattlefieldController* me = self.Get();
    if (!me || me->setupGeneration_ != generation) return;
    me->CurrentBattleRealm_ = engine::Weak<BattleRealm>(realm);
    if (realm && me->battlefieldCamera) me->battlefieldCamera->ApplyRealmSettings(*realm);
    if (OnComplete) OnComplete();
  };
  auto* realms = dynamic_cast<RealmManager*>(AssetManager::Realms());
  const Realm::RealmType type = info.Realm ? info.Realm->Type : Realm::RealmType::NONE;
  std::string address = RealmManager::AddressFor(type);
  if (realms && !realms->RealmAddressExists(address)) {
    // The realm manager would never call back for an unknown address, and the engine holds
    // the match's messages until set-up completes: fall back to the default realm.
    const std::string fallback = RealmManager::AddressFor(Realm::RealmType::OSTREL);
    Util::LogError("BattlefieldController | realm address '" + address + "' is not in the catalogue; using '" +
                   fallback + "'.");
    address = realms->RealmAddressExists(fallback) ? fallback : std::string();
  }
  // Completes at once with a null realm, so OnComplete still runs. StandPosition then finds no
  // stands, and no captain is placed.
  if (!realms || address.empty()) {
    Util::LogError("BattlefieldController | no realm to load; the battlefield goes on without one.");
    done(nullptr);
    return;
  }
  realms->Instantiate(address, realmHolder ? realmHolder : node(), done);
}

void BattlefieldController::Close() {
  // Makes a realm load still under way stale, so its callback neither touches the camera nor
  // reports completion after closing.
  ++setupGeneration_;
  if (battlefieldCamera) battlefieldCamera->RemoveCameraFromStack();
}

// Returns a reference to a cache that each call refills, so copy the list if it must survive the
// next call. A null slot gives a default vector instead of being skipped, which keeps the indexes
// in step with the board's slots.
const std::vector<engine::Vector3>& BattlefieldController::BenchPositions() const {
  benchPositions_.clear();
  if (battleBoardPrimary)
    for (engine::Node* slot : battleBoardPrimary->benchPositions)
      benchPositions_.push_back(slot ? slot->position() : engine::Vector3{});
  return benchPositions_;
}

// --- boards and focus

void BattlefieldController::BattleBoardMirrorCheck(BattleBoard* board, bool isPrimary) {
  if (!board) return;
  if (!isPrimary) {
    board->SetBoardMirrorDirection(Mirror::NORMAL);
    return;
  }
  if (!battleInfo_ || !battleInfo_->BattleReports) return;
  const std::string self = battleInfo_->PlayerSelfID();
  for (const auto& report : *battleInfo_->BattleReports) {
    if (!report || !Contains(report->PlayerIDs, self)) continue;
    // The board turns when the player is second in the report: ids {x, self} mirror it, {self, x}
    // or {self} do not. If no report names the player, the direction stays as it was.
    const bool second = report->PlayerIDs.size() > 1 && report->PlayerIDs[1] == self;
    board->SetBoardMirrorDirection(second ? Mirror::MIRRORED : Mirror::NORMAL);
  }
}

void BattlefieldController::CheckPlayerIndexAndMirror() {
  BattleBoardMirrorCheck(battleBoardPrimary, true);
  BattleBoardMirrorCheck(battleBoardSecondary, false);
}

// Swaps the boards' positions, so the new board takes the place of the one that had the focus and
// the camera can stay put. Asking for the board already in focus does nothing, which keeps a
// repeated call from undoing the swap.
void BattlefieldController::ShowBoardInFocus(BattleBoard* board, bool isReset) {
  if (!board || board == ActiveBattleBoard_) return;
  if (ActiveBattleBoard_) ActiveBattleBoard_->SetAsVisibleBoard(false);
  if (battleBoardPrimary && battleBoardSecondary) {
    const engine::Vector3 a = battleBoardPrimary->node()->position();
    battleBoardPrimary->node()->SetPosition(battleBoardSecondary->node()->position());
    battleBoardSecondary->node()->SetPosition(a);
  }
  // On a reset the caller has just set both boards to normal, and this check could mirror the
  // primary again from the last reports.
  if (!isReset) CheckPlayerIndexAndMirror();
  ActiveBattleBoard_ = board;
  board->SetAsVisibleBoard(true);
}

void BattlefieldController::ResetBattleBoardOrientations() {
  if (battleBoardPrimary) battleBoardPrimary->SetBoardMirrorDirection(Mirror::NORMAL);
  if (battleBoardSecondary) battleBoardSecondary->SetBoardMirrorDirection(Mirror::NORMAL);
  ShowBoardInFocus(battleBoardPrimary, true);
}

void BattlefieldController::OnBuyRound() {
  unplacedLogged_.clear();
  ResetBattleBoardOrientations();
  BoardCaptainsVisibilityController();
}

void BattlefieldController::OnPlaybackStart() {
  CheckPlayerIndexAndMirror();
  BoardCaptainsVisibilityController();
}

void BattlefieldController::OnParticipantClicked(const std::shared_ptr<BattlePlayer>& player) {
  BattleEngine* engine = Engine();
  if (!engine || engine->CurrentState() != BattleEngine::State::PLAYBACK) return;
  std::shared_ptr<BattleInfo> info = engine->CurrentBattleInfo();
  std::shared_ptr<BattlePlayer> known = (info && player) ? info->GetPlayerFromID(player->Stats.ID) : nullptr;
  // A participant without a board (no fight this round) has nothing to show.
  if (known && known->IsAlive() && known->CurrentBattleBoard) ShowBoardInFocus(known->CurrentBattleBoard.Get(), false);
  BoardCaptainsVisibilityController();
}

void BattlefieldController::OnLocalBattleReset() {
  ResetBattleBoardOrientations();
  for (auto& [id, unit] : AllBoardUnits_)
    if (unit) unit->DebugResetUnitController();
}

// --- board-unit pool

BoardUnit* BattlefieldController::TakeFromPool() {
  // Reuses the unit returned last. Otherwise it makes one from the template, or from a bare node
  // if the template is unset or yields nothing, and adds a BoardUnit where the node lacks one.
  if (!BoardUnitsPool_.empty()) {
    BoardUnit* unit = BoardUnitsPool_.back();
    BoardUnitsPool_.pop_back();
    return unit;
  }
  engine::Node* made = boardUnitTemplate ? boardUnitTemplate.Instantiate(boardUnitsPoolHolder) : nullptr;
  if (!made) {
    made = engine::Node::Create("Board Unit", boardUnitsPoolHolder);
    made->AddComponent<BoardUnit>();
  }
  BoardUnit* unit = made->GetComponent<BoardUnit>();
  if (!unit) unit = made->AddComponent<BoardUnit>();
  return unit;
}

// The unit must already be out of AllBoardUnits_ and released, because from here on TakeFromPool
// may hand it to another Unit.
void BattlefieldController::ReturnToPool(BoardUnit* unit) {
  BoardUnitsPool_.push_back(unit);
  unit->node()->SetActive(false);
  unit->node()->SetLocalRotation(engine::Quaternion::identity());
  unit->node()->SetParent(boardUnitsPoolHolder, false);
}

// Writes both maps, which must hold the same entries; UpdateBoardUnitPool clears them together for
// the same reason.
void BattlefieldController::StoreBoardUnit(const std::string& id, BoardUnit* unit) {
  AllBoardUnits_[id] = unit;
  allBoardUnitsView_[id] = unit;
}

// Returns the object already known for the battle id as it is, without refreshing its data; only a
// new one goes through Setup with `unit`. The object may therefore hold an older Unit instance
// with the same id, which is why callers copy positions into its data by hand.
BoardUnit* BattlefieldController::GetBoardUnit(const std::shared_ptr<Unit>& unit) {
  if (!unit) return nullptr;
  auto it = AllBoardUnits_.find(unit->BattleID);
  if (it != AllBoardUnits_.end()) return it->second;
  BoardUnit* boardUnit = TakeFromPool();
  boardUnit->Setup(unit);
  StoreBoardUnit(unit->BattleID, boardUnit);
  return boardUnit;
}

std::vector<IBoardUnit*> BattlefieldController::GetBoardUnits(const std::vector<std::shared_ptr<Unit>>& units) {
  std::vector<IBoardUnit*> out;
  out.reserve(units.size());
  for (const auto& unit : units) out.push_back(GetBoardUnit(unit));
  return out;
}

std::vector<IBoardUnit*> BattlefieldController::GetBoardUnitsForBench(const std::vector<std::shared_ptr<Unit>>& units) {
  std::vector<IBoardUnit*> out = GetBoardUnits(units);
  for (std::size_t i = 0; i < units.size(); ++i) {
    auto* boardUnit = static_cast<BoardUnit*>(out[i]);
    // Copies the new bench position when the object holds another Unit instance than the one
    // passed in. GetBoardUnits returns one entry per input, a BoardUnit or null, so the indexes
    // match and the static_cast above holds.
    if (boardUnit && units[i] && boardUnit->UnitData() && boardUnit->UnitData() != units[i])
      boardUnit->UnitData()->BenchPosition = units[i]->BenchPosition;
  }
  return out;
}

std::vector<BoardUnit*> BattlefieldController::GetAllBoardUnitsFromLocation(int location) const {
  std::vector<BoardUnit*> out;
  for (const auto& [id, unit] : AllBoardUnits_)
    if (unit && unit->UnitData() && static_cast<int>(unit->UnitData()->CurrentPlayState) == location)
      out.push_back(unit);
  return out;
}

// Matches unit objects to the new state by battle id. With {a, b, c} before and {b, d} now, b
// keeps its object and gets new data, d takes one from the pool or a new one, and a and c are
// released. Releasing comes last, so d cannot receive the object of a or c in this call.
void BattlefieldController::UpdateBoardUnitPool(BattleInfo& info) {
  std::unordered_map<std::string, BoardUnit*> release = AllBoardUnits_;
  const std::unordered_map<std::string, BoardUnit*> previous = AllBoardUnits_;
  AllBoardUnits_.clear();
  allBoardUnitsView_.clear();
  auto take = [&](const std::shared_ptr<Unit>& unit) {
    if (!unit) return;
    const std::string& id = unit->BattleID;
    if (AllBoardUnits_.count(id)) return;  // the id came twice: the first (board) entry holds
    if (auto it = previous.find(id); it != previous.end()) {
      it->second->UpdateUnitData(unit);
      StoreBoardUnit(id, it->second);
      release.erase(id);
      return;
    }
    BoardUnit* boardUnit = TakeFromPool();
    boardUnit->Setup(unit);
    StoreBoardUnit(id, boardUnit);
  };
  for (const auto& u : info.UnitsOnBoard) take(u);
  for (const auto& u : info.UnitsOnBench) take(u);
  for (const auto& u : info.UnitsInShop) take(u);
  std::vector<BoardUnit*> leaving;
  leaving.reserve(release.size());
  for (auto& [id, unit] : release) leaving.push_back(unit);
  // Effects still on the units go back to the pool before the units are let go.
  VfxPool* pool = VfxPool::Instance();
  BattleEngine* engine = Engine();
  if (!pool || !engine) {
    ReleaseBoardUnits(leaving);
    return;
  }
  // The weak reference covers a callback that comes after this controller is gone. Until it runs,
  // the leaving units are in neither the map nor the pool, so they cannot be handed out again
  // while effects may still be attached.
  engine::Weak<BattlefieldController> self(this);
  pool->RetrieveAndCleanAll(engine->CurrentState(), [self, leaving] {
    if (BattlefieldController* me = self.Get()) me->ReleaseBoardUnits(leaving);
  });
}

void BattlefieldController::ReleaseBoardUnits(const std::vector<BoardUnit*>& units) {
  BattleEngine* engine = Engine();
  for (BoardUnit* unit : units) {
    if (!unit) continue;
    // The data is read before Release and tells which place to free: a tile on the unit's board,
    // or a bench slot through the engine. In other play states there is nothing to free.
    if (std::shared_ptr<Unit> data = unit->UnitData()) {
      if (data->CurrentPlayState == Unit::Location::BOARD) {
        if (BattleBoard* board = unit->GetBattleBoard()) {
          // Only this unit's own entry: another may stand there now.
          if (board->BoardUnitOnPosition(data->BoardPosition) == unit)
            board->RemoveFromCurrentUnits(data->BoardPosition);
        }
      } else if (data->CurrentPlayState == Unit::Location::BENCH && engine) {
        engine->OnAction_ReleaseBenchPosition.Invoke(data->BenchPosition);
      }
    }
    unit->Release();
    ReturnToPool(unit);
  }
}

// --- boards for players

void BattlefieldController::AssignBoardsAndUnitsToPlayers(BattleInfo& info) {
  if (!info.Players) return;
  const std::string self = info.PlayerSelfID();
  if (info.BattleReports) {
    // Earlier boards are dropped first, so a dead player, or one no report names, ends up without
    // a board unless the rule for the time between fights applies further down.
    for (auto& [id, player] : *info.Players)
      if (player) player->CurrentBattleBoard = nullptr;
    bool selfInAReport = false;
    for (const auto& report : *info.BattleReports)
      if (report && Contains(report->PlayerIDs, self)) selfInAReport = true;
    bool first = true;
    for (const auto& report : *info.BattleReports) {
      if (!report) continue;
      const bool selfReport = Contains(report->PlayerIDs, self);
      for (std::size_t j = 0; j < report->PlayerIDs.size(); ++j) {
        const std::string& id = report->PlayerIDs[j];
        auto found = info.Players->find(id);
        if (found == info.Players->end() || !found->second) {
          info.GetPlayerFromID(id);  // logs the unknown id
          continue;
        }
        BattlePlayer& player = *found->second;
        // With reports {self, p} and {q, r}, self and p get the primary board with self south, and
        // q and r the secondary with q south. If no report names the player, the first report gets
        // the primary board and later ones the secondary, and the sides stay as they were. Dead
        // players get no board.
        if (selfInAReport) {
          if (selfReport) {
            if (player.IsAlive()) player.CurrentBattleBoard = battleBoardPrimary;
            player.IsSouthTeam = id == self;
          } else {
            if (player.IsAlive()) player.CurrentBattleBoard = battleBoardSecondary;
            player.IsSouthTeam = j == 0;
          }
        } else if (player.IsAlive()) {
          player.CurrentBattleBoard = first ? battleBoardPrimary : battleBoardSecondary;
        }
      }
      first = false;
    }
  } else if (std::shared_ptr<BattlePlayer> selfPlayer = info.GetPlayerSelf()) {
    selfPlayer->CurrentBattleBoard = battleBoardPrimary;
  }
  // Between fights the reports are last round's: after a bye none names the player, whose
  // own board is still the one the buy round shows.
  if (BattleEngine* engine = Engine(); engine && info.BattleReports) {
    const BattleEngine::State state = engine->CurrentState();
    if (state == BattleEngine::State::BUY_ROUND || state == BattleEngine::State::ROUND_END)
      if (std::shared_ptr<BattlePlayer> selfPlayer = info.GetPlayerSelf(); selfPlayer && selfPlayer->IsAlive()) {
        // The player takes the primary board back, and those the reports put there move to the
        // secondary, so the player does not share it with another fight.
        if (selfPlayer->CurrentBattleBoard != battleBoardPrimary)
          for (auto& [id, player] : *info.Players)
            if (player && player != selfPlayer && player->CurrentBattleBoard == battleBoardPrimary)
              player->CurrentBattleBoard = battleBoardSecondary;
        selfPlayer->CurrentBattleBoard = battleBoardPrimary;
        selfPlayer->IsSouthTeam = true;
      }
  }
  // Rebuilt after the last board change above, since ShowPlayersOfFocusedBoard stands captains by
  // the order of this list.
  for (BattleBoard* board : {battleBoardPrimary, battleBoardSecondary})
    if (board) board->CurrentPlayers.clear();
  for (auto& [id, player] : *info.Players)
    if (player && player->CurrentBattleBoard) player->CurrentBattleBoard->CurrentPlayers.push_back(player);

  // Units to their players.
  std::unordered_map<std::string, BattlePlayer*> byID;
  for (auto& [id, player] : *info.Players) {
    if (!player) continue;
    // Starting from an empty list keeps a repeated call from adding the units twice. Units whose
    // owner is not among the players are given to no one.
    player->Units = UnitList{};
    byID[id] = player.get();
  }
  auto give = [&](const std::shared_ptr<Unit>& unit) {
    if (!unit) return;
    auto it = byID.find(unit->PlayerOwnerID);
    if (it != byID.end()) it->second->Units->push_back(unit);
  };
  for (const auto& u : info.UnitsOnBoard) give(u);
  for (const auto& u : info.UnitsOnBench) give(u);
  for (auto& [id, player] : *info.Players)
    if (player && player->Units)
      for (const auto& unit : *player->Units) unit->IsSouthTeam = player->IsSouthTeam;
}

// Needs boards and units as AssignBoardsAndUnitsToPlayers leaves them. With onlyPlaceOwnUnits the
// tables are not cleared and the other players are passed over.
void BattlefieldController::PlaceBoardUnitsOnBoard(BattleInfo& info, bool onlyPlaceOwnUnits) {
  if (!info.Players) return;
  const std::string self = info.PlayerSelfID();
  // Every standing unit is placed again below: the buy round's tables must not keep a
  // unit on a tile it left, nor on the board it left.
  if (!onlyPlaceOwnUnits)
    for (BattleBoard* board : {battleBoardPrimary, battleBoardSecondary})
      if (board) board->CurrentBoardUnits.clear();
  for (auto& [id, player] : *info.Players) {
    if (!player || !player->IsAlive()) continue;
    if (onlyPlaceOwnUnits && id != self) continue;
    if (!player->Units) continue;
    BattleBoard* board = player->CurrentBattleBoard.Get();
    if (!board) {
      // No report names this player this round: its units stay hidden in the pool.
      if (unplacedLogged_.insert(id).second)
        Util::LogError("BattlefieldController | player '" + id + "' has no board this round; its units stay unplaced.");
      continue;
    }
    for (const auto& unit : *player->Units) {
      BoardUnit* boardUnit = GetBoardUnit(unit);
      if (!boardUnit) continue;
      boardUnit->SetBattleBoard(board);
      if (unit->CurrentPlayState != Unit::Location::BOARD) continue;
      // A tile outside the board is a server fault: such a unit is not placed (a unit
      // that enters the board later is off it at the start by design).
      const engine::Vector2 tile = unit->BoardPosition;
      // Tiles run from 0 up to but not including 6: (5, 0) is on the board, (6, 0) and (-1, 2) are
      // not. Because the range test is negated as a whole, a coordinate that is not a number is
      // refused too.
      if (!unit->StartOffBoard && !(tile.x >= 0 && tile.x < kBoardTiles && tile.y >= 0 && tile.y < kBoardTiles)) {
        // A warning, not an error: the match goes on, and no error dialog opens over it.
        engine::Log::Warning("BattlefieldController | unit '" + unit->BattleID + "' of player '" + id +
                             "' is off the board at (" + std::to_string(tile.x) + ", " + std::to_string(tile.y) +
                             "); it is not placed.");
        continue;
      }
      boardUnit->UnitData()->BoardPosition = unit->BoardPosition;
      board->PlaceBoardUnit(boardUnit);
      // A unit that is already active is switched off and on again. One that starts off the board
      // is entered on it but stays hidden.
      boardUnit->node()->SetActive(false);
      if (!unit->StartOffBoard) boardUnit->node()->SetActive(true);
    }
  }
}

// Hides the units whose play state is the board and clears their dead mark; bench and shop units
// are left alone. The objects stay in the map, so they can be placed again.
void BattlefieldController::HideAndResetAllBoardUnitsForBuyRound() {
  for (auto& [id, unit] : AllBoardUnits_) {
    if (!unit || !unit->UnitData() || unit->UnitData()->CurrentPlayState != Unit::Location::BOARD) continue;
    for (BattleBoard* board : {battleBoardPrimary, battleBoardSecondary})
      if (board) board->CurrentBoardUnits.clear();
    unit->node()->SetActive(false);
    unit->ToggleStatusBar(false);
    unit->UnitData()->IsDead = false;
  }
}

// --- captains

BoardCaptain* BattlefieldController::MakeCaptain(engine::Node* parent) {
  engine::Node* made = captainTemplate ? captainTemplate.Instantiate(parent) : nullptr;
  if (!made) {
    made = engine::Node::Create("Board Captain", parent);
    made->AddComponent<BoardCaptain>();
  }
  BoardCaptain* captain = made->GetComponent<BoardCaptain>();
  return captain ? captain : made->AddComponent<BoardCaptain>();
}

void BattlefieldController::UpdateBoardCaptains(BattleInfo& info) {
  if (!info.Players) return;
  for (auto& [id, player] : *info.Players) {
    if (!player || AllBoardCaptains_.count(id)) continue;
    BoardCaptain* captain = MakeCaptain(boardCaptainsHolder);
    captain->Setup(player->Stats.Captain);
    AllBoardCaptains_[id] = captain;
  }
  ForgetDepartedCaptains(info);
}

// Players must not be null here; UpdateBoardCaptains has checked it. Departed captains stay in
// AllBoardCaptains_ and are only hidden and dropped from the visible list, so a player who comes
// back gets the same object.
void BattlefieldController::ForgetDepartedCaptains(const BattleInfo& info) {
  std::unordered_set<BoardCaptain*> departed;
  for (auto& [id, captain] : AllBoardCaptains_)
    if (info.Players->find(id) == info.Players->end()) departed.insert(captain);
  if (departed.empty()) return;
  for (BoardCaptain* captain : departed) TakeCaptainOffShow(captain);
  std::erase_if(CurrentVisibleBoardCaptains_, [&](BoardCaptain* c) { return departed.count(c) > 0; });
}

BoardCaptain* BattlefieldController::GetPlayerCaptain(const std::shared_ptr<BattlePlayer>& player) {
  if (!player) return nullptr;
  auto it = AllBoardCaptains_.find(player->Stats.ID);
  if (it != AllBoardCaptains_.end()) return it->second;
  BoardCaptain* captain = MakeCaptain(boardCaptainsHolder);
  captain->Setup(player->Stats.Captain);
  AllBoardCaptains_[player->Stats.ID] = captain;
  return captain;
}

// Null until a realm is loaded, once it is gone, and for an index past its stands: with two
// stands, 0 and 1 can give a node and 2 gives null. Callers take null to mean there is nowhere to
// stand.
engine::Node* BattlefieldController::StandPosition(std::size_t index) const {
  BattleRealm* realm = CurrentBattleRealm_.Get();
  if (!realm || index >= realm->captainPositionTransforms.size()) return nullptr;
  return realm->captainPositionTransforms[index].Get();
}

// The captain copies the stand's position, rotation and scale but is not parented to it, so it
// stays under boardCaptainsHolder, where LocalClearCaptainHolder looks for it.
void BattlefieldController::PlaceCaptain(const std::shared_ptr<BattlePlayer>& player, std::size_t standIndex) {
  BoardCaptain* captain = GetPlayerCaptain(player);
  engine::Node* stand = StandPosition(standIndex);
  if (!captain || !stand) return;
  engine::Node* n = captain->node();
  n->SetPosition(stand->position());
  n->SetRotation(stand->rotation());
  n->SetLocalScale(stand->localScale());
  n->SetActive(true);
}

void BattlefieldController::TakeCaptainOffShow(BoardCaptain* captain) {
  if (!captain) return;
  captain->node()->SetActive(false);
  captain->node()->SetParent(boardCaptainsHolder, false);
}

void BattlefieldController::BoardCaptainsVisibilityController() {
  if (BattleLinks::GetIsLocalBattle()) return;
  BattleEngine* engine = Engine();
  if (!engine) return;
  switch (engine->CurrentState()) {
    case BattleEngine::State::INIT:
    case BattleEngine::State::START:
    case BattleEngine::State::BUY_ROUND:
    case BattleEngine::State::BUY_ROUND_END:
    case BattleEngine::State::ROUND_END:
      // The captains are hidden before the list is cleared, and ShowSelfPlayerOnly then starts
      // from an empty list and stands the player's captain afresh.
      for (BoardCaptain* captain : CurrentVisibleBoardCaptains_) TakeCaptainOffShow(captain);
      CurrentVisibleBoardCaptains_.clear();
      ShowSelfPlayerOnly();
      break;
    case BattleEngine::State::PLAYBACK: ShowPlayersOfFocusedBoard(); break;
    default: break;
  }
}

void BattlefieldController::ShowSelfPlayerOnly() {
  std::shared_ptr<BattleInfo> info = battleInfo_;
  std::shared_ptr<BattlePlayer> self = info ? info->GetPlayerSelf() : nullptr;
  if (!self || !self->IsAlive() || !StandPosition(0)) return;
  BoardCaptain* captain = GetPlayerCaptain(self);
  if (CurrentVisibleBoardCaptains_.empty() || CurrentVisibleBoardCaptains_.front() != captain) PlaceCaptain(self, 0);
  if (std::find(CurrentVisibleBoardCaptains_.begin(), CurrentVisibleBoardCaptains_.end(), captain) ==
      CurrentVisibleBoardCaptains_.end())
    CurrentVisibleBoardCaptains_.push_back(captain);
}

void BattlefieldController::ShowPlayersOfFocusedBoard() {
  if (!ActiveBattleBoard_) return;
  std::vector<std::shared_ptr<BattlePlayer>> players = ActiveBattleBoard_->CurrentPlayers;
  // On a mirrored board the two captains change ends as well: {a, b} puts b on stand 0 and a on
  // stand 1. The list is a copy, so the board's own order is kept.
  if (ActiveBattleBoard_->BoardDirection == Mirror::MIRRORED && players.size() == 2) std::swap(players[0], players[1]);
  std::vector<BoardCaptain*> shown;
  for (std::size_t i = 0; i < players.size(); ++i) {
    // A captain without a stand position is not stood.
    if (!StandPosition(i)) break;
    BoardCaptain* captain = GetPlayerCaptain(players[i]);
    if (i < CurrentVisibleBoardCaptains_.size()) {
      if (CurrentVisibleBoardCaptains_[i] != captain) {
        TakeCaptainOffShow(CurrentVisibleBoardCaptains_[i]);
        PlaceCaptain(players[i], i);
      }
    } else {
      PlaceCaptain(players[i], i);
    }
    shown.push_back(captain);
  }
  // Captains beyond the new list keep standing where they are.
  for (std::size_t i = shown.size(); i < CurrentVisibleBoardCaptains_.size(); ++i)
    shown.push_back(CurrentVisibleBoardCaptains_[i]);
  CurrentVisibleBoardCaptains_ = std::move(shown);
}

void BattlefieldController::RemoveBoardCaptain(const std::shared_ptr<BattlePlayer>& player) {
  if (!player) return;
  auto it = AllBoardCaptains_.find(player->Stats.ID);
  if (it != AllBoardCaptains_.end()) TakeCaptainOffShow(it->second);
}

void BattlefieldController::LocalChangeCaptain(const std::shared_ptr<Captain>& captain, int index) {
  if (!captain) return;
  engine::Node* stand = index >= 0 ? StandPosition(static_cast<std::size_t>(index)) : nullptr;
  if (!stand) return;
  // Must come before the new captain is made as a child of the stand, or that one would be
  // destroyed too.
  LocalClearCaptainHolder(index);
  BoardCaptain* made = MakeCaptain(stand);
  made->Setup(captain);
  made->node()->SetPosition(stand->position());
  made->node()->SetRotation(stand->rotation());
  made->node()->SetLocalScale(stand->localScale());
  made->node()->SetActive(true);
}

// A negative index, or one without a stand, still clears the shared holder.
void BattlefieldController::LocalClearCaptainHolder(int index) {
  engine::Node* stand = index >= 0 ? StandPosition(static_cast<std::size_t>(index)) : nullptr;
  auto destroyChildren = [](engine::Node* parent) {
    if (!parent) return;
    // Runs from the last child to the first, so the indexes still to come hold good even if a
    // destroyed child leaves the list at once.
    for (int i = parent->childCount() - 1; i >= 0; --i) engine::Destroy(parent->GetChild(i));
  };
  destroyChildren(stand);
  destroyChildren(boardCaptainsHolder);
  // The map's captains under the holder go with it.
  for (auto it = AllBoardCaptains_.begin(); it != AllBoardCaptains_.end();)
    it =
        it->second && it->second->node()->parent() == boardCaptainsHolder ? AllBoardCaptains_.erase(it) : std::next(it);
  // The list may point to captains just destroyed, so it is emptied with them.
  CurrentVisibleBoardCaptains_.clear();
}

}  // namespace Skarnvald
