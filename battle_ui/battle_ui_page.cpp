/*
 * Runs the battle page from its first show until the match is left. OnBeforeShow decides between
 * online, tutorial and sandbox, starts the local kinds and subscribes to the engine's events; the
 * handlers then pass each event on to the shop, bench, log, countdown and other panels. The page
 * itself keeps little: the UI state, the own player and two first-round flags. Leaving goes
 * through LeaveBattle, which empties the effects pool before it picks the next page and closes the
 * scene. Callbacks that can outlive the page hold it weakly, and a panel absent from the template
 * is skipped.
 */
#include "battle_ui/battle_ui_page.h"

#include "app/media/audio_manager.h"
#include "app/media/bank_container.h"
#include "app/pages/back_logic.h"
#include "app/pages/gui_manager.h"
#include "app/pages/i_background_manager.h"
#include "app/pages/modal_manager.h"
#include "app/pages/page_manager.h"
#include "battle/battle_connection.h"
#include "battle/battle_manager.h"
#include "battle/i_vfx_pool.h"
#include "battle_ui/battle_log/battle_ui_battle_log.h"
#include "battle_ui/battle_menu/battle_menu_modal.h"
#include "battle_ui/battle_page_link.h"
#include "battle_ui/battle_ui_synergy_controller.h"
#include "battle_ui/bench/battle_ui_bench.h"
#include "battle_ui/bench/battle_ui_board_unit_counter.h"
#include "battle_ui/debug_mode/battle_ui_debug_mode.h"
#include "battle_ui/info_box/battle_ui_info_box_unit.h"
#include "battle_ui/intermission/intermission_modal.h"
#include "battle_ui/loading/battle_ui_loading.h"
#include "battle_ui/match_end/battle_ui_match_placement_end_screen.h"
#include "battle_ui/placement/battle_placement_controller.h"
#include "battle_ui/players/battle_ui_fighting_captains_controller.h"
#include "battle_ui/players/battle_ui_participants_controller.h"
#include "battle_ui/round_hud/battle_ui_context_buttons.h"
#include "battle_ui/round_hud/battle_ui_countdown_controller.h"
#include "battle_ui/round_hud/battle_ui_gold_gain_sign_controller.h"
#include "battle_ui/shop/battle_ui_shop.h"
#include "battle_ui/shop/battle_ui_shop_button.h"
#include "battle_ui/status/battle_ui_unit_status_bar_controller.h"
#include "battle_ui/tutorial/battle_tutorial.h"
#include "battle_ui/tutorial/page_element_tutorial_speak.h"
#include "battlefield/battle_board.h"
#include "battlefield/battlefield_cast.h"
#include "battlefield/battlefield_controller.h"
#include "battlefield/board_unit.h"
#include "engine/content/component_registry.h"
#include "engine/core/enum_table.h"
#include "engine/core/log.h"
#include "game/helpers/page_state.h"
#include "game/helpers/util.h"
#include "game/model/post_match_data.h"
#include "online/data_manager.h"

