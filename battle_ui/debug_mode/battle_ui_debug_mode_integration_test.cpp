// The sandbox HUD on the client's battle scene, its fights asked of the loopback REST
// server: Start and Reset, the speed buttons and the playback clock, the unit picker (the selector dialog) for
// the bench and for an empty cell, the function keys, and leaving for the main page.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/pages/gui_manager.h"
#include "app/pages/modal_manager.h"
#include "app/pages/page_manager.h"
#include "app/startup/app_components.h"
#include "app/startup/debug_gui_manager.h"
#include "app/startup/game_manager.h"
#include "app/widgets/button_click_behaviour.h"
#include "app/widgets/main_button.h"
#include "battle/battle_engine.h"
#include "battle/debug_mode_unit_hooks.h"
#include "battle/testdata/local_battle_fixture.h"
#include "battle_ui/battle_log/battle_ui_battle_log.h"
#include "battle_ui/battle_ui_page.h"
#include "battle_ui/battle_ui_types.h"
#include "battle_ui/debug_mode/battle_ui_debug_mode.h"
#include "battle_ui/debug_mode/debug_unit_picker_list.h"
#include "battle_ui/placement/battle_placement_controller.h"
#include "engine/content/content_store.h"
#include "engine/core/world.h"
#include "engine/input/input_devices.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_router.h"
#include "frontend/frontend_page_types.h"
#include "frontend/model_viewer/model_viewer_selector_modal.h"
#include "game/helpers/page_options.h"
#include "online/testdata/online_net_env.h"

namespace Skarnvald {
namespace {

using State = BattleEngine::State;

// A report with no units and a single tick without events, which is enough to take the engine into
// playback.
constexpr const char* kFight = R"({"data":{"report":{"id":"r-1","time":4000,"players":["1","2"],)"
                               R"("units":[],"ticks":[{"t":4000,"e":[]}]}}})";

// Runs the HUD against a client battle scene and a loopback server. OpenSandbox brings up the
// page, Click presses widgets through the pointer router, and PickFirst drives the selector dialog
// to the end of a pick. The accessors look the page up anew on each call, so they give null once
// another page is current.
class SandboxHudTest : public testing_env::OnlineNetTest {
 protected:
  void SetUp() override {
    OnlineNetTest::SetUp();
    // Component types are registered before the scene and the GUI manager are instantiated, since
    // content is built from registered types.
    RegisterAppComponentTypes();
    RegisterBattleUIComponentTypes();
    RegisterFrontendPageTypes();  // the main page the sandbox leaves for
    env = std::make_unique<testing::LocalBattleEnv>(harness, testing::LocalBattleEnv::Scene::CLIENT);
    engine::InstanceHandle gui = engine::ContentStore::Of(harness.world()).InstantiateAsync("Managers/GUI Manager");
    ASSERT_TRUE(harness.StepUntil([&] { return gui.IsDone(); }, 10));
    // IsDone is also true for a failed load, so success is checked on its own.
    ASSERT_TRUE(gui.Succeeded()) << gui.error();
    // What the composition root links.
    BattleUI_DebugMode::OnUnitAddressAddedToBench = [](const std::string& a) {
      // Looks up the engine-side hook at each call, so it may be set or replaced after this link
      // is made.
      if (DebugModeUnitHooks::OnUnitAddressAddedToBench) DebugModeUnitHooks::OnUnitAddressAddedToBench(a);
    };
    BattleUI_DebugMode::OnUnitAddressAddedToBoard = [](const std::string& a, engine::Vector2 cell) {
      if (DebugModeUnitHooks::OnUnitAddressAddedToBoard) DebugModeUnitHooks::OnUnitAddressAddedToBoard(a, cell);
    };
  }
  void TearDown() override {
    // The hooks are static and would outlive this test. The time scale is global too, and the
    // speed buttons change it.
    BattleUI_DebugMode::OnUnitAddressAddedToBench = nullptr;
    BattleUI_DebugMode::OnUnitAddressAddedToBoard = nullptr;
    engine::Time::SetTimeScale(1);
    // The battle environment was built on the harness, so it goes before the base class tears that
    // down.
    env.reset();
    OnlineNetTest::TearDown();
  }

