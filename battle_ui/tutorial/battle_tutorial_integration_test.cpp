// The tutorial battle on the client's battle scene, with the battle page shown as a
// newcomer opens it and its first fight asked of the loopback REST server: the narrator's
// first lines, the captain, the starting Aegant, the first fight and the first purchase.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/pages/gui_manager.h"
#include "app/pages/page_manager.h"
#include "app/startup/app_components.h"
#include "app/widgets/button_click_behaviour.h"
#include "battle/battle_config.h"
#include "battle/battle_engine.h"
#include "battle/testdata/local_battle_fixture.h"
#include "battle/testdata/parse_json.h"
#include "battle_ui/battle_ui_page.h"
#include "battle_ui/battle_ui_types.h"
#include "battle_ui/info_box/battle_ui_info_box_unit.h"
#include "battle_ui/placement/battle_placement_controller.h"
#include "battle_ui/shop/battle_ui_shop.h"
#include "battle_ui/shop/battle_ui_shop_button.h"
#include "battle_ui/shop/battle_ui_shop_unit_holder.h"
#include "battle_ui/tutorial/battle_tutorial.h"
#include "battle_ui/tutorial/page_element_tutorial_speak.h"
#include "battlefield/battle_board.h"
#include "battlefield/battlefield_cast.h"
#include "battlefield/board_unit.h"
#include "engine/content/content_store.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_router.h"
#include "frontend/frontend_page_types.h"
#include "game/helpers/page_options.h"
#include "game/model/battle_player.h"
#include "online/data_manager.h"
#include "online/login_manager.h"
#include "online/testdata/online_net_env.h"
#include "text/translated_term.h"

namespace Skarnvald {
namespace {

using UT = Unit::UnitType;

// The first fight: the starting Aegant against the opponent's Cobaltimp.
constexpr const char* kFirstFight =
    R"({"data":{"report":{"id":"r-1","time":3000,"players":["1","2"],)"
    R"("units":[{"id":"1001","pid":"1","x":2,"y":1,"type":4,"level":1},)"
    R"({"id":"1002","pid":"2","x":2,"y":4,"type":63,"level":1}],)"
    R"("ticks":[{"t":3000,"e":[{"uid":"1001","type":"move","tile":{"x":2,"y":2}}]}]}}})";

// The units and captains of the tutorial's first fight.
constexpr const char* kTutorialCatalogue = R"({"data":{"synergies":[
  {"type":"HalvarenSynergy","faction":"halvaren_eternals","tiers":[{"tier":1,"amount":2,"effect":10}]}],
 "units":[
  {"id":4,"name":"Aegant","faction":"halvaren_eternals","classes":["fighter"],"cost":1,"health":[500,900,1600]},
  {"id":5,"name":"Lord Bastivar","faction":"halvaren_eternals","classes":["general"],"cost":5,"health":[900,1600,2900]},
  {"id":63,"name":"Cobaltimp","faction":"draggoth","classes":["swarm"],"cost":1,"health":[400,700,1300]}],
 "captains":[
  {"type":"lord_vaelorin_on_skarreth","name":"Lord Vaelorin","health":100,"gold":3,"alliance":"order",
   "faction":"halvaren_eternals","commander_id":4},
  {"type":"ordrugg_one","name":"Ordrugg","health":100,"gold":3,"alliance":"chaos","faction":"draggoth",
   "commander_id":63}]}})";

class TutorialBattleTest : public testing_env::OnlineNetTest {
 protected:
  void SetUp() override {
    OnlineNetTest::SetUp();
    RegisterAppComponentTypes();
    RegisterBattleUIComponentTypes();
    RegisterFrontendPageTypes();  // the UI manager content's menu background
    env = std::make_unique<testing::LocalBattleEnv>(harness, testing::LocalBattleEnv::Scene::CLIENT);
    ASSERT_TRUE(env->army.ReadCatalogue(testing::ParseJson(kTutorialCatalogue)));
    engine::InstanceHandle gui = engine::ContentStore::Of(harness.world()).InstantiateAsync("Managers/GUI Manager");
    ASSERT_TRUE(harness.StepUntil([&] { return gui.IsDone(); }, 10));
    ASSERT_TRUE(gui.Succeeded()) << gui.error();
  }
  void TearDown() override {
    env.reset();
    OnlineNetTest::TearDown();
  }