namespace Skarnvald {

// The event is created on first use and belongs to no page instance, so modules can subscribe
// whether or not a page exists yet.
engine::Event<UIState>& BattleUI_Page::OnUIStateChanged() {
  static engine::Event<UIState> event;
  return event;
}

void BattleUI_Page::SetUIState(UIState state) {
  Util::Log("SetUIState: ", std::string(engine::EnumName(state)));
  // The state is stored before the event goes out, so a handler that asks for the current state
  // sees the new one. Setting the same state again still notifies.
  currentUIState_ = state;
  if (OnUIStateChanged().HasSubscribers()) OnUIStateChanged().Invoke(state);
}

// --- showing

engine::Routine BattleUI_Page::OnBeforeShow() {
  // Standings of an earlier match must not reach this match's post-match page.
  DataManager::LatestPostMatchData(nullptr);
  // The page can be shown for match after match; subscriptions kept from an earlier show would run
  // every handler twice.
  engineSubscriptions_.Clear();
  BattleEngine* engine = BattleManager::Engine();
  PageOptionsPtr options = CurrentPageOptions();
  // The sandbox flag wins when both flags are set, and a page shown without options counts as an
  // online match.
  const bool custom = options && options->GetBool(PAGE_OPTIONS_IS_CUSTOM_BATTLE);
  const bool tutorial = !custom && options && options->GetBool(PAGE_OPTIONS_IS_TUTORIAL_BATTLE);
  kind_ = custom ? BattleKind::SANDBOX : tutorial ? BattleKind::TUTORIAL : BattleKind::ONLINE;
  engine::Weak<BattleUI_Page> self(this);
  BattleUI_Loading* loading = loadingScreen.Get();
  if (loading) {
    // The loading screen belongs to online matches: Setup prepares it here, and StartMatchEntry
    // follows once the battle info has arrived. Local battles, or a page without an engine, hide
    // it at once, since no start event would take it away.
    if (kind_ == BattleKind::ONLINE && engine)
      loading->Setup();
    else
      loading->Hide();
  }

  if (!engine) {
    engine::Log::Error("BattleUI_Page | no battle engine: the page shows without a match");
  } else if (kind_ == BattleKind::SANDBOX) {
    SetUIState(UIState::DEBUG);
    // The init reports back through a callback, by which time the page may be gone. Null stands
    // for the battle info a local battle does not have, and the debug HUD comes after bench, shop
    // and placement are initialised.
    engine->LocalInitCustomBattle([self] {
      BattleUI_Page* p = self.Get();
      if (!p) return;
      p->OnBattleEngineInit(nullptr);
      p->SetupDebugMode();
    });
  } else {
    SetUIState(UIState::PLAYING);
    if (kind_ == BattleKind::TUTORIAL) {
      // Subscribed before the init is requested, so that shop, board and player updates raised
      // while the tutorial sets itself up reach the page.
      SubscribeTutorial(*engine);
      engine->LocalInitTutorialBattle([self] {
        BattleUI_Page* p = self.Get();
        if (!p) return;
        p->OnBattleEngineInit(nullptr);
        if (auto* tutorial = p->node()->GetComponent<BattleTutorial>())
          tutorial->Init(p);
        else
          engine::Log::Error("BattleUI_Page | the page template has no BattleTutorial: the tutorial does not start");
      });
    } else {
      // A modal still open from the menus would otherwise cover the match.
      if (ModalManager* modals = GUIManager::Page() ? GUIManager::Modal() : nullptr) modals->Hide(true);
      SubscribeOnline(*engine);
      SetupBattleGUI();
    }
  }
  if (engine) SubscribeAllKinds(*engine);
  // Armed on every show, since an interception is used up by the back press it handles.
  AddExitConfirmAction();
  co_await engine::NextFrame();
}

engine::Routine BattleUI_Page::OnShow() {
  // The match has its own music: the menu's stops here.
  if (BankContainer* banks = AudioManager::SoundBanks())
    if (banks->Music) banks->Music->battle.Play();
  // Runs the completion that ShowBattlePage stored. Provided() gives null when the world's link is
  // of another kind, and then nobody is waiting.
  if (BattlePageLink* link = BattlePageLink::Provided()) link->PageShown();
  co_await engine::NextFrame();
}

void BattleUI_Page::OnShowComplete() {
  // Done after the show has completed, so the old background is still there while the page comes
  // in.
  if (IBackgroundManager* background = GUIManager::Background()) background->UnloadCurrentBackground();
}

void BattleUI_Page::OnHide() {
  GamePage::OnHide();
  // Ends the engine events for a hidden page. OnAction_MatchStatusReceived is a plain function on
  // the engine and not one of these subscriptions, so a status reply is still handled after the
  // page has hidden.
  engineSubscriptions_.Clear();
  unitSelectionSubscription_.Reset();
  if (BattleUI_Loading* loading = loadingScreen.Get()) loading->Hide();
  // The pointer is taken back only while it is still this page's counter; one installed by
  // somebody else must stay.
  if (BattlefieldController* battlefield = CurrentBattlefieldController();
      battlefield && battlefield->boardUnitCounterController == boardUnitCounter.Get())
    battlefield->boardUnitCounterController = nullptr;
}

void BattleUI_Page::SubscribeOnline(BattleEngine& e) {
  engine::Weak<BattleUI_Page> self(this);
  // Wraps a handler that takes the page by reference into one that holds it weakly and does
  // nothing once the page is gone. The arguments are passed on as lvalues, so handlers can take
  // them by reference, as the one for BattleInfo& does.
  auto call = [self](auto fn) {
    return [self, fn](auto&&... args) {
      if (BattleUI_Page* p = self.Get()) fn(*p, args...);
    };
  };
  auto& s = engineSubscriptions_;
  s += e.OnEnterAndBattleSceneInitComplete.Add(
      call([](BattleUI_Page& p, BattleInfo& info) { p.OnBattleEngineInit(&info); }));
  s += e.OnStart.Add(call([](BattleUI_Page& p) { p.OnBattleEngineStart(); }));
  s += e.OnState_Buy.Add(call([](BattleUI_Page& p) { p.OnStateBuyRound(); }));
  s += e.OnState_BuyEnd.Add(call([](BattleUI_Page& p) { p.OnStateBuyRoundEnd(); }));
  s += e.OnState_Playback.Add(call([](BattleUI_Page& p) { p.OnStatePlayback(); }));
  s += e.OnState_RoundEnd.Add(call([](BattleUI_Page& p) { p.OnStateRoundEnd(); }));
  s += e.OnState_GameEnd.Add(call([](BattleUI_Page& p) { p.OnStateGameEnd(); }));
  s += e.OnAction_Boost.Add(call([](BattleUI_Page& p) { p.OnActionBoost(); }));
  s += e.OnAction_Countdown.Add(
      call([](BattleUI_Page& p, float time, BattleEngine::State state) { p.StartCountdown(time, state); }));
  s += e.OnAction_PlayerSelfLost.Add(call([](BattleUI_Page& p) { p.PlayerSelfLost(); }));
  s += e.OnAction_WaitingForOpponentsBattleToEnd.Add(
      call([](BattleUI_Page& p) { p.OnWaitingForOpponentsBattleToEnd(); }));
  s += e.OnAction_PostRoundData.Add(
      call([](BattleUI_Page& p, const std::shared_ptr<BattlePlayer>& player) { p.OnPostRoundData(player); }));
  s += e.OnAction_BattlePlayersUpdated.Add(
      call([](BattleUI_Page& p, const BattleInfo::PlayerMap& players, const std::shared_ptr<BattlePlayer>& own) {
        p.OnPlayersUpdated(players, own);
      }));
  // An update can carry a null pointer; it is dropped here, so UpdateShop can take a reference.
  s += e.OnAction_ShopUpdate.Add(call([](BattleUI_Page& p, const std::shared_ptr<ShopData>& data) {
    if (data) p.UpdateShop(*data);
  }));
  s += e.OnAction_BoardUpdate.Add(
      call([](BattleUI_Page& p, const BattleInfo::UnitList& units) { p.OnBoardUpdate(units); }));
  s += e.OnAction_ReleaseBenchPosition.Add(call([](BattleUI_Page& p, int pos) { p.OnReleaseBenchPosition(pos); }));
  s += e.OnAction_IntermissionStart.Add(
      call([](BattleUI_Page& p, const IntermissionData& d) { p.OnActionIntermissionStart(d); }));
  s += e.OnAction_IntermissionNext.Add(
      call([](BattleUI_Page& p, const IntermissionData& d) { p.OnActionIntermissionNext(d); }));
  s += e.OnAction_IntermissionPick.Add(
      call([](BattleUI_Page& p, const IntermissionData& d) { p.OnActionIntermissionPick(d); }));
  s += e.OnAction_IntermissionEnd.Add(call([](BattleUI_Page& p) { p.OnActionIntermissionEnd(); }));
}

// The tutorial subscribes to these three data updates alone: round states, countdown,
// intermissions and the end of the match are not heard from the engine here. The sandbox gets even
// less, just what SubscribeAllKinds adds.
void BattleUI_Page::SubscribeTutorial(BattleEngine& e) {
  engine::Weak<BattleUI_Page> self(this);
  auto& s = engineSubscriptions_;
  s += e.OnAction_ShopUpdate.Add([self](const std::shared_ptr<ShopData>& data) {
    if (BattleUI_Page* p = self.Get(); p && data) p->UpdateShop(*data);
  });
  s += e.OnAction_BoardUpdate.Add([self](const BattleInfo::UnitList& units) {
    if (BattleUI_Page* p = self.Get()) p->OnBoardUpdate(units);
  });
  s += e.OnAction_BattlePlayersUpdated.Add(
      [self](const BattleInfo::PlayerMap& players, const std::shared_ptr<BattlePlayer>& own) {
        if (BattleUI_Page* p = self.Get()) p->OnPlayersUpdated(players, own);
      });
}

void BattleUI_Page::SubscribeAllKinds(BattleEngine& e) {
  engine::Weak<BattleUI_Page> self(this);
  engineSubscriptions_ += e.OnAction_BenchUpdate.Add([self](const std::shared_ptr<BenchData>& data) {
    if (BattleUI_Page* p = self.Get(); p && data) p->UpdateBench(*data);
  });
  engineSubscriptions_ += e.OnAction_PlayerSelfOwnedUnitCausedDamage.Add([self](const BattleLogData& entry) {
    if (BattleUI_Page* p = self.Get()) p->UpdateBattleLog(entry);
  });
}

void BattleUI_Page::SetupBattleGUI() {
  if (BattleUI_SynergyController* synergies = synergyController.Get()) synergies->Setup();
  if (BattleUI_CountdownController* countdown = countdownController.Get()) countdown->node()->SetActive(true);
  // The context buttons are set up in portrait only; the landscape layout goes without this step.
  if (!ContentFormatIsLandscape())
    if (BattleUI_ContextButtons* buttons = contextButtons.Get()) buttons->Setup(this);
}

void BattleUI_Page::SetupDebugMode() {
  BattleUI_DebugMode* debug = debugMode.Get();
  if (!debug) {
    engine::Log::Error("BattleUI_Page | the page template has no BattleUI_DebugMode: the sandbox has no HUD");
    return;
  }
  engine::Weak<BattleUI_Page> self(this);
  // Both callbacks are in place before Init runs. They reach the log and the info box through the
  // page at the time of the call, so either may be missing by then.
  debug->OnBattleReset = [self] {
    if (BattleUI_Page* p = self.Get())
      if (BattleUI_BattleLog* log = p->battleLogController.Get()) log->Clear();
  };
  debug->OnToggleUI = [self](bool toggle) {
    if (BattleUI_Page* p = self.Get())
      if (BattleUI_InfoBoxUnit* box = p->infoBoxUnit.Get()) box->ToggleShow(toggle);
  };
  debug->Init();
}

// --- handlers

void BattleUI_Page::OnBattleEngineInit(BattleInfo* info) {
  // Local battles pass null and skip the match entry, which needs the players' info.
  if (BattleUI_Loading* loading = loadingScreen.Get(); loading && info && kind_ == BattleKind::ONLINE)
    loading->StartMatchEntry(*info);
  if (BattleUI_UnitStatusBarController* bars = unitStatusBarController.Get()) bars->Init();
  if (BattleUI_Bench* bench = benchController.Get()) bench->Init(this);
  if (BattleUI_Shop* shop = shopController.Get()) shop->Init(this);
  // The battlefield gets a raw pointer to the page's counter, which is why OnHide has to clear it
  // again.
  if (BattlefieldController* battlefield = CurrentBattlefieldController())
    battlefield->boardUnitCounterController = boardUnitCounter.Get();
  if (BattlePlacementController* placement = placementController.Get()) {
    placement->Init(placementBench());
    engine::Weak<BattleUI_Page> self(this);
    // Selections come from the placement controller and not from the engine, so this subscription
    // is held on its own and OnHide resets it separately.
    unitSelectionSubscription_ = placement->OnUnitSelection.Add([self](BoardUnit* unit) {
      if (BattleUI_Page* p = self.Get()) p->UnitSelection(unit);
    });
  }
  if (IVfxPool* pool = BattleManager::VFXPool()) pool->InitialPrewarming();
  // Armed again for each match: the first buy round sets up the shop button, and the first
  // playback sets up the battle log.
  isFirstBuyRound = true;
  isFirstPlayback = true;
}

void BattleUI_Page::OnBattleEngineStart() { HideLoadingScreen(); }

void BattleUI_Page::HideLoadingScreen() {
  // Start, buy round and playback all call this, so a screen that is already inactive is left
  // alone.
  if (BattleUI_Loading* loading = loadingScreen.Get(); loading && loading->node()->activeSelf()) loading->Hide();
}

void BattleUI_Page::OnStateBuyRound() {
  // A match joined past its "start" must not stay under the loading screen.
  HideLoadingScreen();
  if (BattleUI_Shop* shop = shopController.Get()) shop->Show(true);
  if (BattleUI_BoardUnitCounter* counter = boardUnitCounter.Get()) counter->ToggleShow(true);
  // Setup is needed once per match, while Show and ToggleShow above run in every buy round.
  if (isFirstBuyRound) {
    if (BattleUI_ShopButton* button = shopButtonController.Get()) button->Setup(this);
    isFirstBuyRound = false;
  }
}

void BattleUI_Page::OnStateBuyRoundEnd() {
  if (BattleUI_BoardUnitCounter* counter = boardUnitCounter.Get()) counter->ToggleShow(false);
  // Cleared before the fight, so the log lists the damage of the coming playback and not of the
  // last one.
  if (BattleUI_BattleLog* log = battleLogController.Get()) log->Clear();
}

void BattleUI_Page::OnStatePlayback() {
  // A player who joins during a fight has missed both the start and the buy round, so playback
  // must lift the loading screen too.
  HideLoadingScreen();
  if (BattleUI_ParticipantsController* players = participantController.Get()) players->InitiateCombatMode();
  if (BankContainer* banks = AudioManager::SoundBanks())
    banks->GetBattleUISound(UIBattle_SoundBank::SoundTypeBattle::BATTLE_STARTS_NOW).Play();
  if (isFirstPlayback) {
    if (BattleUI_BattleLog* log = battleLogController.Get()) log->Setup(this);
    isFirstPlayback = false;
  }
}

void BattleUI_Page::OnStateRoundEnd() {
  if (BattleUI_ParticipantsController* players = participantController.Get()) players->EndCombatMode();
}

void BattleUI_Page::StartCountdown(float startTime, BattleEngine::State engineState) {
  if (BattleUI_CountdownController* countdown = countdownController.Get())
    countdown->InitiateCountdown(startTime, engineState, true);
}

void BattleUI_Page::OnWaitingForOpponentsBattleToEnd() {
  if (BattleUI_CountdownController* countdown = countdownController.Get()) countdown->WaitingForOpponents();
}

void BattleUI_Page::OnPostRoundData(const std::shared_ptr<BattlePlayer>& player) {
  BattleUI_GoldGainSignController* sign = goldGainSignController.Get();
  if (!sign || !player || !player->Stats.PostRoundData) return;
  // Full health means the reported health equals the own captain's. With a captain of 100, a
  // player at 100 gives true and one at 99 gives false. Without an own player or a captain it is
  // false.
  const bool isPlayerAtMaxHP =
      PlayerSelf && PlayerSelf->Stats.Captain && player->Stats.Health == PlayerSelf->Stats.Captain->Health;
  sign->ActivateGoldGainSign(*player->Stats.PostRoundData, isPlayerAtMaxHP);
}

void BattleUI_Page::UpdateBattleLog(const BattleLogData& dataEntry) {
  if (BattleUI_BattleLog* log = battleLogController.Get()) log->UpdateData(dataEntry);
}

void BattleUI_Page::OnPlayersUpdated(const BattleInfo::PlayerMap& players,
                                     const std::shared_ptr<BattlePlayer>& playerSelf) {
  // Stored first, because UpdateUnitCount and the gold sign read PlayerSelf rather than a
  // parameter.
  PlayerSelf = playerSelf;
  if (BattleUI_Shop* shop = shopController.Get()) shop->PlayerSelfUpdated(playerSelf);
  if (BattleUI_ShopButton* button = shopButtonController.Get()) button->UpdateGemCounter(playerSelf);
  UpdateUnitCount();
  if (BattleUI_ParticipantsController* panel = participantController.Get()) {
    // The panel may add the tutorial's made-up participants: to its own copy.
    BattleInfo::PlayerMap listed = players;
    panel->SetupAndUpdateParticipants(listed, playerSelf ? playerSelf->Stats.ID : std::string(), this);
    panel->UpdateParticipantVisibility();
  }
}

void BattleUI_Page::OnBoardUpdate(const BattleInfo::UnitList& unitsOnBoard) {
  // The count comes from PlayerSelf, not from the list passed in, which goes to the synergies.
  UpdateUnitCount();
  if (BattleUI_SynergyController* synergies = synergyController.Get()) synergies->UpdateData(unitsOnBoard);
}

void BattleUI_Page::UnitSelection(BoardUnit* boardUnit) {
  BattleUI_InfoBoxUnit* box = infoBoxUnit.Get();
  if (!box) return;
  box->UpdateInfo(boardUnit, this);
  engine::Weak<BattleUI_Page> self(this);
  // Assigned anew with every selection, including the null one that closes the box.
  box->OnSell = [self](BoardUnit* unit) {
    if (BattleUI_Page* page = self.Get()) {
      // The deselection comes back through UnitSelection and closes the box.
      if (BattlePlacementController* placement = page->placementController.Get()) placement->DeselectCurrentUnit();
      // Covers the case where the deselection did not come back, for instance without a placement
      // controller: the box is then closed directly.
      if (BattleUI_InfoBoxUnit* shown = page->infoBoxUnit.Get(); shown && shown->IsVisible())
        page->UnitSelection(nullptr);
    }
    // Selling comes last, so neither the placement nor the info box still holds the unit when the
    // engine removes it. It does not depend on the page being alive.
    if (BattleEngine* engine = BattleManager::Engine()) engine->SellUnit(unit);
  };
}

// A missing bench comes out as a null interface pointer, which OnBattleEngineInit passes on to the
// placement controller.
IPlacementBench* BattleUI_Page::placementBench() const { return benchController.Get(); }

void BattleUI_Page::UpdateShop(const ShopData& data) {
  if (BattleUI_Shop* shop = shopController.Get()) shop->OnShopUpdateData(data);
}

void BattleUI_Page::UpdateBench(const BenchData& data) {
  if (BattleUI_Bench* bench = benchController.Get()) bench->UpdateBench(data);
}

void BattleUI_Page::OnReleaseBenchPosition(int pos) {
  if (BattleUI_Bench* bench = benchController.Get()) bench->RemoveBoardUnitFromBenchPosition(pos);
}

void BattleUI_Page::UpdateUnitCount() {
  BattleUI_BoardUnitCounter* counter = boardUnitCounter.Get();
  // Board and player updates may come before the own player or the battlefield is there; the label
  // then waits for the next update. With 3 units placed and room for 5 it gets (3, 5).
  if (!counter || !PlayerSelf || !CurrentBattlefieldController()) return;
  counter->UpdateLabel(PlayerSelf->UnitsOnBoardAmount(), PlayerSelf->Stats.MaxBoardUnits);
}

void BattleUI_Page::RequestMatchStatus(BattleEngine& engine) {
  if (auto* connection = BattleManager::BattleConnection()) connection->GetGameStatus();
  // This reply handler just stores the standings and moves to no page. LeaveBattleAfterEffects
  // replaces it with one that also leaves. It captures nothing, so it does not depend on the page.
  engine.OnAction_MatchStatusReceived = [](const PostMatchData& data) {
    DataManager::LatestPostMatchData(std::make_shared<PostMatchData>(data));
  };
}

void BattleUI_Page::PlayerSelfLost() {
  // The own player is out but the match goes on for the others, so the standings are requested now
  // and the end screen offers to spectate.
  SetUIState(UIState::GAME_END);
  if (BattleEngine* engine = BattleManager::Engine()) RequestMatchStatus(*engine);
  SetupEndScreen(true);
}

// --- intermission and end screen

void BattleUI_Page::OnActionIntermissionStart(const IntermissionData& data) {
  // Nothing to pick from: an empty bonus round would only block the match.
  if (!data.Options || data.Options->empty()) {
    engine::Log::Warning("BattleUI_Page | an intermission without options: no bonus round is shown");
    return;
  }
  SetUIState(UIState::INTERMISSION);
  ModalManager* modals = GUIManager::Page() ? GUIManager::Modal() : nullptr;
  if (!modals) {
    engine::Log::Error("BattleUI_Page | no modal manager: the intermission is not shown");
    return;
  }
  engine::Weak<BattleUI_Page> self(this);
  // The callback may run after the event has returned, so it takes its own copy of the data and
  // checks page, engine and battle info again.
  modals->Instantiate(ModalType::BATTLE_INTERMISSION, [self, data](Modal* modal) {
    BattleUI_Page* page = self.Get();
    auto* intermission = dynamic_cast<Intermission_Modal*>(modal);
    BattleEngine* engine = BattleManager::Engine();
    if (!page || !intermission || !engine || !engine->CurrentBattleInfo()) return;
    // Held weakly: later turns and picks go to this modal and are dropped when it is not there,
    // either because it is still loading or because it has gone.
    page->intermissionModal = intermission;
    // The battle info supplies the own ID when no player update has arrived yet.
    const std::string selfID =
        page->PlayerSelf ? page->PlayerSelf->Stats.ID : engine->CurrentBattleInfo()->PlayerSelfID();
    intermission->Setup(data, *engine->CurrentBattleInfo(), selfID, page);
    intermission->Show();
  });
}

void BattleUI_Page::OnActionIntermissionNext(const IntermissionData& data) {
  if (Intermission_Modal* modal = intermissionModal.Get()) modal->NextPlayersTurn(data);
}

void BattleUI_Page::OnActionIntermissionPick(const IntermissionData& data) {
  if (Intermission_Modal* modal = intermissionModal.Get()) modal->PickedByPlayers(data);
}

void BattleUI_Page::OnActionIntermissionEnd() {
  SetUIState(UIState::PLAYING);
  if (Intermission_Modal* modal = intermissionModal.Get()) modal->Clear();
}

void BattleUI_Page::SetupEndScreen(bool withSpectate) {
  BattleUI_MatchPlacementEndScreen* screen = endScreenController.Get();
  if (!screen) return;
  engine::Weak<BattleUI_Page> self(this);
  screen->OnButtonExitClick = [self] {
    if (BattleUI_Page* p = self.Get()) p->LeaveBattle();
  };
  // Spectating hides the end screen by its node and leaves the page running. The SPECTATING state
  // is what later makes OnStateGameEnd leave without a second end screen.
  if (withSpectate)
    screen->OnButtonSpectateClick = [self] {
      BattleUI_Page* p = self.Get();
      if (!p) return;
      p->SetUIState(UIState::SPECTATING);
      if (BattleUI_MatchPlacementEndScreen* s = p->endScreenController.Get()) s->node()->SetActive(false);
    };
  screen->Setup();
}

void BattleUI_Page::OnStateGameEnd() {
  // A spectator has already had the end screen and chose to watch on, so the end of the match
  // leads straight out. Everyone else gets the screen, this time without spectating.
  if (currentUIState_ == UIState::SPECTATING) {
    LeaveBattle();
    return;
  }
  SetUIState(UIState::GAME_END);
  if (BattleEngine* engine = BattleManager::Engine()) RequestMatchStatus(*engine);
  SetupEndScreen(false);
}

// --- leaving

void BattleUI_Page::ShowPageAfterMatch() {
  PageManager* pages = GUIManager::Page();
  if (!pages) {
    engine::Log::Error("BattleUI_Page | no page manager: nothing is shown after the match");
    return;
  }
  // The stored standings decide: present, they lead to the post-match page; absent, to the main
  // page. OnBeforeShow empties them, so they can only be this match's.
  pages->Show(DataManager::LatestPostMatchData() ? PageState::POSTMATCH : PageState::MAIN, false);
}

void BattleUI_Page::LeaveBattle() {
  // Every effect goes back to the pool, which shrinks to its minimum, before the scene goes.
  IVfxPool* pool = BattleManager::VFXPool();
  if (!pool) {
    LeaveBattleAfterEffects();
    return;
  }
  engine::Weak<BattleUI_Page> self(this);
  // Leaving is a chain of callbacks: retrieve all effects, shrink the pool, then go on. The pool
  // is looked up again in between, as it may have gone by then, and without one the chain
  // continues at once.
  pool->RetrieveAll([self] {
    IVfxPool* p = BattleManager::VFXPool();
    auto next = [self] {
      if (BattleUI_Page* page = self.Get()) page->LeaveBattleAfterEffects();
    };
    if (p)
      p->CleanAllToMinimum(next);
    else
      next();
  });
}

void BattleUI_Page::LeaveBattleAfterEffects() {
  BattleEngine* engine = BattleManager::Engine();
  if (!engine) {
    engine::Log::Error("BattleUI_Page | LeaveBattle without a battle engine");
    return;
  }
  // A local battle gets no status reply: the tutorial (and the sandbox with it) goes
  // straight to the main page.
  if (engine->IsLocalBattle()) {
    if (engine->IsTutorialBattle() && !DataManager::TutorialIsCompleted()) DataManager::TutorialIsCompleted(true);
    if (PageManager* pages = GUIManager::Page()) pages->Show(PageState::MAIN, false);
    engine->CloseScene();
    return;
  }
  if (auto* connection = BattleManager::BattleConnection()) connection->GetGameStatus();
  // In a finished match the standings were already requested when it ended, so the page does not
  // wait: if they have arrived the post-match page shows, otherwise the main page.
  if (engine->CurrentState() == BattleEngine::State::FINISH) {
    ShowPageAfterMatch();
    engine->CloseScene();
    return;
  }
  // The page stays until the standings arrive.
  engine->OnAction_MatchStatusReceived = [](const PostMatchData& data) {
    DataManager::LatestPostMatchData(std::make_shared<PostMatchData>(data));
    ShowPageAfterMatch();
    if (BattleEngine* e = BattleManager::Engine()) e->CloseScene();
  };
}

// Puts the battle menu on the back key. One interception serves one press, so every path that ends
// without an open menu adds it again; a path that forgot to would leave the key without its menu
// for the rest of the match.
void BattleUI_Page::AddExitConfirmAction() {
  engine::Weak<BattleUI_Page> self(this);
  BackLogic::AddInterception(
      [self] {
        BattleUI_Page* page = self.Get();
        if (!page) return;
        BattleEngine* engine = BattleManager::Engine();
        // Still entering: the back key stays armed and does nothing.
        if (!engine || engine->CurrentState() == BattleEngine::State::INIT) {
          page->AddExitConfirmAction();
          return;
        }
        ModalManager* modals = GUIManager::Modal();
        if (!modals) {
          page->AddExitConfirmAction();
          return;
        }
        modals->Instantiate(ModalType::BATTLE_MENU, [self](Modal* modal) {
          auto* menu = dynamic_cast<BattleMenu_Modal*>(modal);
          if (!menu) {
            engine::Log::Error("BattleUI_Page | the battle menu content holds no BattleMenu_Modal");
            // The press is already spent, so the key has to be armed again even though no menu
            // could be shown.
            engine::IfAlive(self, [](BattleUI_Page& p) { p.AddExitConfirmAction(); });
            return;
          }
          // Setup and both callbacks come before Show, so that however soon the menu hides, the
          // page hears of it. A confirmed quit raises OnClose as well, so the key is armed again
          // while the standings are awaited.
          menu->Setup();
          menu->OnQuitConfirm = [self] { engine::IfAlive(self, [](BattleUI_Page& p) { p.LeaveBattle(); }); };
          // Whenever the menu goes, the back key opens it again.
          menu->OnClose = [self] { engine::IfAlive(self, [](BattleUI_Page& p) { p.AddExitConfirmAction(); }); };
          menu->Show();
        });
      },
      BackLogic::InterceptType::PAGE);
}

void BattleUI_Page::RegisterComponentType() {
  // The strings are the names under which the page template fills the weak fields, so they have to
  // match the template even if a member is renamed. A field the template leaves out stays null,
  // which the handlers check for.
  GamePage::RegisterPageType<BattleUI_Page>("BattleUI_Page");
  engine::ComponentRegistry::Instance()
      .Extend<BattleUI_Page>("BattleUI_Page", "BattleUI_Page")
      .Field("synergyController", &BattleUI_Page::synergyController)
      .Field("tutorialSpeak", &BattleUI_Page::tutorialSpeak)
      .Field("unitStatusBarController", &BattleUI_Page::unitStatusBarController)
      .Field("infoBoxUnit", &BattleUI_Page::infoBoxUnit)
      .Field("shopController", &BattleUI_Page::shopController)
      .Field("shopButtonController", &BattleUI_Page::shopButtonController)
      .Field("benchController", &BattleUI_Page::benchController)
      .Field("boardUnitCounter", &BattleUI_Page::boardUnitCounter)
      .Field("battleLogController", &BattleUI_Page::battleLogController)
      .Field("participantController", &BattleUI_Page::participantController)
      .Field("fightingCaptainsController", &BattleUI_Page::fightingCaptainsController)
      .Field("countdownController", &BattleUI_Page::countdownController)
      .Field("goldGainSignController", &BattleUI_Page::goldGainSignController)
      .Field("contextButtons", &BattleUI_Page::contextButtons)
      .Field("endScreenController", &BattleUI_Page::endScreenController)
      .Field("placementController", &BattleUI_Page::placementController)
      .Field("debugMode", &BattleUI_Page::debugMode)
      .Field("loadingScreen", &BattleUI_Page::loadingScreen);
}

}  // namespace Skarnvald
