#pragma once
// The match state machine. It owns the match model, the inbound queue of server (and
// locally built) messages, the engine state and the events through which the
// battlefield and the battle page follow the match. Each frame it handles at most one
// queued message, then advances the playback clock.
//
// From "enter" until the battlefield is set up the inbound queue is held, so no message
// meets a missing battlefield; every battlefield call is guarded besides (logged and
// skipped when there is none). Main loop only, except EnqueueMessage.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/battle_debug_log.h"
#include "battle/battle_info.h"
#include "battle/battle_parser.h"
#include "battle/i_local_battle_commands.h"
#include "battle/local_battle_records.h"
#include "engine/core/component.h"
#include "engine/core/enum_table.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/thread_safe_queue.h"
#include "engine/data/json.h"
#include "game/model/battle_log_data.h"
#include "game/model/bench_data.h"
#include "game/model/shop_data.h"
#include "game/model/unit.h"
#include "game/model/unit_catalogue.h"

namespace Skarnvald {

class BattlePlayer;
class BattleReport;
class BattleSceneController;
class ConnectionSettings;
class IBattlefieldController;
class IBoardUnit;
class IntermissionData;
class PostMatchData;
namespace VelkorConnection {
class BattleConnection;
}

class BattleEngine : public engine::Component, public ILocalBattleCommands {
 public:
  enum class State {
    NONE = 0,
    INIT = 1,
    START = 2,
    BUY_ROUND = 3,
    BUY_ROUND_END = 4,
    PLAYBACK = 5,
    ROUND_END = 6,
    FINISH = 7
  };

  static constexpr const char* BATTLE_LOG_FOLDER_PATH = "Battle Logs";

  // The developer testing mode (the IBattleHost link; off without one).
  static bool IsInTestingMode();

  BattleEngine();
  ~BattleEngine() override;

  // Wiring done by the battle manager.
  void Attach(BattleParser* parser, VelkorConnection::BattleConnection* connection,
              BattleSceneController* sceneController);

  // --- events, in declaration order
  std::function<void()> OnSceneReady;  // assigned by the scene start-up
  engine::Event<BattleInfo&> OnEnterAndBattleSceneInitComplete;
  engine::Event<> OnStart;
  engine::Event<> OnCloseScene_Start;
  engine::Event<> OnCloseScene_Complete;
  engine::Event<> OnState_Buy;
  engine::Event<> OnState_BuyEnd;
  engine::Event<> OnState_Playback;
  engine::Event<> OnState_RoundEnd;
  engine::Event<> OnState_GameEnd;
  // Single slot: each assignment replaces the handler before, so a page that asks for the
  // status twice is answered once. Empty: the reply is not read.
  std::function<void(const PostMatchData&)> OnAction_MatchStatusReceived;
  engine::Event<> OnAction_Boost;
  engine::Event<const IntermissionData&> OnAction_IntermissionStart;
  engine::Event<const IntermissionData&> OnAction_IntermissionNext;
  engine::Event<const IntermissionData&> OnAction_IntermissionPick;
  engine::Event<> OnAction_IntermissionEnd;
  // Seconds, and the state after the message's own work.
  engine::Event<float, State> OnAction_Countdown;
  engine::Event<const std::shared_ptr<BattlePlayer>&> OnAction_ParticipantClicked;
  engine::Event<> OnAction_PlayerSelfLost;
  engine::Event<> OnAction_WaitingForOpponentsBattleToEnd;
  engine::Event<const std::shared_ptr<BattlePlayer>&> OnAction_PostRoundData;
  // All players by id, the own player (null while unknown).
  engine::Event<const BattleInfo::PlayerMap&, const std::shared_ptr<BattlePlayer>&> OnAction_BattlePlayersUpdated;
  engine::Event<const BattleLogData&> OnAction_PlayerSelfOwnedUnitCausedDamage;
  engine::Event<const std::shared_ptr<BenchData>&> OnAction_BenchUpdate;
  engine::Event<int> OnAction_ReleaseBenchPosition;
  engine::Event<const std::shared_ptr<ShopData>&> OnAction_ShopUpdate;
  engine::Event<const BattleInfo::UnitList&> OnAction_BoardUpdate;
  engine::Event<IBoardUnit*> OnAction_UnitUpgraded;
  engine::Event<float> OnPlaybackTimeUpdate;
  engine::Event<> OnLocalBattleBegin;
  engine::Event<> OnLocalBattleReset;
  engine::Event<> OnLocalBattleEnd;
  engine::Event<> OnLocalBenchIsEmpty;
  engine::Event<> OnLocalBenchOneUnitLeft;
  // The match socket dropped or failed and will be reopened (attempt, seconds until
  // then); it came back. For the battle page to show.
  engine::Event<int, float> OnAction_ConnectionLost;
  engine::Event<> OnAction_ConnectionRestored;

