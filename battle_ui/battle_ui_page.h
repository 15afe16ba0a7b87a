#pragma once
// The battle page (page state BATTLE_UI): the match interface over the battlefield. It
// decides which kind of battle it shows (online match, tutorial, developer sandbox), wires
// itself to the battle engine's events for that kind while shown, hands each event to the
// module that shows it, keeps the page-wide UI state and leaves the match.
//
// One show covers one match; OnHide removes every engine handler whatever kind was
// shown. The UI state and its change event are static: the modules follow them. Main
// loop only.
#include <memory>
#include <string>

#include "app/pages/game_page.h"
#include "battle/battle_engine.h"
#include "battle/battle_info.h"
#include "battle_ui/ui_state.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/model/battle_player.h"

namespace Skarnvald {

class BattleUI_InfoBoxUnit;
class BattleUI_Loading;
class BattleUI_Bench;
class BattleUI_BoardUnitCounter;
class BattleUI_Shop;
class BattleUI_ShopButton;
class BattleUI_BattleLog;
class BattleUI_ContextButtons;
class BattleUI_CountdownController;
class BattleUI_DebugMode;
class BattleUI_FightingCaptainsController;
class BattleUI_GoldGainSignController;
class BattleUI_ParticipantsController;
class BattleUI_SynergyController;
class BattleUI_UnitStatusBarController;
class BoardUnit;
class BattleUI_MatchPlacementEndScreen;
class IntermissionData;
class Intermission_Modal;
class BattlePlacementController;
class IPlacementBench;
class PageElement_TutorialSpeak;
class PostMatchData;

class BattleUI_Page : public engine::Cloneable<BattleUI_Page, GamePage> {
 public:
  using UIState = Skarnvald::UIState;
  enum class BattleKind { ONLINE, TUTORIAL, SANDBOX };

  static constexpr const char* PAGE_OPTIONS_IS_CUSTOM_BATTLE = "IS_CUSTOM_BATTLE";
  static constexpr const char* PAGE_OPTIONS_IS_TUTORIAL_BATTLE = "IS_TUTORIAL_BATTLE";

  // CLEAR until the first change; not reset when a match is left.
  static UIState CurrentUIState() { return currentUIState_; }
  static engine::Event<UIState>& OnUIStateChanged();

  // Modules of the template.
  engine::Weak<BattleUI_SynergyController> synergyController;
  engine::Weak<PageElement_TutorialSpeak> tutorialSpeak;
  engine::Weak<BattleUI_UnitStatusBarController> unitStatusBarController;
  engine::Weak<BattleUI_InfoBoxUnit> infoBoxUnit;
  engine::Weak<BattleUI_Shop> shopController;
  engine::Weak<BattleUI_ShopButton> shopButtonController;
  engine::Weak<BattleUI_Bench> benchController;
  // The army-size counter; handed to the battlefield when the match is set up.
  engine::Weak<BattleUI_BoardUnitCounter> boardUnitCounter;
  engine::Weak<BattleUI_BattleLog> battleLogController;
  engine::Weak<BattleUI_ParticipantsController> participantController;
  engine::Weak<BattleUI_FightingCaptainsController> fightingCaptainsController;
  engine::Weak<BattleUI_CountdownController> countdownController;
  engine::Weak<BattleUI_GoldGainSignController> goldGainSignController;
  engine::Weak<BattleUI_ContextButtons> contextButtons;
  engine::Weak<BattleUI_MatchPlacementEndScreen> endScreenController;
  // The open intermission dialog; dead once the dialog is gone.
  engine::Weak<Intermission_Modal> intermissionModal;
  engine::Weak<BattlePlacementController> placementController;
  // The sandbox HUD; set up only in sandbox battles.
  engine::Weak<BattleUI_DebugMode> debugMode;
  // The loading screen; shown only for online matches.
  engine::Weak<BattleUI_Loading> loadingScreen;
  // The bench module the placement input moves units on and off.
  IPlacementBench* placementBench() const;

  std::shared_ptr<BattlePlayer> PlayerSelf;
  bool isFirstBuyRound = true;
  bool isFirstPlayback = true;

  BattleKind Kind() const { return kind_; }
  // The engine handlers this show added (what OnHide removes).
  std::size_t EngineSubscriptionCount() const { return engineSubscriptions_.size(); }

  // Stores the state and raises the change event, even when the state stays the same.
  void SetUIState(UIState state);
  void LeaveBattle();
  void SetupBattleGUI();
  // Sandbox: the HUD, its reset clearing the battle log and its F1 hiding the info box.
  void SetupDebugMode();
  void AddExitConfirmAction();
  // Hides the loading screen when it still shows: at the start, or at the first round
  // state of a match whose start never came.
  void HideLoadingScreen();
  void UpdateUnitCount();

  // Engine handlers.
  void OnBattleEngineInit(BattleInfo* info);
  void OnBattleEngineStart();
  void OnStateBuyRound();
  void OnStateBuyRoundEnd();
  void OnStatePlayback();
  void OnStateRoundEnd();
  void OnStateGameEnd();
  void OnActionBoost() {}
  void OnPlayersUpdated(const BattleInfo::PlayerMap& players, const std::shared_ptr<BattlePlayer>& playerSelf);
  void OnBoardUpdate(const BattleInfo::UnitList& unitsOnBoard);
  void UpdateShop(const ShopData& data);
  void UpdateBench(const BenchData& data);
  void OnReleaseBenchPosition(int pos);
  void PlayerSelfLost();
  void StartCountdown(float startTime, BattleEngine::State engineState);
  void OnWaitingForOpponentsBattleToEnd();
  void OnPostRoundData(const std::shared_ptr<BattlePlayer>& player);
  void UpdateBattleLog(const BattleLogData& dataEntry);
  // The placement controller selected a unit (none: the selection was cleared).
  void UnitSelection(BoardUnit* boardUnit);
  void OnActionIntermissionStart(const IntermissionData& data);
  void OnActionIntermissionNext(const IntermissionData& data);
  void OnActionIntermissionPick(const IntermissionData& data);
  void OnActionIntermissionEnd();

  engine::Routine OnBeforeShow() override;
  engine::Routine OnShow() override;
  // The menu background is of no use under the battlefield: it goes.
  void OnShowComplete() override;
  void OnHide() override;

  static void RegisterComponentType();

 private:
  void SubscribeOnline(BattleEngine& engine);
  void SubscribeTutorial(BattleEngine& engine);
  void SubscribeAllKinds(BattleEngine& engine);
  // Asks the server for the standings and keeps them for the post-match page.
  void RequestMatchStatus(BattleEngine& engine);
  // The page after the match: the post-match page when standings are stored, else main.
  static void ShowPageAfterMatch();
  // The end screen's sequence, its exit action set; the spectate action too when asked.
  void SetupEndScreen(bool withSpectate);
  void LeaveBattleAfterEffects();

  static inline UIState currentUIState_ = UIState::CLEAR;
  BattleKind kind_ = BattleKind::ONLINE;
  engine::Subscriptions engineSubscriptions_;
  engine::Subscription unitSelectionSubscription_;
};

}  // namespace Skarnvald