  BattleUI_Page* Page() const { return dynamic_cast<BattleUI_Page*>(GUIManager::Page()->CurrentPageInfo().page()); }
  BattleUI_DebugMode* Hud() const { return Page() ? Page()->debugMode.Get() : nullptr; }
  DebugUnitPickerList* Picker() const { return Hud() ? Hud()->unitPickerList.Get() : nullptr; }
  static std::string Text(const MainButton* b) { return b->buttonLabel.Get()->text(); }
  // The button texts show in capitals.
  void Click(engine::Node* n) {
    // A logged error opens the debug build's error dialog over the page: closed first.
    if (DebugGUIManager* debug = GUIManager::Debug()) debug->Hide();
    // Goes through the router instead of calling the handler directly, so a button that cannot be
    // clicked fails the test and gives its reason.
    const engine::ClickResult click = engine::PointerRouter::Click(*n);
    EXPECT_TRUE(click.clicked) << n->name() << ": " << click.reason;
    // Past the buttons' guard against double clicks.
    harness.StepSeconds(ButtonClickBehaviour::ANTI_DOUBLE_CLICK_TIMER * 2);
  }

  // Shows the sandbox and waits for its buy round with the HUD up.
  void OpenSandbox() {
    GUIManager::Page()->Show(PageState::BATTLE_UI,
                             PageOptions::GetInstance(BattleUI_Page::PAGE_OPTIONS_IS_CUSTOM_BATTLE, true), false);
    ASSERT_TRUE(RunUntil([&] {
      // The buy round alone is not enough: messages still queued could change the battle after the
      // first click.
      return Hud() && Hud()->node()->activeInHierarchy() && env->engine->CurrentState() == State::BUY_ROUND &&
             env->engine->QueuedMessageCount() == 0;
    }));
  }
  std::size_t UnitsOnBoard() const { return env->Info().UnitsOnBoard.size(); }
  std::size_t UnitsOnBench() const {
    std::size_t n = 0;
    // Free bench slots are null entries, so the vector's size would count them too. Each
    // comparison adds 0 or 1.
    for (const auto& u : env->Info().UnitsOnBench) n += u != nullptr;
    return n;
  }
  // The selector dialog the HUD opened, once it has faded in; null while none shows.
  static ModelViewerSelector_Modal* Selector() {
    ModalManager* modals = GUIManager::Modal();
    // A dialog still fading in does not count, so callers can click as soon as this is not null.
    // The cast also gives null for another kind of modal.
    return modals && modals->ModalIsVisible() && !modals->IsAnimating()
               ? dynamic_cast<ModelViewerSelector_Modal*>(modals->CurrentModal())
               : nullptr;
  }
  // Covers both the dialog and the plain list, so a test that expects no picker cannot miss one.
  bool PickerOpen() const { return Selector() || (Picker() && Picker()->IsOpen()); }
  // Picks the selector's first unit (opening its faction first); its name.
  std::string PickFirst() {
    EXPECT_TRUE(RunUntil([] { return Selector() != nullptr; }));
    ModelViewerSelector_Modal* selector = Selector();
    if (!selector) return "";
    // With a working dialog the plain list must stay closed.
    EXPECT_FALSE(Picker()->IsOpen());
    EXPECT_FALSE(selector->Entries().empty());
    if (selector->Entries().empty()) return "";
    MainButton* first = selector->Entries().front().Get();
    // An entry inside a folded faction is inactive and cannot be clicked. The loop finds the
    // faction whose holder is the entry's parent and clicks that faction's button to unfold it.
    if (!first->node()->activeInHierarchy())
      for (const auto& row : ModelViewerSelector_Modal::FactionTable())
        if (selector->GetHolderFromFaction(row.faction) == first->node()->parent())
          Click(selector->GetButtonFromFaction(row.faction)->node());
    // Read before the click, because the pick closes the dialog and the button may go with it.
    const std::string name = Text(first);
    Click(first->node());
    // Returning only once the dialog is gone lets the caller click the HUD or open another picker.
    EXPECT_TRUE(RunUntil([] { return !GUIManager::Modal()->ModalIsVisible(); }));
    return name;
  }