  BattleTutorial* Tutorial() const {
    auto* page = dynamic_cast<BattleUI_Page*>(GUIManager::Page()->CurrentPageInfo().page());
    return page ? page->node()->GetComponent<BattleTutorial>() : nullptr;
  }
  BattleUI_Page* Page() const { return Tutorial() ? Tutorial()->battleUI.Get() : nullptr; }
  PageElement_TutorialSpeak* Narrator() const { return Tutorial() ? Tutorial()->tutorialSpeak.Get() : nullptr; }
  int Step() const { return Tutorial() ? Tutorial()->CurrentStep : -1; }
  std::string Line() const { return engine::TextLayout::PlainText(Narrator()->labelDescription.Get()->text()); }
  // A term's line as the narrator shows it.
  static std::string Shown(const std::string& text) {
    return engine::TextLayout::PlainText(PageElement_TutorialSpeak::MarkUp(text));
  }

  // Waits for the line's continue button and taps it; the next step runs at once.
  bool Continue() {
    const int before = Step();
    if (!RunUntil([&] { return Narrator()->continueHolder.Get()->activeInHierarchy(); })) return false;
    const engine::ClickResult click = engine::PointerRouter::Click(*Narrator()->continueHolder.Get());
    if (!click.clicked) {
      std::string path;
      for (engine::Node* n = engine::PointerRouter::HitTest(
               engine::PointerRouter::ScreenRect(*Narrator()->continueHolder.Get()).center());
           n; n = n->parent())
        path = n->name() + "/" + path;
      ADD_FAILURE() << click.reason << " at " << path;
    }
    return Step() == before + 1;
  }
  // A signed-in newcomer opens the tutorial battle, whose first fight the server answers.
  void StartTutorial() {
    Serve(R"({"method":"POST","path":"/api/tutorial/run-battle","status":200,"json":)" + std::string(kFirstFight) +
          "}");
    LoginManager::Instance().IsConnected(true);
    DataManager::APIToken("tutorial-token");
    GUIManager::Page()->Show(PageState::BATTLE_UI,
                             PageOptions::GetInstance(BattleUI_Page::PAGE_OPTIONS_IS_TUTORIAL_BATTLE, true), false);
    ASSERT_TRUE(RunUntil([&] { return Step() == 0 && Narrator() && Narrator()->isVisible; }));
  }
  int OwnGold() const { return Tutorial()->GetPlayer(BattleTutorial::PlayerID::SELF)->Stats.Gold; }
  int Count(UT type, const BattleInfo::UnitList& units) const {
    int n = 0;
    for (const auto& u : units) n += u && u->Type == type;
    return n;
  }

  std::unique_ptr<testing::LocalBattleEnv> env;
};

