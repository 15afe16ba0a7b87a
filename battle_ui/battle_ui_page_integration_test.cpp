// The battle page in a whole match against the scripted match server: shown on "enter"
// through the battle page link, wired to the engine while shown, and leaving to the
// page after the match.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/pages/back_logic.h"
#include "app/pages/gui_manager.h"
#include "app/pages/page_manager.h"
#include "app/startup/app_components.h"
#include "battle/battle_connection.h"
#include "battle/battle_manager.h"
#include "battle/i_vfx_pool.h"
#include "battle/testdata/battle_net_fixture.h"
#include "battle/testdata/match_script.h"
#include "battle/testdata/test_battlefield.h"
#include "battle_ui/battle_page_link.h"
#include "battle_ui/battle_ui_module.h"
#include "battle_ui/battle_ui_page.h"
#include "battle_ui/battle_ui_types.h"
#include "battle_ui/testdata/battle_page_match_fixture.h"
#include "engine/content/content_store.h"
#include "engine/content/scene_manager.h"
#include "engine/testing/scoped_link.h"
#include "online/data_manager.h"

namespace Skarnvald {
namespace {

using testing::MatchScript;
using testing::TestBattlefield;

std::string SendAction(const std::string& text) { return R"({"send":)" + test_server::JsonQuote(text) + "}"; }

// A module that writes down every state it is told of.
class RecordingModule : public engine::Cloneable<RecordingModule, BattleUIModule> {
 public:
  std::vector<UIState> seen;
  void OnUIStateChanged(UIState state) override { seen.push_back(state); }
};

// The effect pool as the page uses it: records the calls and answers each at once.
class RecordingVfxPool : public IVfxPool {
 public:
  void InitialPrewarming() override { calls.push_back("InitialPrewarming"); }
  void RetrieveAll(std::function<void()> callback) override {
    calls.push_back("RetrieveAll");
    callback();
  }
  void CleanAllToMinimum(std::function<void()> callback) override {
    calls.push_back("CleanAllToMinimum");
    callback();
  }
  std::vector<std::string> calls;
};

class BattlePageMatchTest : public testing::BattlePageMatchFixture {
 protected:
  void SetUp() override {
    BattlePageMatchFixture::SetUp();
    poolLink = std::make_unique<engine::testing::ScopedLink<IVfxPool>>(&pool);
    module = engine::Node::Create("Recording Module")->AddComponent<RecordingModule>();
    DataManager::LatestPostMatchData(std::make_shared<PostMatchData>());  // left from an earlier match
  }
  void TearDown() override {
    poolLink.reset();
    BattlePageMatchFixture::TearDown();
  }

  // How many handlers each event of the online set holds.
  std::vector<std::size_t> OnlineHandlerCounts() const {
    BattleEngine& e = *engine;
    return {e.OnEnterAndBattleSceneInitComplete.Count(),
            e.OnStart.Count(),
            e.OnState_Buy.Count(),
            e.OnState_BuyEnd.Count(),
            e.OnState_Playback.Count(),
            e.OnState_RoundEnd.Count(),
            e.OnState_GameEnd.Count(),
            e.OnAction_Boost.Count(),
            e.OnAction_Countdown.Count(),
            e.OnAction_PlayerSelfLost.Count(),
            e.OnAction_WaitingForOpponentsBattleToEnd.Count(),
            e.OnAction_PostRoundData.Count(),
            e.OnAction_BattlePlayersUpdated.Count(),
            e.OnAction_ShopUpdate.Count(),
            e.OnAction_BoardUpdate.Count(),
            e.OnAction_ReleaseBenchPosition.Count(),
            e.OnAction_IntermissionStart.Count(),
            e.OnAction_IntermissionNext.Count(),
            e.OnAction_IntermissionPick.Count(),
            e.OnAction_IntermissionEnd.Count(),
            e.OnAction_BenchUpdate.Count(),
            e.OnAction_PlayerSelfOwnedUnitCausedDamage.Count()};
  }

