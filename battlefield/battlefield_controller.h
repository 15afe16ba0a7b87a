#pragma once
// The battle scene's controller: two boards, the realm with the captains' stand
// positions, the battle camera, the pool of board units keyed by battle id and one
// captain per player. It announces itself when created; the battle engine then calls
// Setup and, for each server message, the pool, board-assignment and placing operations.
// The self player's fight plays on the primary board, every other fight on the secondary;
// one board at a time is in focus.
//
// Lives with the battle scene and owns the boards, the pooled board units and the board
// captains; Unit and BattlePlayer records belong to the match state. Main loop only.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "battle/i_battlefield_controller.h"
#include "battlefield/battle_board.h"
#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/model/battle_realm.h"

namespace engine {
class Node;
}

namespace Skarnvald {

class BattleCamera;
class BattleRenderTextureCapturer;
class BattleEffectEventsController;
class BattlePlayer;
class BattleRealm;
class BoardCaptain;
class BoardUnit;
class Captain;
class IBoardUnitCounter;
class PlacementGrid;

class BattlefieldController : public engine::Cloneable<BattlefieldController>, public IBattlefieldController {
 public:
  static constexpr float BOARD_A_POSITION = 0;
  static constexpr float BOARD_B_POSITION = 25;

  // Settings of the scene.
  engine::TemplateRef boardUnitTemplate;
  engine::TemplateRef captainTemplate;
  engine::TemplateRef placerHighlightTemplate;
  BattleBoard* battleBoardPrimary = nullptr;
  BattleBoard* battleBoardSecondary = nullptr;
  engine::Node* realmHolder = nullptr;
  BattleCamera* battlefieldCamera = nullptr;
  engine::Node* boardUnitsPoolHolder = nullptr;
  engine::Node* boardCaptainsHolder = nullptr;
  PlacementGrid* placementGrid = nullptr;
  BattleRenderTextureCapturer* renderTextureCapturer = nullptr;
  // Set by the battle interface when its counter joins the scene; not owned.
  IBoardUnitCounter* boardUnitCounterController = nullptr;
  // The effect-event player on this node (added at set-up when the scene has none).
  BattleEffectEventsController* effectEventController = nullptr;

  // --- state
  BattleBoard* ActiveBattleBoard() const { return ActiveBattleBoard_; }
  BattleRealm* CurrentBattleRealm() const { return CurrentBattleRealm_.Get(); }
  const std::vector<BoardUnit*>& BoardUnitsPool() const { return BoardUnitsPool_; }
  const std::vector<BoardCaptain*>& CurrentVisibleBoardCaptains() const { return CurrentVisibleBoardCaptains_; }
  const std::unordered_map<std::string, BoardCaptain*>& AllBoardCaptains() const { return AllBoardCaptains_; }
  // Battle id -> board unit, with the concrete type.
  const std::unordered_map<std::string, BoardUnit*>& AllBoardUnitsByID() const { return AllBoardUnits_; }
  const std::shared_ptr<BattleInfo>& battleInfo() const { return battleInfo_; }

  // --- IBattlefieldController
  void Setup(BattleInfo& info, std::function<void()> OnComplete) override;
  const BoardUnitMap& AllBoardUnits() const override { return allBoardUnitsView_; }
  void UpdateBoardUnitPool(BattleInfo& info) override;
  void AssignBoardsAndUnitsToPlayers(BattleInfo& info) override;
  void PlaceBoardUnitsOnBoard(BattleInfo& info, bool onlyPlaceOwnUnits) override;
  void HideAndResetAllBoardUnitsForBuyRound() override;
  void UpdateBoardCaptains(BattleInfo& info) override;
  void ResetBattleBoardOrientations() override;
  void BoardCaptainsVisibilityController() override;
  std::vector<IBoardUnit*> GetBoardUnits(const std::vector<std::shared_ptr<Unit>>& units) override;
  std::vector<IBoardUnit*> GetBoardUnitsForBench(const std::vector<std::shared_ptr<Unit>>& units) override;
  void Close() override;
  const std::vector<engine::Vector3>& BenchPositions() const override;

  // --- boards and focus
  void ShowBoardInFocus(BattleBoard* board, bool isReset);
  void BattleBoardMirrorCheck(BattleBoard* board, bool isPrimary);
  void CheckPlayerIndexAndMirror();
  BoardUnit* GetBoardUnit(const std::shared_ptr<Unit>& unit);
  std::vector<BoardUnit*> GetAllBoardUnitsFromLocation(int location) const;

  // --- captains (local battles and the debug HUD)
  void LocalChangeCaptain(const std::shared_ptr<Captain>& captain, int index);
  void LocalClearCaptainHolder(int index);
  void RemoveBoardCaptain(const std::shared_ptr<BattlePlayer>& player);
  BoardCaptain* GetPlayerCaptain(const std::shared_ptr<BattlePlayer>& player);

  // --- engine event handlers (public for the local battle loop and tests)
  void OnParticipantClicked(const std::shared_ptr<BattlePlayer>& player);
  void OnBuyRound();
  void OnPlaybackStart();
  void OnLocalBattleReset();

  static void RegisterComponentType();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnCloned(const engine::CloneMap& map) override;

 private:
  BoardUnit* TakeFromPool();
  void ReturnToPool(BoardUnit* unit);
  void StoreBoardUnit(const std::string& id, BoardUnit* unit);
  void ReleaseBoardUnits(const std::vector<BoardUnit*>& units);
  void SetupRealm(BattleInfo& info, std::function<void()> OnComplete);
  void PlaceCaptain(const std::shared_ptr<BattlePlayer>& player, std::size_t standIndex);
  void TakeCaptainOffShow(BoardCaptain* captain);
  engine::Node* StandPosition(std::size_t index) const;
  void ShowSelfPlayerOnly();
  void ShowPlayersOfFocusedBoard();
  void ForgetDepartedCaptains(const BattleInfo& info);
  BoardCaptain* MakeCaptain(engine::Node* parent);

  BattleBoard* ActiveBattleBoard_ = nullptr;
  engine::Weak<BattleRealm> CurrentBattleRealm_;
  std::vector<BoardUnit*> BoardUnitsPool_;
  std::vector<BoardCaptain*> CurrentVisibleBoardCaptains_;
  std::unordered_map<std::string, BoardUnit*> AllBoardUnits_;
  BoardUnitMap allBoardUnitsView_;
  std::unordered_map<std::string, BoardCaptain*> AllBoardCaptains_;
  std::shared_ptr<BattleInfo> battleInfo_;
  // Living players without a board, logged this round.
  std::unordered_set<std::string> unplacedLogged_;
  mutable std::vector<engine::Vector3> benchPositions_;
  engine::Subscriptions engineHandles_;
  // Dropped when the scene goes, so a late realm never completes a new set-up.
  int setupGeneration_ = 0;
};

}  // namespace Skarnvald