TEST_F(TutorialBattleTest, TheFirstStepsMeetTheNarratorFightOnceAndBuyTheFirstAegant) {
  ASSERT_NO_FATAL_FAILURE(StartTutorial());
  ASSERT_EQ(Tutorial()->Steps.size(), 60u);
  EXPECT_EQ(OwnGold(), 100);
  EXPECT_EQ(Tutorial()->GetPlayer(BattleTutorial::PlayerID::AI)->Stats.Gold, 100);
  EXPECT_EQ(Tutorial()->GetPlayer(BattleTutorial::PlayerID::AI)->Stats.Name, "Grelbo");

  // Steps 0-4: the lines of the introduction, one continue each.
  const std::string lines[] = {
      TranslatedTerm::Tutorial::battleSpeakWelcome() + "\n" + TranslatedTerm::Tutorial::battleSpeakGuide(),
      TranslatedTerm::Tutorial::battleSpeakCaptain(), TranslatedTerm::Tutorial::battleSpeakStats(),
      TranslatedTerm::Tutorial::battleSpeakPlayers(), TranslatedTerm::Tutorial::battleSpeakOpponent()};
  for (int step = 0; step < 5; ++step) {
    SCOPED_TRACE(step);
    ASSERT_EQ(Step(), step);
    ASSERT_TRUE(RunUntil([&] { return Narrator()->continueHolder.Get()->activeInHierarchy(); }));
    EXPECT_EQ(Line(), Shown(lines[step]));
    ASSERT_TRUE(Continue());
  }

  // Step 5: the narrator leaves, the Aegant stands at (2, 1); a second later step 6 rings it.
  ASSERT_TRUE(RunUntil([&] { return Count(UT::AEGANT, env->Info().UnitsOnBoard) == 1; }));
  EXPECT_EQ(env->Info().UnitsOnBoard.front()->BoardPosition, (engine::Vector2{2, 1}));
  ASSERT_TRUE(RunUntil([&] { return Step() == 6; }));
  ASSERT_NE(Tutorial()->CurrentFocusEffect.Get(), nullptr);
  EXPECT_TRUE(Tutorial()->CurrentFocusEffect.Get()->node()->activeInHierarchy());
  EXPECT_EQ(Line(), Shown(TranslatedTerm::Tutorial::battleSpeakStartingUnit()));
  ASSERT_TRUE(Continue());

  // Step 7: the opponent's Cobaltimp; a second later step 8 asks the server for the fight.
  ASSERT_TRUE(RunUntil([&] { return Count(UT::COBALTIMP, env->Info().UnitsOnBoard) == 1; }));
  ASSERT_TRUE(RunUntil([&] { return RequestsTo("/api/tutorial/run-battle").size() == 1; }));
  EXPECT_EQ(Step(), 8);
  const auto fight = RequestsTo("/api/tutorial/run-battle").front();
  EXPECT_NE(fight.Form("units1").find(R"("x":2,"y":1,"type":4)"), std::string::npos) << fight.Form("units1");
  EXPECT_NE(fight.Form("units2").find(R"("type":63)"), std::string::npos) << fight.Form("units2");

  // The round's end is step 9's gate: the opponent leaves and the narrator explains upgrades.
  ASSERT_TRUE(RunUntil([&] { return Step() == 9; }, std::chrono::seconds(60)));
  EXPECT_EQ(Count(UT::COBALTIMP, env->Info().UnitsOnBoard), 0);
  EXPECT_EQ(Count(UT::AEGANT, env->Info().UnitsOnBoard), 1);
  ASSERT_TRUE(Continue());

  // Step 10 waits for the shop button alone; step 11 opens the shop with two Aegants.
  BattleUI_Shop* shop = Page()->shopController.Get();
  BattleUI_ShopButton* shopButton = Page()->shopButtonController.Get();
  ASSERT_TRUE(shop && shopButton);
  EXPECT_FALSE(shop->buttonRefresh.Get()->isInteractable());
  ASSERT_TRUE(RunUntil([&] { return shopButton->buttonShop.Get()->node()->activeInHierarchy(); }));
  harness.StepFrames(10);
  const engine::ClickResult open = engine::PointerRouter::Click(*shopButton->buttonShop.Get()->node());
  ASSERT_TRUE(open.clicked) << open.reason;
  EXPECT_EQ(Step(), 11);
  ASSERT_TRUE(RunUntil([&] { return shop->IsVisible && Count(UT::AEGANT, env->Info().UnitsInShop) == 2; }));

  // Slot A buys its Aegant; step 12 takes the fixed 3 gold.
  harness.StepFrames(30);
  BattleUI_ShopUnitHolder* slotA = shop->unitHolders[0].Get();
  ASSERT_NE(slotA, nullptr);
  const engine::ClickResult buy = engine::PointerRouter::Click(*slotA->button.Get()->node());
  ASSERT_TRUE(buy.clicked) << buy.reason;
  EXPECT_EQ(Step(), 12);
  EXPECT_EQ(OwnGold(), 97);
  ASSERT_TRUE(RunUntil([&] { return Count(UT::AEGANT, env->Info().UnitsOnBench) == 1; }));
}

// The unit info box's sell button follows the local buy round: the player's Aegant on the
// board shows it in the buy round, and the fight's start takes it away.
TEST_F(TutorialBattleTest, TheInfoBoxSellButtonGoesWhenTheFightEndsTheBuyRound) {
  ASSERT_NO_FATAL_FAILURE(StartTutorial());
  for (int step = 0; step < 5; ++step) ASSERT_TRUE(Continue()) << step;
  ASSERT_TRUE(RunUntil([&] { return Step() == 6; }));

  // The player taps the Aegant: the box shows it with its sell button.
  ASSERT_EQ(Count(UT::AEGANT, env->Info().UnitsOnBoard), 1);
  BoardUnit* aegant = AsBoardUnit(env->Info().GetBoardUnitFromBoardID(env->Info().UnitsOnBoard.front()->BattleID));
  ASSERT_NE(aegant, nullptr);
  Page()->placementController.Get()->OnUnitSelection.Invoke(aegant);
  BattleUI_InfoBoxUnit* box = Page()->infoBoxUnit.Get();
  ASSERT_EQ(box->CurrentUnit(), aegant);
  auto sellShown = [&] { return box->buttonSell.Get()->node()->activeSelf(); };
  EXPECT_TRUE(sellShown()) << "a board unit sells in the buy round";

  // The fight: no sale of a board unit.
  ASSERT_TRUE(Continue());
  ASSERT_TRUE(
      RunUntil([&] { return env->engine->CurrentState() == BattleEngine::State::PLAYBACK; }, std::chrono::seconds(60)));
  ASSERT_EQ(box->CurrentUnit(), aegant) << "the box still shows the Aegant";
  EXPECT_FALSE(sellShown()) << "hidden while the fight plays";
}

}  // namespace
}  // namespace Skarnvald