  RecordingVfxPool pool;
  std::unique_ptr<engine::testing::ScopedLink<IVfxPool>> poolLink;
  RecordingModule* module = nullptr;
};

TEST_F(BattlePageMatchTest, EnterShowsThePageWiredOnceAndLeavingGoesToThePostMatchPage) {
  // Everything up to the first buy round, then the rest when the test asks for it.
  std::string first, rest;
  for (std::size_t i = 0; i < MatchScript().size(); ++i)
    (i < 3 ? first : rest) +=
        (i < 3 ? (first.empty() ? "" : ",") : (rest.empty() ? "" : ",")) + SendAction(MatchScript()[i].text);
  StartServer(R"({"ws":[{"path":"/match/*","on":[
      {"match":{"cmd":"connect"},"times":1,"reply":[)" +
              first + R"(]},
      {"match":{"cmd":"refresh-shop"},"times":1,"reply":[)" +
              rest + R"(]},
      {"match":{"cmd":"status"},"reply":[)" +
              SendAction(testing::StatusReply().text) + R"(]}]}]})");
  const std::vector<std::size_t> before = OnlineHandlerCounts();
  ConnectionSettings settings;
  settings.MatchID = "m1";
  settings.MatchURL = MatchUrl();
  engine->ConnectToMatch(settings);

  ASSERT_TRUE(StepUntil([&] { return engine->CurrentState() == BattleEngine::State::BUY_ROUND; }));
  BattleUI_Page* page = Page();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Kind(), BattleUI_Page::BattleKind::ONLINE);
  EXPECT_EQ(BattleUI_Page::CurrentUIState(), UIState::PLAYING);
  EXPECT_EQ(DataManager::LatestPostMatchData(), nullptr);  // the earlier match's standings are gone
  ASSERT_NE(page->PlayerSelf, nullptr);
  EXPECT_EQ(page->PlayerSelf->Stats.ID, "u-42");
  std::vector<std::size_t> expected = before;
  for (std::size_t& n : expected) ++n;
  // The placement module follows the buy round's start and end itself; so does the unit
  // info box, and the fight's start as well.
  expected[2] += 2;
  expected[3] += 2;
  ++expected[4];
  EXPECT_EQ(OnlineHandlerCounts(), expected);
  EXPECT_EQ(module->seen, (std::vector<UIState>{UIState::PLAYING}));
  EXPECT_EQ(pool.calls, (std::vector<std::string>{"InitialPrewarming"})) << "the match start fills the pool";

  // The rest of the match: intermission, then the finish and the standings.
  BattleManager::BattleConnection()->RefreshShop();
  ASSERT_TRUE(StepUntil([&] { return DataManager::LatestPostMatchData() != nullptr; }, std::chrono::seconds(30)));
  EXPECT_EQ(module->seen,
            (std::vector<UIState>{UIState::PLAYING, UIState::INTERMISSION, UIState::PLAYING, UIState::GAME_END}));
  ASSERT_TRUE(DataManager::LatestPostMatchData()->Players);
  EXPECT_EQ(DataManager::LatestPostMatchData()->Players->size(), 2u);

  page->LeaveBattle();
  ASSERT_TRUE(StepUntil([&] { return GUIManager::Page()->CurrentPageInfo().pageState == PageState::POSTMATCH; }));
  EXPECT_EQ(pool.calls, (std::vector<std::string>{"InitialPrewarming", "RetrieveAll", "CleanAllToMinimum"}))
      << "every effect is gathered and the pool shrunk before the match is left";
  ASSERT_TRUE(StepUntil([&] { return engine::SceneManager::Of(harness.world()).loadedSceneCount() == 0; }));
  StepFrames(5);
  EXPECT_EQ(OnlineHandlerCounts(), before);
  EXPECT_EQ(TestBattlefield::alive, 0);
}

}  // namespace
}  // namespace Skarnvald