  // --- match
  void ConnectToMatch(const ConnectionSettings& settings);
  // Any thread: reads the message there (its document, and a round's reports, with the
  // catalogue the main loop handed over) and appends it to the inbound queue.
  void EnqueueMessage(std::string_view message, const UnitCatalogue* catalogue) {
    connectionMessageQueue.Push(BattleParser::ReadServerMessage(message, catalogue));
  }
  // The main loop's form, with the current catalogue.
  void EnqueueMessage(std::string_view message) { EnqueueMessage(message, UnitCatalogue::Current()); }
  std::size_t QueuedMessageCount() const { return connectionMessageQueue.Size(); }
  bool InboundQueueHeld() const { return holdQueueForScene_; }

  void MessageActionController(const engine::Json& token);
  // A message as the inbound queue holds it: a round read beforehand is adopted.
  void MessageActionController(BattleParser::ReadMessage& read);
  void SetEngineState(State state);
  void UpdateData(const engine::Json& token, BattleInfo& info, bool forceBoardUpdate);

  // --- scene and playback
  engine::Routine InitializeBattleScene(engine::Json messageToken, std::function<void()> OnComplete);
  void SetupBattlefieldController(BattleInfo& info, std::function<void()> OnComplete);
  void OnBattlefieldControllerAwakeCheck(IBattlefieldController* controller);
  void OnSceneLoadedCheck();
  void SceneReadyCheck();
  void CloseScene();
  void StartPlayback();
  void StopPlayback() { PlaybackIsRunning_ = false; }
  void WaitForOpponentsBattleToEnd();

  // --- commands the battle page gives
  void SellUnit(IBoardUnit* boardUnit);
  void SetGameSpeed(float timeScale);

  // --- testing-mode message log
  static inline std::vector<BattleDebugLog> DebugBattleDataLogs;
  static void DebugAddBattleDataLog(BattleDebugLog log);
  // The newest ROUND record, or null.
  static const BattleDebugLog* DebugGetLatestRoundData();
  static std::filesystem::path GetBattleLogPath();

  // --- local battles (tutorial and sandbox): the engine runs the buy rounds itself and
  // asks the REST API only for the fight. Defined in battle_engine_local.cpp.
  using LocalPlayerData = LocalBattle::LocalPlayerData;
  using LocalPlayer = LocalBattle::LocalPlayer;
  using LocalCaptain = LocalBattle::LocalCaptain;
  using LocalUpdateData = LocalBattle::LocalUpdateData;
  using LocalBenchData = LocalBattle::LocalBenchData;
  using LocalBoardData = LocalBattle::LocalBoardData;
  using LocalShopData = LocalBattle::LocalShopData;
  using LocalUnit = LocalBattle::LocalUnit;
  // The sides of the tutorial board: rows 0-2 and rows 3-5.
  enum class TutorialPlayerID { SELF = 0, AI = 1 };

  static constexpr const char* API_TUTORIAL_RUN_BATTLE = "tutorial/run-battle";
  static constexpr const char* API_TEST_RUN_MATCHUP = "test/run-matchup";
  static constexpr int LOCAL_BATTLE_ID_START = 1000;

