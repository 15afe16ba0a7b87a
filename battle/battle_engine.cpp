/*
 * Runs a match from its server messages. A message goes from the socket's callback through the
 * queue to MessageActionController, which refreshes the players, does the action's work on the
 * parser, model and battlefield, and tells the page through events. An enter message starts
 * InitializeBattleScene, whose two signals, scene loaded and battlefield awake, meet in
 * SceneReadyCheck before set-up releases the queue. CloseScene stops the match at once but can
 * leave the resets to its completion, and startupGeneration_ marks callbacks of a closed start-up
 * as stale.
 */
#include "battle/battle_engine.h"

#include <system_error>
#include <utility>

#include "battle/battle_config.h"
#include "battle/battle_connection.h"
#include "battle/battle_scene_controller.h"
#include "battle/i_battle_host.h"
#include "battle/i_battle_page.h"
#include "battle/i_battlefield_controller.h"
#include "battle/i_board_unit.h"
#include "engine/core/links.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/data/prefs.h"
#include "game/helpers/util.h"
#include "game/model/battle_player.h"
#include "game/model/battle_report.h"
#include "game/model/intermission_data.h"
#include "game/model/post_match_data.h"
#include "game/model/unit.h"
#include "online/data_manager.h"

namespace Skarnvald {
namespace {

using MessageActionType = BattleParser::MessageActionType;

}  // namespace

// The model exists from the start, so code that dereferences CurrentBattleInfo_ before the first
// enter finds an empty one and not null.
BattleEngine::BattleEngine() : CurrentBattleInfo_(std::make_shared<BattleInfo>()) {}

BattleEngine::~BattleEngine() = default;

void BattleEngine::Attach(BattleParser* parser, VelkorConnection::BattleConnection* connection,
                          BattleSceneController* sceneController) {
  parser_ = parser;
  connection_ = connection;
  sceneController_ = sceneController;
}

VelkorConnection::BattleConnection* BattleEngine::Connection() const { return connection_.Get(); }

void BattleEngine::SetIsCustomBattle(bool value) {
  IsCustomBattle_ = value;
  TellConnectionLocalBattle();
}

void BattleEngine::SetIsTutorialBattle(bool value) {
  IsTutorialBattle_ = value;
  TellConnectionLocalBattle();
}

// The connection is told the OR of both flags after each change of either, so clearing the custom
// flag while the tutorial flag is set still sends true.
void BattleEngine::TellConnectionLocalBattle() {
  if (VelkorConnection::BattleConnection* connection = connection_.Get()) connection->SetLocalBattle(IsLocalBattle());
}

IBattlefieldController* BattleEngine::Battlefield(const char* what) const {
  if (!BattlefieldController_)
    engine::Log::Warning(std::string("BattleEngine | no battlefield set up, skipped: ") + what);
  return BattlefieldController_;
}

// --- match

void BattleEngine::ConnectToMatch(const ConnectionSettings& settings) {
  VelkorConnection::BattleConnection* connection = connection_.Get();
  if (!connection) {
    engine::Log::Error("BattleEngine | ConnectToMatch without a battle connection");
    return;
  }
  // The match ID is read when the socket opens and is not captured here, so the join uses the
  // settings the connection holds at that moment.
  connection->OnOpen = [connection] { connection->ConnectToMatch(connection->CurrentConnectionSettings().MatchID); };
  connection->OnDisconnected = [] {};
  // The socket's thread reads each message as it arrives; the main loop takes it read.
  connection->OnMessage = [this, catalogue = UnitCatalogue::Current()](const std::string& text) {
    EnqueueMessage(text, catalogue);
  };
  // Messages of an earlier match must not reach this one.
  connectionMessageQueue.Clear();
  // Subscribed before the socket starts, so trouble with the very first attempt is reported too.
  HookConnectionEvents();
  connection->StartWSConnection(settings);
}

void BattleEngine::HookConnectionEvents() {
  VelkorConnection::BattleConnection* connection = connection_.Get();
  // A held handle means both hooks are in place. Without this check a second ConnectToMatch would
  // subscribe again and the page would get each event twice.
  if (reconnectScheduledHandle_ || !connection) return;
  reconnectScheduledHandle_ = connection->OnReconnectScheduled.Add(
      [this](int attempt, float delay) { OnAction_ConnectionLost.Invoke(attempt, delay); });
  reconnectedHandle_ = connection->OnReconnected.Add([this] { OnAction_ConnectionRestored.Invoke(); });
}

void BattleEngine::Update() {
  // Held messages keep their order and are worked off one per frame after the release: three of
  // them take three frames. The playback clock below runs on during the hold.
  if (!holdQueueForScene_) {
    if (auto message = connectionMessageQueue.TryPop()) {
      // Text that could not be read still comes through the queue, as a missing token with its
      // error, and uses up this frame's turn.
      if (message->token.IsMissing()) {
        engine::Log::Error("BattleEngine | dropped a server message that is not JSON: " + message->error);
      } else {
        MessageActionController(*message);
      }
    }
  }
  AdvancePlayback();
}

void BattleEngine::OnDestroy() {
  if (VelkorConnection::BattleConnection* connection = connection_.Get()) {
    // OnMessage and both subscriptions capture this, so a connection that outlives the engine must
    // lose them here.
    connection->OnOpen = nullptr;
    connection->OnDisconnected = nullptr;
    connection->OnMessage = nullptr;
    reconnectScheduledHandle_.Reset();
    reconnectedHandle_.Reset();
  }
  DetachSceneHandlers();
}

void BattleEngine::MessageActionController(const engine::Json& token) {
  // Only the token is set: nothing was read beforehand, so for a round AdoptRound has just the
  // document to work from.
  BattleParser::ReadMessage read;
  read.token = token;
  MessageActionController(read);
}

void BattleEngine::MessageActionController(BattleParser::ReadMessage& read) {
  const engine::Json& token = read.token;
  const MessageActionType action = BattleParser::ParseWSMessage(token);
  if (action == MessageActionType::NONE) {
    Util::Log("BattleEngine | dropped a message without a known action");
    return;
  }
  if (!parser_) {
    engine::Log::Error("BattleEngine | no parser attached; message dropped");
    return;
  }

  // A finished match is over for good: a late round message would start playback again
  // under the end screen. Only a new battle's enter leaves FINISH.
  if (CurrentState_ == State::FINISH && action != MessageActionType::ENTER && action != MessageActionType::STATUS &&
      action != MessageActionType::FINISH) {
    engine::Log::Warning("BattleEngine | the match has finished: dropped a late \"" + token["action"].GetString() +
                         "\" message");
    return;
  }

  // An enter that finds a battlefield up and not closing starts no scene; it only goes through the
  // shared steps below.
  if (action == MessageActionType::ENTER && (!BattlefieldController_ || closing_)) {
    if (startupRunning_) {
      Util::Log("BattleEngine | enter while the battle scene starts up: no second start-up");
    } else {
      // CloseScene raises the counter, so a set-up that completes after a close cannot release the
      // queue of a later battle. Started at 4 and closed at 5, the late completion compares 4 with
      // 5 and does nothing.
      const std::uint64_t generation = startupGeneration_;
      StartRoutine(InitializeBattleScene(token, [this, token, generation] {
        if (generation == startupGeneration_) OnEnterComplete(token);
      }));
    }
  }

  // InitializeBattleScene swaps in a new model, so the pointer is read only after that call.
  // Holding a shared_ptr keeps this model alive while handlers run, even if one of them replaces
  // CurrentBattleInfo_.
  std::shared_ptr<BattleInfo> info = CurrentBattleInfo_;
  parser_->ParsePlayersData(token, *info, [this] { OnPlayersChanged(); });

  switch (action) {
    case MessageActionType::ENTER: break;
    case MessageActionType::START:
      // Handlers of OnStart run before the change and still read the earlier state.
      OnStart.Invoke();
      SetEngineState(State::START);
      break;
    case MessageActionType::BUY_ROUND:
      // OnState_Buy goes out first, before the board units are reset and this message's shop,
      // bench and board are applied.
      SetEngineState(State::BUY_ROUND);
      PlaybackIsRunning_ = false;
      if (IBattlefieldController* bf = Battlefield("buy round reset")) bf->HideAndResetAllBoardUnitsForBuyRound();
      // Forced, because the reset above has hidden the board units: they must be placed again even
      // if the board itself has not changed.
      UpdateData(token, *info, true);
      break;
    case MessageActionType::BUY_ROUND_END: SetEngineState(State::BUY_ROUND_END); break;
    case MessageActionType::ROUND:
      info->ResetForNewRound();
      // The units are pooled and assigned as soon as the round is adopted, so START_ROUND only has
      // to place them and start the clock.
      parser_->AdoptRound(read, *info, [this, info] {
        if (IBattlefieldController* bf = Battlefield("round unit pool")) {
          bf->UpdateBoardUnitPool(*info);
          bf->AssignBoardsAndUnitsToPlayers(*info);
        }
      });
      break;
    case MessageActionType::START_ROUND:
      if (IBattlefieldController* bf = Battlefield("placing the round's units"))
        bf->PlaceBoardUnitsOnBoard(*info, false);
      // Comes before the state change, so OnState_Playback handlers find the units placed, the
      // timer at 0 and playback running.
      StartPlayback();
      SetEngineState(State::PLAYBACK);
      break;
    case MessageActionType::END_ROUND: SetEngineState(State::ROUND_END); break;
    case MessageActionType::UPDATE_DATA: UpdateData(token, *info, false); break;
    case MessageActionType::CATCH_UP_INTERMISSION:
      // Without subscribers the document is not turned into IntermissionData at all, here and in
      // the next two cases.
      if (OnAction_IntermissionStart.HasSubscribers())
        OnAction_IntermissionStart.Invoke(IntermissionData::IntermissionDataFromToken(token));
      break;
    case MessageActionType::CATCH_UP_NEXT:
      if (OnAction_IntermissionNext.HasSubscribers())
        OnAction_IntermissionNext.Invoke(IntermissionData::IntermissionDataFromToken(token));
      UpdateData(token, *info, false);
      break;
    case MessageActionType::CATCH_UP_PICK:
      if (OnAction_IntermissionPick.HasSubscribers())
        OnAction_IntermissionPick.Invoke(IntermissionData::IntermissionDataFromToken(token));
      break;
    case MessageActionType::CATCH_UP_END: OnAction_IntermissionEnd.Invoke(); break;
    case MessageActionType::STATUS:
      if (OnAction_MatchStatusReceived) {
        // A copy: the handler may assign the slot again.
        auto handler = OnAction_MatchStatusReceived;
        handler(PostMatchData::PostMatchDataFromToken(token));
      }
      break;
    case MessageActionType::FINISH:
      // Stored before the state changes, so OnState_GameEnd handlers can already fetch the result.
      DataManager::LatestPostMatchData(std::make_shared<PostMatchData>(PostMatchData::PostMatchDataFromToken(token)));
      SetEngineState(State::FINISH);
      break;
    case MessageActionType::NONE: break;
  }

  // Comes after the switch so that the event carries the new state: 30000 ms in a buy round
  // message is passed on as 30.0 with BUY_ROUND.
  BattleParser::ParseCountdown(token, [this](int milliseconds) {
    OnAction_Countdown.Invoke(static_cast<float>(milliseconds) / 1000.0f, CurrentState_);
  });
  RecordDebugLog(action, token);
}

void BattleEngine::RecordDebugLog(MessageActionType type, const engine::Json& token) {
  // Checked before the record is built, because its constructor writes the whole message back to
  // text.
  if (!IsInTestingMode()) return;
  if (!CurrentBattleInfo_ || CurrentBattleInfo_->GameID.empty()) return;
  DebugAddBattleDataLog(BattleDebugLog(CurrentBattleInfo_->GameID, type, token));
}

void BattleEngine::OnPlayersChanged() {
  std::shared_ptr<BattleInfo> info = CurrentBattleInfo_;
  if (BattlefieldController_) BattlefieldController_->UpdateBoardCaptains(*info);
  // The event passes the map by reference, so a model without players needs an empty map that
  // outlives the call.
  static const BattleInfo::PlayerMap kNoPlayers;
  OnAction_BattlePlayersUpdated.Invoke(info->Players ? *info->Players : kNoPlayers, info->GetPlayerSelf());
  // No memory of an earlier report is kept here: handlers must cope with the event coming again on
  // later player changes while the check still holds.
  if (info->CheckIfPlayerSelfHasLost()) OnAction_PlayerSelfLost.Invoke();
  if (info->CheckIfPlayerPostRoundDataExists()) OnAction_PostRoundData.Invoke(info->GetPlayerSelf());
}

void BattleEngine::SetEngineState(State state) {
  // Stored before the event goes out, so a handler that asks for CurrentState gets the new one.
  // Setting the same state again raises its event again.
  CurrentState_ = state;
  Util::Log("BattleEngine | SetEngineState", engine::EnumName(state));
  switch (state) {
    case State::BUY_ROUND: OnState_Buy.Invoke(); break;
    case State::BUY_ROUND_END: OnState_BuyEnd.Invoke(); break;
    case State::PLAYBACK: OnState_Playback.Invoke(); break;
    case State::ROUND_END: OnState_RoundEnd.Invoke(); break;
    case State::FINISH: OnState_GameEnd.Invoke(); break;
    case State::NONE:
    case State::INIT:
    case State::START: break;
  }
}

void BattleEngine::UpdateData(const engine::Json& token, BattleInfo& info, bool forceBoardUpdate) {
  if (!parser_) return;
  parser_->ParseActionUpdateData(token, info, [this, &info, forceBoardUpdate](const BattleParser::UpdateData& data) {
    OnUpdateParsed(data, info, forceBoardUpdate);
  });
}

// Works in three steps: fill in the board units of the shop and bench data, bring the battlefield
// into line, then raise the events. Handlers therefore get data whose BoardUnits are already set.
// Without a battlefield the first two steps are skipped, but the events still go out.
void BattleEngine::OnUpdateParsed(const BattleParser::UpdateData& data, BattleInfo& info, bool forceBoardUpdate) {
  const bool board = data.boardUpdated || forceBoardUpdate;
  if (!data.shopData && !data.benchData && !board) return;
  IBattlefieldController* bf = Battlefield("applying an update to the board units");

  if (data.shopData) {
    Util::Log("Shop updated!");
    if (bf) data.shopData->BoardUnits = bf->GetBoardUnits(data.shopData->Units);
  }
  if (data.benchData) {
    Util::Log("Bench Updated");
    if (bf) data.benchData->BoardUnits = bf->GetBoardUnitsForBench(data.benchData->Units);
  }
  if (board) {
    Util::Log("Board updated!");
    if (bf) {
      if (CurrentState_ == State::ROUND_END) {
        bf->ResetBattleBoardOrientations();
        bf->BoardCaptainsVisibilityController();
      }
      bf->AssignBoardsAndUnitsToPlayers(info);
      bf->UpdateBoardUnitPool(info);
    }
  } else if (bf) {
    bf->UpdateBoardUnitPool(info);
  }

  if (data.shopData) OnAction_ShopUpdate.Invoke(data.shopData);
  if (data.benchData) OnAction_BenchUpdate.Invoke(data.benchData);
  if (board) {
    // Placing comes before OnAction_BoardUpdate, so its handlers find the units in position. While
    // the own player is unknown they get an empty list.
    if (bf) bf->PlaceBoardUnitsOnBoard(info, true);
    std::shared_ptr<BattlePlayer> self = info.GetPlayerSelf();
    OnAction_BoardUpdate.Invoke(self ? self->GetAllUnitsOnBoard() : BattleInfo::UnitList{});
  }
}

// --- battle scene

engine::Routine BattleEngine::InitializeBattleScene(engine::Json messageToken, std::function<void()> OnComplete) {
  // A new battle during a close: the old one's battlefield and flags go now.
  if (closing_) ResetAfterClose();
  const std::uint64_t generation = startupGeneration_;
  startupRunning_ = true;
  holdQueueForScene_ = true;
  SetEngineState(State::INIT);
  CurrentBattleInfo_ = std::make_shared<BattleInfo>();

  // Shared with the page's callback, which may run at once or frames later, even after this
  // routine has ended; a plain local could be gone by then.
  auto shown = std::make_shared<bool>(false);
  if (IBattlePage* page = engine::Links::Get<IBattlePage>()) {
    page->ShowBattlePage([shown] { *shown = true; });
  } else {
    *shown = true;
  }
  if (!*shown) {
    // A named awaiter: g++ 12 mishandles temporaries of a co_await that does not suspend.
    engine::Until pageShown([shown] { return *shown; });
    co_await pageShown;
  }
  if (generation != startupGeneration_) co_return;  // closed while the page came up

  if (parser_) BattleParser::ParseActionEnter(messageToken, *CurrentBattleInfo_);
  // Both signals and OnSceneReady are wired before LoadBattleScene is called, so one raised during
  // that call is not missed. Either may come first.
  awakeHandle_ = IBattlefieldController::OnBattlefieldControllerAwake.Add(
      [this](IBattlefieldController* controller) { OnBattlefieldControllerAwakeCheck(controller); });
  OnSceneReady = [this, OnComplete] { SetupBattlefieldController(*CurrentBattleInfo_, OnComplete); };
  if (BattleSceneController* scenes = sceneController_.Get()) {
    scenes->OnSceneLoaded = [this] { OnSceneLoadedCheck(); };
    scenes->LoadBattleScene();
  } else {
    engine::Log::Error("BattleEngine | no battle scene controller; the battle scene cannot load");
  }
}

void BattleEngine::SetupBattlefieldController(BattleInfo& info, std::function<void()> OnComplete) {
  IBattlefieldController* bf = Battlefield("battlefield set-up");
  if (!bf) return;
  bf->Setup(info, [OnComplete] {
    if (OnComplete) OnComplete();
  });
}

void BattleEngine::OnEnterComplete(const engine::Json& token) {
  startupRunning_ = false;
  // Releasing the queue handles nothing by itself: Update takes the first held message later,
  // after the subscribers below have seen the finished set-up.
  holdQueueForScene_ = false;
  std::shared_ptr<BattleInfo> info = CurrentBattleInfo_;
  OnEnterAndBattleSceneInitComplete.Invoke(*info);
  RecordDebugLog(MessageActionType::ENTER, token);
}

void BattleEngine::OnBattlefieldControllerAwakeCheck(IBattlefieldController* controller) {
  BattlefieldController_ = controller;
  SceneReadyCheck();
}

void BattleEngine::OnSceneLoadedCheck() {
  sceneHasLoaded_ = true;
  SceneReadyCheck();
}

// Runs on both signals and passes on the second. If the battlefield awakes first, sceneHasLoaded_
// is still false and this returns; the load report then gets through. SceneIsReady_ stops further
// calls from repeating the set-up until ResetAfterClose clears it.
void BattleEngine::SceneReadyCheck() {
  if (SceneIsReady_ || !sceneHasLoaded_ || !BattlefieldController_) return;
  SceneIsReady_ = true;
  // Calls a copy, so the handler may assign OnSceneReady again while it runs.
  if (auto ready = OnSceneReady) ready();
}

// After this a late load or awake report no longer reaches SceneReadyCheck, which matters when a
// start-up is closed halfway.
void BattleEngine::DetachSceneHandlers() {
  awakeHandle_.Reset();
  if (BattleSceneController* scenes = sceneController_.Get()) scenes->OnSceneLoaded = nullptr;
}

void BattleEngine::CloseScene() {
  // A start-up still under way stops here; its late completions are ignored.
  ++startupGeneration_;
  startupRunning_ = false;
  holdQueueForScene_ = false;

  if (BattlefieldController_) BattlefieldController_->Close();
  if (VelkorConnection::BattleConnection* connection = connection_.Get()) {
    connection->Close();
    // The callback goes before the queue is emptied; the other way round, a message could be added
    // after the clear.
    connection->OnMessage = nullptr;
  }
  // Nothing of this match may leak into the next one.
  connectionMessageQueue.Clear();
  PlaybackIsRunning_ = false;
  DetachSceneHandlers();
  // Subscribers still find the battlefield and the scene flags; the resets come with the
  // close completion. Until then a new "enter" starts a fresh start-up (see OnMessage).
  closing_ = true;
  OnCloseScene_Start.Invoke();
  // Closed before the scene came up: there is nothing to tear down, so reset at once.
  if (!sceneHasLoaded_) ResetAfterClose();

  BattleSceneController* scenes = sceneController_.Get();
  if (!scenes) {
    CloseSceneComplete();
    return;
  }
  // Assigned before the unload is requested, so a report that comes during the call is caught.
  scenes->OnSceneUnloaded = [this] { CloseSceneComplete(); };
  // With nothing loaded or loading there is nothing to wait for.
  if (!scenes->UnloadBattleScene()) CloseSceneComplete();
}

// Reached from three places: a close before the scene had loaded, the close completion, and a new
// start-up during a close. Clearing closing_ lets whichever comes first do the work and the
// completion skip it.
void BattleEngine::ResetAfterClose() {
  closing_ = false;
  BattlefieldController_ = nullptr;
  sceneHasLoaded_ = false;
  SceneIsReady_ = false;
  // Uses the setters and not the fields, so the connection is told to leave local mode as well.
  SetIsCustomBattle(false);
  SetIsTutorialBattle(false);
  if (parser_) parser_->ResetTokenCheckSums();
}

void BattleEngine::CloseSceneComplete() {
  if (BattleSceneController* scenes = sceneController_.Get()) scenes->OnSceneUnloaded = nullptr;
  // A start-up that began during the close has done the resets already and owns the
  // flags now.
  if (closing_) ResetAfterClose();
  // Raised even when a new start-up has taken over, so handlers may find the next battle already
  // under way.
  OnCloseScene_Complete.Invoke();
}

// --- playback clock

void BattleEngine::StartPlayback() {
  // Works out the end time that AdvancePlayback compares with, so the round's reports must be in
  // the model by now.
  CurrentBattleInfo_->CalculateLastGameTickTimeAndFindLongestReport();
  PlaybackIsRunning_ = true;
  IsWaitingForOpponents_ = false;
  playbackTickTimer_ = 0;
}

void BattleEngine::WaitForOpponentsBattleToEnd() {
  // AdvancePlayback can meet its condition frame after frame; the flag limits the event to once
  // per playback, until StartPlayback clears it.
  if (IsWaitingForOpponents_) return;
  IsWaitingForOpponents_ = true;
  OnAction_WaitingForOpponentsBattleToEnd.Invoke();
}

void BattleEngine::AdvancePlayback() {
  if (!PlaybackIsRunning_) return;
  playbackTickTimer_ += engine::Time::deltaTime();
  OnPlaybackTimeUpdate.Invoke(playbackTickTimer_);
  std::shared_ptr<BattleInfo> info = CurrentBattleInfo_;
  // Applies when the own player's fight is the shortest. If that report ends at 12 s and
  // LastGameTickTimeInSeconds is 20, waiting begins on the first frame past 12 s, while the clock
  // runs on to 20 s plus the end delay.
  if (!IsWaitingForOpponents_ && info->ShortestBattleReport && info->IsPlayerInShortestReport() &&
      playbackTickTimer_ > info->ShortestBattleReport->LastReportTickTimeInSeconds()) {
    WaitForOpponentsBattleToEnd();
  }
  // Only the clock stops here; the engine state is left as it is.
  if (playbackTickTimer_ > info->LastGameTickTimeInSeconds + BattleConfig::END_ROUND_DELAY_IN_SECONDS)
    PlaybackIsRunning_ = false;
}

// --- commands

void BattleEngine::SellUnit(IBoardUnit* boardUnit) {
  if (!boardUnit) return;
  std::shared_ptr<Unit> unit = boardUnit->UnitData();
  // A unit without data, or a connection that is gone, sends no command, yet the status bar is
  // still hidden.
  if (VelkorConnection::BattleConnection* connection = connection_.Get(); unit && connection)
    connection->SellUnit(unit->BattleID);
  boardUnit->ToggleStatusBar(false);
}

void BattleEngine::SetGameSpeed(float timeScale) { engine::Time::SetTimeScale(timeScale); }

// --- testing-mode log

void BattleEngine::DebugAddBattleDataLog(BattleDebugLog log) {
  if (!IsInTestingMode()) return;
  // Other kinds are turned away before the clear, so they cannot wipe the stored round. The list
  // thus holds at most one record after an add.
  if (log.type != MessageActionType::ROUND) return;
  DebugBattleDataLogs.clear();
  DebugBattleDataLogs.push_back(std::move(log));
}

bool BattleEngine::IsInTestingMode() {
  const IBattleHost* host = engine::Links::Get<IBattleHost>();
  return host && host->IsInTestingMode();
}

// The result points into the vector, so it must not be kept past the next stored round, which
// clears the list.
const BattleDebugLog* BattleEngine::DebugGetLatestRoundData() {
  for (auto it = DebugBattleDataLogs.rbegin(); it != DebugBattleDataLogs.rend(); ++it)
    if (it->type == MessageActionType::ROUND) return &*it;
  return nullptr;
}

std::filesystem::path BattleEngine::GetBattleLogPath() {
  std::filesystem::path folder = engine::Prefs::DefaultPath().parent_path() / BATTLE_LOG_FOLDER_PATH;
  std::error_code ec;
  // With an error_code the call does not throw, and an existing folder is no error. After a
  // failure the path is still returned, so callers cannot take it as proof that the folder exists.
  std::filesystem::create_directories(folder, ec);
  if (ec) engine::Log::Error("BattleEngine | cannot create the battle log folder: " + ec.message());
  return folder;
}

}  // namespace Skarnvald
