#include "battle_ui/battle_ui_page.h"

#include "app/base/page_state.h"
#include "app/base/util.h"
#include "app/pages/back_logic.h"
#include "app/pages/gui_manager.h"
#include "app/pages/modal_manager.h"
#include "app/pages/page_manager.h"
#include "battle/battle_connection.h"
#include "battle/battle_manager.h"
#include "battle/i_vfx_pool.h"
#include "battle/model/post_match_data.h"
#include "battle_ui/battle_page_link.h"
#include "battle_ui/battle_ui_synergy_controller.h"
#include "battle_ui/tutorial/page_element_tutorial_speak.h"
#include "engine/content/component_registry.h"
#include "engine/core/enum_table.h"
#include "engine/core/log.h"
#include "online/data_manager.h"

namespace Skarnvald {

engine::Event<UIState>& BattleUI_Page::OnUIStateChanged() {
  static engine::Event<UIState> event;
  return event;
}

void BattleUI_Page::SetUIState(UIState state) {
  Util::Log("SetUIState: ", std::string(engine::EnumName(state)));
  currentUIState_ = state;
  if (OnUIStateChanged().HasSubscribers()) OnUIStateChanged().Invoke(state);
}

// --- showing

engine::Routine BattleUI_Page::OnBeforeShow() {
  // Standings of an earlier match must not reach this match's post-match page.
  DataManager::LatestPostMatchData(nullptr);
  engineSubscriptions_.Clear();
  BattleEngine* engine = BattleManager::Engine();
  PageOptionsPtr options = CurrentPageOptions();
  const bool custom = options && options->GetBool(PAGE_OPTIONS_IS_CUSTOM_BATTLE);
  const bool tutorial = !custom && options && options->GetBool(PAGE_OPTIONS_IS_TUTORIAL_BATTLE);
  kind_ = custom ? BattleKind::SANDBOX : tutorial ? BattleKind::TUTORIAL : BattleKind::ONLINE;
  engine::Weak<BattleUI_Page> self(this);

  if (!engine) {
    engine::Log::Error("BattleUI_Page | no battle engine: the page shows without a match");
  } else if (kind_ == BattleKind::SANDBOX) {
    SetUIState(UIState::DEBUG);
    engine->LocalInitCustomBattle([self] {
      if (BattleUI_Page* p = self.Get()) p->OnBattleEngineInit(nullptr);
    });
  } else {
    SetUIState(UIState::PLAYING);
    if (kind_ == BattleKind::TUTORIAL) {
      SubscribeTutorial(*engine);
      engine->LocalInitTutorialBattle([self] {
        if (BattleUI_Page* p = self.Get()) p->OnBattleEngineInit(nullptr);
      });
    } else {
      if (ModalManager* modals = GUIManager::Page() ? GUIManager::Modal() : nullptr) modals->Hide(true);
      SubscribeOnline(*engine);
      SetupBattleGUI();
    }
  }
  if (engine) SubscribeAllKinds(*engine);
  AddExitConfirmAction();
  co_await engine::NextFrame();
}

engine::Routine BattleUI_Page::OnShow() {
  if (BattlePageLink* link = BattlePageLink::Provided()) link->PageShown();
  co_await engine::NextFrame();
}

void BattleUI_Page::OnHide() {
  GamePage::OnHide();
  engineSubscriptions_.Clear();
}

void BattleUI_Page::SubscribeOnline(BattleEngine& e) {
  engine::Weak<BattleUI_Page> self(this);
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
  s += e.OnAction_Countdown.Add(call([](BattleUI_Page&, float, BattleEngine::State) {}));
  s += e.OnAction_PlayerSelfLost.Add(call([](BattleUI_Page& p) { p.PlayerSelfLost(); }));
  s += e.OnAction_WaitingForOpponentsBattleToEnd.Add(call([](BattleUI_Page&) {}));
  s += e.OnAction_PostRoundData.Add(call([](BattleUI_Page&, const std::shared_ptr<BattlePlayer>&) {}));
  s += e.OnAction_BattlePlayersUpdated.Add(
      call([](BattleUI_Page& p, const BattleInfo::PlayerMap& players, const std::shared_ptr<BattlePlayer>& own) {
        p.OnPlayersUpdated(players, own);
      }));
  s += e.OnAction_ShopUpdate.Add(call([](BattleUI_Page&, const std::shared_ptr<ShopData>&) {}));
  s += e.OnAction_BoardUpdate.Add(
      call([](BattleUI_Page& p, const BattleInfo::UnitList& units) { p.OnBoardUpdate(units); }));
  s += e.OnAction_ReleaseBenchPosition.Add(call([](BattleUI_Page&, int) {}));
  s += e.OnAction_IntermissionStart.Add(
      call([](BattleUI_Page& p, const IntermissionData&) { p.OnActionIntermissionStart(); }));
  s += e.OnAction_IntermissionNext.Add(call([](BattleUI_Page&, const IntermissionData&) {}));
  s += e.OnAction_IntermissionPick.Add(call([](BattleUI_Page&, const IntermissionData&) {}));
  s += e.OnAction_IntermissionEnd.Add(call([](BattleUI_Page& p) { p.OnActionIntermissionEnd(); }));
}

void BattleUI_Page::SubscribeTutorial(BattleEngine& e) {
  engine::Weak<BattleUI_Page> self(this);
  auto& s = engineSubscriptions_;
  s += e.OnAction_ShopUpdate.Add([](const std::shared_ptr<ShopData>&) {});
  s += e.OnAction_BoardUpdate.Add([self](const BattleInfo::UnitList& units) {
    if (BattleUI_Page* p = self.Get()) p->OnBoardUpdate(units);
  });
  s += e.OnAction_BattlePlayersUpdated.Add(
      [self](const BattleInfo::PlayerMap& players, const std::shared_ptr<BattlePlayer>& own) {
        if (BattleUI_Page* p = self.Get()) p->OnPlayersUpdated(players, own);
      });
}

void BattleUI_Page::SubscribeAllKinds(BattleEngine& e) {
  engineSubscriptions_ += e.OnAction_BenchUpdate.Add([](const std::shared_ptr<BenchData>&) {});
  engineSubscriptions_ += e.OnAction_PlayerSelfOwnedUnitCausedDamage.Add([](const BattleLogData&) {});
}

void BattleUI_Page::SetupBattleGUI() {
  if (BattleUI_SynergyController* synergies = synergyController.Get()) synergies->Setup();
}

// --- handlers

void BattleUI_Page::OnBattleEngineInit(BattleInfo*) {
  if (IVfxPool* pool = BattleManager::VFXPool()) pool->InitialPrewarming();
  isFirstBuyRound = true;
  isFirstPlayback = true;
}

void BattleUI_Page::OnStateBuyRound() {
  if (isFirstBuyRound) isFirstBuyRound = false;
}

void BattleUI_Page::OnStatePlayback() {
  if (isFirstPlayback) isFirstPlayback = false;
}

void BattleUI_Page::OnPlayersUpdated(const BattleInfo::PlayerMap&, const std::shared_ptr<BattlePlayer>& playerSelf) {
  PlayerSelf = playerSelf;
}

void BattleUI_Page::OnBoardUpdate(const BattleInfo::UnitList& unitsOnBoard) {
  if (BattleUI_SynergyController* synergies = synergyController.Get()) synergies->UpdateData(unitsOnBoard);
}

void BattleUI_Page::RequestMatchStatus(BattleEngine& engine) {
  if (auto* connection = BattleManager::BattleConnection()) connection->GetGameStatus();
  engine.OnAction_MatchStatusReceived = [](const PostMatchData& data) {
    DataManager::LatestPostMatchData(std::make_shared<PostMatchData>(data));
  };
}

void BattleUI_Page::PlayerSelfLost() {
  SetUIState(UIState::GAME_END);
  if (BattleEngine* engine = BattleManager::Engine()) RequestMatchStatus(*engine);
}

void BattleUI_Page::OnStateGameEnd() {
  if (currentUIState_ == UIState::SPECTATING) {
    LeaveBattle();
    return;
  }
  SetUIState(UIState::GAME_END);
  if (BattleEngine* engine = BattleManager::Engine()) RequestMatchStatus(*engine);
}

// --- leaving

void BattleUI_Page::ShowPageAfterMatch() {
  PageManager* pages = GUIManager::Page();
  if (!pages) {
    engine::Log::Error("BattleUI_Page | no page manager: nothing is shown after the match");
    return;
  }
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
        // The battle menu dialog (which confirms a quit) is not part of the client yet:
        // back stays armed rather than leaving a running match on one key press.
        engine::Log::Info("BattleUI_Page | back: no battle menu dialog to open");
        page->AddExitConfirmAction();
      },
      BackLogic::InterceptType::PAGE);
}

void BattleUI_Page::RegisterComponentType() {
  GamePage::RegisterPageType<BattleUI_Page>("BattleUI_Page");
  engine::ComponentRegistry::Instance()
      .Extend<BattleUI_Page>("BattleUI_Page", "BattleUI_Page")
      .Field("synergyController", &BattleUI_Page::synergyController)
      .Field("tutorialSpeak", &BattleUI_Page::tutorialSpeak);
}

}  // namespace Skarnvald