  std::unique_ptr<testing::LocalBattleEnv> env;
};

// Follows one fight from both picks through the request and the playback to the reset, and checks
// the text and colour of the one button at each stage.
TEST_F(SandboxHudTest, StartAsksTheMatchupWithBothTeamsAndTurnsIntoResetWhichClearsTheLog) {
  Serve(R"({"method":"POST","path":"/api/test/run-matchup","status":200,"json":)" + std::string(kFight) + "}");
  OpenSandbox();
  MainButton* start = Hud()->buttonDebugStartPlayback.Get();
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(Text(start), "START");
  EXPECT_EQ(start->buttonCurrentColor, MainButtonColorPreset::GOLDEN);
  EXPECT_EQ(Text(Hud()->buttonUnits.Get()), "UNITS");

  // A unit on each side: one from the bench picker, then a cell of the far side.
  Click(Hud()->buttonUnits.Get()->node());
  ASSERT_FALSE(PickFirst().empty());
  ASSERT_TRUE(RunUntil([&] { return UnitsOnBench() == 1; }));
  // Raises the placement event itself, which skips the board's own hit testing. Cell {2, 4} is on
  // the far side, and the request below must carry it as x 3, y 1: each coordinate and its
  // mirrored value add up to 5.
  BattlePlacementController::OnEmptyBoardSpaceClicked.Invoke({2, 4});
  ASSERT_FALSE(PickFirst().empty());
  ASSERT_TRUE(RunUntil([&] { return UnitsOnBoard() == 1; }));
  EXPECT_EQ(env->Info().UnitsOnBoard.front()->BoardPosition.x, 2);
  EXPECT_EQ(env->Info().UnitsOnBoard.front()->BoardPosition.y, 4);

  Click(start->node());
  // The text is checked only after this wait, since the button turns into Reset on the playback
  // event and not on the click.
  ASSERT_TRUE(RunUntil([&] { return env->engine->CurrentState() == State::PLAYBACK; }));
  // One click must give exactly one request, with a form field for each team.
  const auto requests = RequestsTo("/api/test/run-matchup");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_TRUE(requests[0].HasForm("units1"));
  // The far side's unit is sent as its owner sees it.
  EXPECT_NE(requests[0].Form("units2").find(R"("x":3,"y":1)"), std::string::npos)
      << requests[0].Form("units1") << " | " << requests[0].Form("units2");
  EXPECT_EQ(Text(start), "RESET");
  EXPECT_EQ(start->buttonCurrentColor, MainButtonColorPreset::RED);

  // A cell click during the playback opens no picker.
  BattlePlacementController::OnEmptyBoardSpaceClicked.Invoke({1, 1});
  // A picker that must not open gives nothing to wait for, so 30 frames give it time to show up.
  harness.StepFrames(30);
  EXPECT_FALSE(PickerOpen());

  BattleUI_BattleLog* log = Page()->battleLogController.Get();
  ASSERT_NE(log, nullptr);
  // The served report has no events, so a row is put in by hand. Without one, the empty log after
  // the reset would prove nothing.
  BattleLogData entry;
  entry.Unit = std::make_shared<Unit>();
  entry.Unit->BattleID = "1001";
  log->UpdateData(entry);
  ASSERT_EQ(log->Rows().size(), 1u);
  // The same button now resets. The log and the text are checked straight away because the click
  // handler changes both itself; the engine's return to the buy round is waited for.
  Click(start->node());
  EXPECT_TRUE(log->Rows().empty());
  EXPECT_EQ(Text(start), "START");
  EXPECT_EQ(start->buttonCurrentColor, MainButtonColorPreset::GOLDEN);
  ASSERT_TRUE(RunUntil([&] { return env->engine->CurrentState() == State::BUY_ROUND; }));
  // The count is still one: a reset does not ask for another fight.
  EXPECT_EQ(RequestsTo("/api/test/run-matchup").size(), 1u);
}

// The chosen factions live in the HUD, so they outlast the dialog that set them.
TEST_F(SandboxHudTest, TheSelectorShowsUnitsOnlyAndReopensAtTheFactionsLastChosen) {
  Serve("");
  OpenSandbox();
  Click(Hud()->buttonUnits.Get()->node());
  ASSERT_TRUE(RunUntil([] { return Selector() != nullptr; }));
  ModelViewerSelector_Modal* selector = Selector();
  for (const auto& e : selector->Entries()) EXPECT_NE(e.Get()->buttonCurrentColor, MainButtonColorPreset::GOLDEN);
  // The first opening shows the defaults of currentSelectedOrder and currentSelectedChaos.
  EXPECT_EQ(selector->orderSubHeader.Get()->text(), "Morvessa");
  EXPECT_EQ(selector->chaosSubHeader.Get()->text(), "Gravhorn");
  // Picks one faction for each side; the dialog's callbacks write them into the HUD at once.
  Click(selector->vrasmothButton.Get()->node());
  Click(selector->ferrowynButton.Get()->node());
  EXPECT_EQ(Hud()->currentSelectedChaos, Faction::Type::VRASMOTH);
  EXPECT_EQ(Hud()->currentSelectedOrder, Faction::Type::FERROWYN);
  // Closes without picking a unit, which shows that the factions are kept without a pick.
  GUIManager::Modal()->Hide(true);
  ASSERT_TRUE(RunUntil([] { return !GUIManager::Modal()->ModalIsVisible(); }));

  // Opens from a board cell this time, as the bench and the cells share the remembered factions.
  BattlePlacementController::OnEmptyBoardSpaceClicked.Invoke({3, 4});
  ASSERT_TRUE(RunUntil([] { return Selector() != nullptr; }));
  // Fetched again, since the second opening may have made a new dialog and the old pointer may be
  // stale.
  selector = Selector();
  EXPECT_EQ(selector->orderSubHeader.Get()->text(), "Ferrowyn");
  EXPECT_EQ(selector->chaosSubHeader.Get()->text(), "Vrasmoth");
  // The remembered faction's section is open, and the default one stays folded.
  EXPECT_TRUE(selector->GetHolderFromFaction(Faction::Type::VRASMOTH)->activeSelf());
  EXPECT_FALSE(selector->GetHolderFromFaction(Faction::Type::GRAVHORN)->activeSelf());
}

// Checks the marks and the time scale after each press, then measures the playback clock itself at
// the highest speed.
TEST_F(SandboxHudTest, OneSpeedButtonIsMarkedAtATimeAndItsSpeedRunsThePlaybackClock) {
  // The report's time is 600000, against 4000 in kFight, so the playback does not run out while
  // the clock is measured at 5x.
  Serve(
      R"({"method":"POST","path":"/api/test/run-matchup","status":200,"json":)" +
      std::string(
          R"({"data":{"report":{"id":"r-1","time":600000,"players":["1","2"],"units":[],"ticks":[{"t":600000,"e":[]}]}}})") +
      "}");
  OpenSandbox();
  const auto& buttons = Hud()->buttonsDebugGameSpeed;
  ASSERT_EQ(buttons.size(), 3u);
  // Speeds are 1 + 2 * index, so 1, 3 and 5.
  const char* labels[] = {"1X", "3X", "5X"};
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Text(buttons[i].Get()), labels[i]);
    EXPECT_EQ(buttons[i].Get()->IsToggled, i == 0);
  }
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
  // Presses each button and ends on index 2, which leaves 5x set for the measurement below. The
  // first step also jumps over the middle button.
  for (std::size_t pressed : {2u, 1u, 0u, 2u}) {
    SCOPED_TRACE(pressed);
    Click(buttons[pressed].Get()->node());
    for (std::size_t i = 0; i < buttons.size(); ++i) EXPECT_EQ(buttons[i].Get()->IsToggled, i == pressed);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), BattleUI_DebugMode::SpeedOfButton(pressed));
  }

  Click(Hud()->buttonDebugStartPlayback.Get()->node());
  ASSERT_TRUE(RunUntil([&] { return env->engine->PlaybackIsRunning(); }));
  // At 5x the playback clock runs five world seconds for each unscaled one.
  const float before = env->engine->PlaybackTickTimer();
  // Unscaled time does not follow the time scale, so it serves as the yardstick for the playback
  // clock.
  const double unscaledBefore = engine::Time::unscaledTime();
  harness.StepFrames(30);
  const double clock = env->engine->PlaybackTickTimer() - before;
  const double unscaled = engine::Time::unscaledTime() - unscaledBefore;
  // Guards the division below.
  ASSERT_GT(unscaled, 0);
  // Allows five percent either way: half an unscaled second must move the clock by 2.375 to 2.625.
  EXPECT_NEAR(clock / unscaled, 5.0, 0.25);
}