  // The players message of the tutorial; the battle tutorial may replace it. Empty:
  // LocalTutorialPlayersData.
  std::string TutorialPlayersData;
  static std::string LocalTutorialPlayersData();
  std::string LocalCustomCreatePlayers() const;

  // A local fight request failed (the call, or a reply without a report): the battle
  // page can show the text and offer another try. The buy round goes on.
  engine::Event<const std::string&> OnLocalBattleFightFailed;
  bool LocalFightRequestRunning() const { return localFightRunning_; }

  void LocalInitCustomBattle(std::function<void()> OnBattleSceneSetupComplete);
  void LocalInitTutorialBattle(std::function<void()> OnBattleSceneSetupComplete);
  void LocalInit(std::function<void()> OnBattleSceneSetupComplete);

  // Player commands, handed over by the battle connection in local battles.
  void LocalBuyUnit(const std::string& unitID) override;
  void LocalSellUnit(const std::string& unitID) override;
  void LocalPlaceOnBoard(const std::string& unitID, engine::Vector2 boardPosition) override;
  void LocalPlaceUnitOnBench(const std::string& unitID, int benchPosition) override;
  void LocalSwapUnits(const std::string& unitIdA, const std::string& unitIdB) override;

  // Tutorial script.
  void LocalAddUnitsToShop(Unit::UnitType unitA, Unit::UnitType unitB, Unit::UnitType unitC);
  void LocalAddUnitToBoard(Unit::UnitType type, engine::Vector2 boardPosition);
  void LocalAddUnitsToBoard(const UnitList& units);
  void LocalRemoveTeamFromBoard(TutorialPlayerID side);
  void LocalPlayBattle();

  // Sandbox (developer menu).
  void LocalAddNewUnitToBench(const std::string& unitAddress);
  void LocalAddUnitToBoard(const std::string& unitAddress, engine::Vector2 boardPosition);
  void LocalResetBattle();

  std::string LocalCreateUpdateData();
  std::optional<int> LocalGetFreeBenchPosition() const;
  // Units of type and level of `unit` standing on the board or the bench, each once.
  int LocalFindUpgradeMatchesAmount(const Unit& unit) const;
  bool LocalCheckIfUnitWillUpgrade(const Unit& unit) const { return LocalFindUpgradeMatchesAmount(unit) > 1; }
  bool LocalCheckIfUnitIsUpgrade(const Unit& unit) const { return LocalFindUpgradeMatchesAmount(unit) == 3; }
  std::string LocalGetBattleID();
  void GetUnitsOnBoardAsJSon(
      const std::function<void(const std::vector<std::string>&, const std::vector<std::string>&)>& teams);
  static std::string BuildTeamJSonString(const std::vector<std::string>& units);
  void StartRoundEndTimer(int timeInMiliseconds);
  void ClearUnitsStartingOffBoard();

  // --- accessors
  State CurrentState() const { return CurrentState_; }
  const std::shared_ptr<BattleInfo>& CurrentBattleInfo() const { return CurrentBattleInfo_; }
  IBattlefieldController* BattlefieldController() const { return BattlefieldController_; }
  bool SceneIsReady() const { return SceneIsReady_; }
  bool SceneHasLoaded() const { return sceneHasLoaded_; }
  bool PlaybackIsRunning() const { return PlaybackIsRunning_; }
  bool IsWaitingForOpponents() const { return IsWaitingForOpponents_; }
  float PlaybackTickTimer() const { return playbackTickTimer_; }
  bool IsCustomBattle() const { return IsCustomBattle_.load(); }
  bool IsTutorialBattle() const { return IsTutorialBattle_.load(); }
  bool IsLocalBattle() const { return IsCustomBattle() || IsTutorialBattle(); }
  // Set by the local battle simulator when it starts a battle.
  void SetIsCustomBattle(bool value);
  void SetIsTutorialBattle(bool value);
  int customUnitBattleIdIncrementer = 0;
  int tweenIdRoundEndTimer = 0;