// Covers the testing mode gate, the alpha toggle, the captain counter past its end and the way out
// of the sandbox.
TEST_F(SandboxHudTest, FunctionKeysHideTheHudOnlyInTestingModeAndLeavingReachesTheMainPage) {
  Serve("");
  OpenSandbox();
  engine::CanvasGroup* group = Hud()->canvasGroup.Get();
  ASSERT_NE(group, nullptr);
  // Sends the release as well, so the next call counts as a fresh press.
  auto press = [](const char* key) {
    engine::InputDevices::Current()->FeedButton(key, true);
    engine::InputDevices::Current()->FeedButton(key, false);
  };
  press(BattleUI_DebugMode::KEY_TOGGLE_UI);  // not in testing mode: nothing
  EXPECT_FLOAT_EQ(group->alpha(), 1);

  // Created only now, so the press above met no manager in testing mode and the same key works
  // from here on.
  auto* gm = engine::Node::Create("Game Manager")->AddComponent<GameManager>();
  gm->runStartRoutine = false;
  gm->isInTestingMode = true;
  press(BattleUI_DebugMode::KEY_TOGGLE_UI);
  EXPECT_FLOAT_EQ(group->alpha(), 0);
  // The flag and the alpha change together; the second press brings both back.
  EXPECT_FALSE(Hud()->debugToggledUI);
  press(BattleUI_DebugMode::KEY_TOGGLE_UI);
  EXPECT_FLOAT_EQ(group->alpha(), 1);
  // Past the last captain nothing changes; the counter goes on.
  for (int i = 0; i < 40; ++i) press(BattleUI_DebugMode::KEY_NEXT_CAPTAIN_B);
  // Starting from 0, 40 presses give 40 whether or not a captain has that number. The other side's
  // counter stays at 0, so the two keys do not share one.
  EXPECT_EQ(static_cast<int>(Hud()->currentCaptainB), 40);
  EXPECT_EQ(static_cast<int>(Hud()->currentCaptainA), 0);

  Page()->LeaveBattle();
  ASSERT_TRUE(RunUntil([&] {
    // The page state alone could already read MAIN while the page is still being shown, so both
    // are waited for.
    return !GUIManager::Page()->IsShowing() && GUIManager::Page()->CurrentPageInfo().pageState == PageState::MAIN;
  }));
}

}  // namespace
}  // namespace Skarnvald