  BattleParser* Parser() const { return parser_; }
  VelkorConnection::BattleConnection* Connection() const;

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  // The battlefield, or null with a logged line naming what was skipped.
  IBattlefieldController* Battlefield(const char* what) const;
  void OnPlayersChanged();
  void OnUpdateParsed(const BattleParser::UpdateData& data, BattleInfo& info, bool forceBoardUpdate);
  void OnEnterComplete(const engine::Json& token);
  void RecordDebugLog(BattleParser::MessageActionType type, const engine::Json& token);
  void AdvancePlayback();
  // The close completion's resets (battlefield, scene flags, local-battle flags, checksums).
  void ResetAfterClose();
  void CloseSceneComplete();
  void DetachSceneHandlers();
  void HookConnectionEvents();
  void TellConnectionLocalBattle();

  // Local battles.
  void LocalStart(bool custom);
  void LocalQueueUpdate();
  std::shared_ptr<Unit> LocalFindUnitData(const std::string& unitID) const;
  void LocalCreateUnitOnBoard(const Unit& unit);
  void LocalCreateShopUnit(Unit::UnitType type);
  void LocalMoveUnitToBoardFromBench(const std::shared_ptr<Unit>& unit);
  void LocalUpgradeUnit(const std::shared_ptr<Unit>& newUnit);
  void LocalOnFightReply(const engine::Json& reply);
  void LocalOnFightReport(const std::shared_ptr<BattleReport>& report, const engine::Json& reply);
  void LocalFightFailed(const std::string& error);
  bool localFightRunning_ = false;

  engine::ThreadSafeQueue<BattleParser::ReadMessage> connectionMessageQueue;
  State CurrentState_ = State::NONE;
  std::shared_ptr<BattleInfo> CurrentBattleInfo_;
  IBattlefieldController* BattlefieldController_ = nullptr;
  bool sceneHasLoaded_ = false;
  bool SceneIsReady_ = false;
  bool PlaybackIsRunning_ = false;
  bool IsWaitingForOpponents_ = false;
  float playbackTickTimer_ = 0;
  std::atomic<bool> IsCustomBattle_{false};
  std::atomic<bool> IsTutorialBattle_{false};

  // Start-up after "enter": running, and the queue held until the battlefield is set up.
  bool startupRunning_ = false;
  bool closing_ = false;  // from CloseScene until its completion (or a new start-up)
  bool holdQueueForScene_ = false;
  std::uint64_t startupGeneration_ = 0;
  engine::Subscription awakeHandle_;

  BattleParser* parser_ = nullptr;
  // Live on the same node, but may be destroyed first.
  engine::Weak<VelkorConnection::BattleConnection> connection_;
  engine::Weak<BattleSceneController> sceneController_;
  engine::Subscription reconnectScheduledHandle_;
  engine::Subscription reconnectedHandle_;
};

inline constexpr engine::EnumEntry<BattleEngine::State> kBattleEngineStateEntries[] = {
    SKV_ENUM_ENTRY(BattleEngine::State, NONE),          SKV_ENUM_ENTRY(BattleEngine::State, INIT),
    SKV_ENUM_ENTRY(BattleEngine::State, START),         SKV_ENUM_ENTRY(BattleEngine::State, BUY_ROUND),
    SKV_ENUM_ENTRY(BattleEngine::State, BUY_ROUND_END), SKV_ENUM_ENTRY(BattleEngine::State, PLAYBACK),
    SKV_ENUM_ENTRY(BattleEngine::State, ROUND_END),     SKV_ENUM_ENTRY(BattleEngine::State, FINISH),
};
constexpr std::span<const engine::EnumEntry<BattleEngine::State>> EnumEntries(BattleEngine::State) {
  return kBattleEngineStateEntries;
}

}  // namespace Skarnvald
