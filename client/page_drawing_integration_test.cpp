// The shipped client's pages as the window draws them (Mesa offscreen when there is no
// display), after the real start-up against the test server and the Secret Service: the
// connecting and main pages in both formats, a resize that switches the layout, and the
// battle page over the battlefield. Pixel checks are tolerant: colour distance and
// counts of text-coloured pixels in regions. A screenshot of each goes to
// $TMPDIR/pageshots/ for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/configs/captain_picture_config.h"
#include "app/configs/synergy_config.h"
#include "app/configs/unit_picture_config.h"
#include "app/media/video_player_controller.h"
#include "app/pages/game_page.h"
#include "app/pages/gui_manager.h"
#include "app/pages/modal_manager.h"
#include "app/pages/page_manager.h"
#include "app/startup/game_manager.h"
#include "app/startup/manager_wiring.h"
#include "app/widgets/button_click_behaviour.h"
#include "app/widgets/hover_box_manager.h"
#include "app/widgets/lobby_user_component.h"
#include "app/widgets/main_button.h"
#include "battle/battle_config.h"
#include "battle/battle_engine.h"
#include "battle/battle_manager.h"
#include "battle/connection_settings.h"
#include "battle_ui/battle_ui_page.h"
#include "battle_ui/battle_ui_synergy_controller.h"
#include "battle_ui/bench/battle_ui_bench.h"
#include "battle_ui/bench/battle_ui_bench_unit_holder.h"
#include "battle_ui/info_box/battle_ui_info_box_unit.h"
#include "battle_ui/intermission/battle_ui_intermission_card_object.h"
#include "battle_ui/intermission/intermission_modal.h"
#include "battle_ui/match_end/battle_ui_match_placement_end_screen.h"
#include "battle_ui/page_element_synergy_with_indicators.h"
#include "battle_ui/placement/battle_placement_controller.h"
#include "battle_ui/postmatch/post_match_page.h"
#include "battle_ui/postmatch/post_match_participant.h"
#include "battle_ui/round_hud/battle_ui_gold_gain_sign_controller.h"
#include "battle_ui/shop/battle_ui_coin_price_icon.h"
#include "battle_ui/shop/battle_ui_shop.h"
#include "battle_ui/shop/battle_ui_shop_button.h"
#include "battle_ui/shop/battle_ui_shop_unit_holder.h"
#include "battle_ui/status/battle_ui_unit_status_bar.h"
#include "battle_ui/synergy_hover_box.h"
#include "battle_ui/synergy_indicator.h"
#include "battle_ui/tutorial/battle_tutorial.h"
#include "battle_ui/tutorial/page_element_focus_effect.h"
#include "battle_ui/tutorial/page_element_tutorial_speak.h"
#include "battle_ui/tutorial/tutorial_selection_modal.h"
#include "battlefield/battle_board.h"
#include "battlefield/battle_camera.h"
#include "battlefield/battlefield_cast.h"
#include "battlefield/battlefield_controller.h"
#include "battlefield/board_unit.h"
#include "battlefield/unit_controller.h"
#include "client/client_startup.h"
#include "client/testdata/client_test_bed.h"
#include "engine/content/scene_manager.h"
#include "engine/core/device_info.h"
#include "engine/core/node.h"
#include "engine/data/prefs.h"
#include "engine/desktop/desktop_window.h"
#include "engine/desktop/gl_renderer.h"
#include "engine/desktop/offscreen_gl.h"
#include "engine/net/credential_store.h"
#include "engine/net/net_settings.h"
#include "engine/scene3d_gl/scene3d_render_pass.h"
#include "engine/testing/headless_harness.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_input.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/raw_image.h"
#include "frontend/achievements/rewards_modal.h"
#include "frontend/lobby_modal.h"
#include "frontend/page_element_play_button.h"
#include "frontend/play_game_modal.h"
#include "game/helpers/localize_helper.h"
#include "game/helpers/prefs_bool.h"
#include "game/model/battle_player.h"
#include "game/model/post_match_data.h"
#include "game/model/post_round_data.h"
#include "game/settings/config.h"
#include "lobby/lobby_manager.h"
#include "online/data_manager.h"
#include "online/login_manager.h"
#include "online/testdata/test_keyring.h"
#include "online/token_stores.h"
#include "tools/test_server/test_server.h"

namespace Skarnvald {
namespace {

using Phase = ClientStartup::Phase;

using testing_env::ReadText;
std::filesystem::path SourceDir() { return testing_env::ClientSourceDir(); }

struct Pixel {
  int r = 0, g = 0, b = 0;
};

int Distance(Pixel a, Pixel b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}); }

// The pages' background panel, 0.08 0.09 0.12.
constexpr Pixel kBackground{20, 23, 31};

struct Format {
  const char* name;
  int width, height;
  const char* layout;  // the end of the page templates' names
};
const Format kLandscape{"Landscape", 1280, 720, "Landscape"};
const Format kPortrait{"Portrait", 720, 1280, "Portrait"};

class PageDrawingTest : public ::testing::TestWithParam<Format>, protected testing_env::ClientTestBed {
 protected:
  void SetUp() override {
    OpenBed("pageshots");
    SKV_REQUIRE_KEYRING(keyring);
    ReturningPlayer();
    engine::PrepareOffscreenGl("skv_pageshots_cache");
    shots = std::filesystem::temp_directory_path() / "pageshots";
    std::filesystem::create_directories(shots);
  }
  void TearDown() override {
    window.Detach();
    CloseBed();
  }

  // The window as the executable opens it: the 3D layer under the UI, the format following it.
  bool OpenWindow(const Format& format) {
    engine::DesktopWindow::Options o;
    o.width = format.width;
    o.height = format.height;
    o.hidden = true;
    o.vsync = false;
    o.spriteRoot = SourceDir() / "content" / "sprites";
    if (!window.Open(o, &windowError)) return false;
    window.Attach(harness.world());
    window.renderer().AddPass(std::make_shared<engine::Scene3dRenderPass>(harness.world()));
    GameManager::FollowScreenFormat(true);
    return true;
  }

  // The start-up transcript; `connect` is put into the connect's entry (a delay, say).
  void Serve(const std::string& connect = "", const std::string& ws = "") {
    std::string script = testing_env::StartupTranscript();
    if (!connect.empty()) {
      const std::string at = R"("path": "/api/auth/connect",)";
      script.replace(script.find(at), at.size(), at + connect);
    }
    if (!ws.empty()) script.insert(script.find('{') + 1, R"("ws":)" + ws + ",");
    ServeScript(script);
  }
  // Steps until the start-up video has been played and is off the screen, then two
  // seconds of frames: page fades and tweens come to rest.
  void Settle() {
    auto onScreen = [] { return testing_env::StartupVideoOnScreen(); };
    StepUntil(onScreen, std::chrono::seconds(5));  // it may have ended already
    EXPECT_TRUE(StepUntil([&] { return !onScreen(); }, std::chrono::seconds(60)));
    for (int i = 0; i < 120; ++i) harness.StepFrame();
  }
  engine::Node* PageNode() const {
    auto* page = GUIManager::Page()->CurrentPageInfo().page();
    return page ? page->node() : nullptr;
  }
  engine::Node* Child(const std::string& name) const {
    engine::Node* page = PageNode();
    return page ? page->Find(name) : nullptr;
  }

  // Draws a frame, reads it back (rows top first) and writes the screenshot.
  void Draw(const std::string& shot) {
    harness.StepFrame();
    pixels = window.renderer().ReadPixels(window.drawableWidth(), window.drawableHeight());
    EXPECT_TRUE(window.WriteScreenshot(shots / (shot + ".png"))) << shot;
  }
  Pixel At(engine::Vector2 canvas) const {
    const engine::Vector2 w = window.CanvasToWindow(canvas);
    return PixelAt(static_cast<int>(w.x), static_cast<int>(w.y));
  }
  Pixel PixelAt(int x, int y) const {
    x = std::clamp(x, 0, window.drawableWidth() - 1);
    y = std::clamp(y, 0, window.drawableHeight() - 1);
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(window.drawableWidth()) + static_cast<std::size_t>(x)) *
        4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }
  // Visits the window pixels of a canvas rectangle.
  void ForEach(const engine::UiRect& r, const std::function<void(Pixel)>& visit) const {
    const engine::Vector2 a = window.CanvasToWindow(r.min), b = window.CanvasToWindow(r.max);
    for (int y = static_cast<int>(std::min(a.y, b.y)); y < static_cast<int>(std::max(a.y, b.y)); ++y)
      for (int x = static_cast<int>(std::min(a.x, b.x)); x < static_cast<int>(std::max(a.x, b.x)); ++x)
        if (x >= 0 && y >= 0 && x < window.drawableWidth() && y < window.drawableHeight()) visit(PixelAt(x, y));
  }
  // Pixels of the rectangle at least `level` on every channel: the labels' light text.
  int TextPixels(const engine::UiRect& r, int level = 150) const {
    int n = 0;
    ForEach(r, [&](Pixel p) { n += p.r >= level && p.g >= level && p.b >= level; });
    return n;
  }
  static engine::UiRect RectOf(const engine::Node& node) { return engine::PointerRouter::ScreenRect(node); }
  static engine::UiRect Above(const engine::UiRect& r) {
    return {{r.min.x, r.max.y + 10}, {r.max.x, r.max.y + 10 + r.size().y}};
  }

  // The checks every page of the start-up passes: its title's text inside the title's
  // rectangle and nothing beside it; a plain page's background panel drawn in its colour (the
  // main page has none: the menu background behind the page layer shows through it).
  void ExpectPageDrawn(const std::string& title) {
    engine::Node* background = Child("Background");
    engine::Node* titleNode = Child("Title");
    ASSERT_NE(titleNode, nullptr);
    const engine::UiRect screen = background ? RectOf(*background) : engine::UiRect{{0, 0}, {1, 1}};
    // A quarter in from the lower left: off every label of the page.
    if (background) {
      const Pixel bg = At(screen.min + screen.size() * 0.25f);
      EXPECT_LE(Distance(bg, kBackground), 6) << bg.r << " " << bg.g << " " << bg.b;
    }

    const engine::UiRect titleRect = RectOf(*titleNode);
    const int titlePixels = TextPixels(titleRect);
    EXPECT_GT(titlePixels, 40) << title << ": the title's text is drawn";
    // Over the menu background (stars, clouds) light pixels stand beside any title.
    if (background) {
      EXPECT_EQ(TextPixels(Above(titleRect)), 0) << title << ": nothing beside the title";
    }

    // The page layer's group faded out, as between two pages: neither panel nor text is drawn.
    engine::CanvasGroup* pages = GUIManager::Page()->node()->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(pages, nullptr);
    pages->SetAlpha(0);
    harness.StepFrame();
    pixels = window.renderer().ReadPixels(window.drawableWidth(), window.drawableHeight());
    if (background) {
      const Pixel faded = At(screen.min + screen.size() * 0.25f);
      EXPECT_GT(Distance(faded, kBackground), 6) << title << ": a group at alpha 0 draws nothing";
    }
    if (background) {
      EXPECT_EQ(TextPixels(titleRect), 0) << title << ": a group at alpha 0 draws no text";
    } else {
      EXPECT_LT(TextPixels(titleRect), titlePixels) << title << ": a group at alpha 0 draws no title";
    }
    pages->SetAlpha(1);
  }

  // From the start-up into a match's buy round with `buyRound`'s board, the battle page
  // shown and come to rest.
  // The start-up transcript served and the client on its main page, at rest.
  void ToTheMainPage() {
    ASSERT_NO_FATAL_FAILURE(Serve());
    ASSERT_TRUE(StartClient());
    ASSERT_TRUE(ReachPage(PageState::MAIN)) << ClientStartup::ConnectFailureText();
    Settle();
  }
  void EnterBuyRound(const std::string& buyRound) {
    Serve("", R"([{"path":"/match/*","on":[{"match":{"cmd":"connect"},"times":1,"reply":[]}]}])");
    ASSERT_TRUE(StartClient());
    ASSERT_TRUE(ReachPage(PageState::MAIN)) << ClientStartup::ConnectFailureText();
    BattleEngine* engine = BattleManager::Engine();
    ASSERT_NE(engine, nullptr);
    ConnectionSettings settings;
    settings.MatchID = "m1";
    settings.MatchURL = server.WsUrl("/match/token-1", test_server::Endpoint::Tls);
    engine->ConnectToMatch(settings);
    ASSERT_TRUE(StepUntil([&] { return server.WsMessages().size() == 1; }, std::chrono::seconds(10)));
    server.WsSend(R"({"action":"enter","gameId":"g-1","realm":{"name":"ostrel"}})");
    ASSERT_TRUE(StepUntil([&] { return engine->SceneIsReady(); }, std::chrono::seconds(20)));
    server.WsSend(buyRound);
    ASSERT_TRUE(
        StepUntil([&] { return engine->CurrentState() == BattleEngine::State::BUY_ROUND; }, std::chrono::seconds(10)));
    ASSERT_EQ(GUIManager::Page()->CurrentPageInfo().pageState, PageState::BATTLE_UI);
    Settle();
    ASSERT_NE(PageNode(), nullptr);
  }

  std::string windowError;
  engine::DesktopWindow window;
  std::filesystem::path shots;
  std::vector<std::uint8_t> pixels;
};

TEST_P(PageDrawingTest, TheConnectingPageDrawsItsPanelAndTitle) {
  const Format& f = GetParam();
  if (!OpenWindow(f)) GTEST_SKIP() << "no GL context: " << windowError;
  Serve(R"( "delay_ms": 600000,)");  // the connect never answers: the page stays
  ASSERT_TRUE(StartClient());
  ASSERT_TRUE(ReachPage(PageState::CONNECTING));
  Settle();
  ASSERT_EQ(ClientStartup::Observe(), Phase::CONNECTING);
  ASSERT_NE(PageNode(), nullptr);
  EXPECT_EQ(PageNode()->name(), std::string("Connecting_Page ") + f.layout);
  Draw(std::string("connecting_") + f.name);
  engine::Node* status = Child("Connecting");
  ASSERT_NE(status, nullptr);
  EXPECT_GT(TextPixels(RectOf(*status)), 40) << "the connecting text is drawn";
  ExpectPageDrawn("connecting");
}

TEST_P(PageDrawingTest, TheMainPageDrawsItsPanelAndTitle) {
  const Format& f = GetParam();
  if (!OpenWindow(f)) GTEST_SKIP() << "no GL context: " << windowError;
  ASSERT_NO_FATAL_FAILURE(ToTheMainPage());
  ASSERT_NE(PageNode(), nullptr);
  EXPECT_EQ(PageNode()->name(), std::string("Main_Page ") + f.layout);
  Draw(std::string("main_") + f.name);
  ExpectPageDrawn("main");
}

INSTANTIATE_TEST_SUITE_P(Formats, PageDrawingTest, ::testing::Values(kLandscape, kPortrait),
                         [](const ::testing::TestParamInfo<Format>& info) { return std::string(info.param.name); });

using PageResizeTest = PageDrawingTest;

TEST_F(PageResizeTest, TurningTheWindowToPortraitShowsThePortraitTemplate) {
  // SDL's offscreen driver keeps the drawing surface of the size the window was made with:
  // made square, it holds both formats.
  if (!OpenWindow({"Square", 1280, 1280, "Portrait"})) GTEST_SKIP() << "no GL context: " << windowError;
  window.Resize(kLandscape.width, kLandscape.height);
  ASSERT_NO_FATAL_FAILURE(ToTheMainPage());
  ASSERT_EQ(PageNode()->name(), "Main_Page Landscape");
  window.Resize(kPortrait.width, kPortrait.height);
  ASSERT_TRUE(
      StepUntil([&] { return PageNode() && PageNode()->name() == "Main_Page Portrait"; }, std::chrono::seconds(10)));
  Settle();
  EXPECT_EQ(GUIManager::Page()->CurrentPageInfo().pageState, PageState::MAIN);
  EXPECT_EQ(window.drawableWidth(), kPortrait.width);
  EXPECT_EQ(window.drawableHeight(), kPortrait.height);
  Draw("main_resized_to_portrait");
  ExpectPageDrawn("main after the resize");
}

// A match against the same server's match socket, after the start-up: "enter" shows the
// battle page over the loaded battlefield.
std::string BuyRound() {
  return R"({"action":"buyround","countdown":30000,"players":[)"
         R"({"id":"u-1","name":"Tester","health":100,"captain":{"type":"ordrugg_one"}},)"
         R"({"id":"p2","name":"Grelbo","health":100,"captain":{"type":"ordrugg_one"}}],)"
         R"("shopData":{"units":[],"isLocked":false,"rerollCost":2,"freeUnits":0},)"
         R"("bench":{"units":[]},)"
         R"("board":{"units":[{"id":"m1","pid":"u-1","type":9,"x":1,"y":1},{"id":"m2","pid":"u-1","type":2,"x":2,"y":1}]}})";
}

TEST_P(PageDrawingTest, TheBattlePageDrawsItsSynergyPanelOverTheBattlefield) {
  const Format& f = GetParam();
  if (!OpenWindow(f)) GTEST_SKIP() << "no GL context: " << windowError;
  ASSERT_NO_FATAL_FAILURE(EnterBuyRound(BuyRound()));
  EXPECT_EQ(PageNode()->name(), std::string("BattleUI_Page ") + f.layout);
  engine::Node* synergies = Child("Synergies");
  ASSERT_NE(synergies, nullptr);
  Draw(std::string("battle_") + f.name);

  // The battlefield is drawn: the screen is not one flat colour.
  const Pixel corner = PixelAt(window.drawableWidth() / 2, window.drawableHeight() / 4);
  int differing = 0, samples = 0;
  for (int y = 0; y < window.drawableHeight(); y += 16)
    for (int x = 0; x < window.drawableWidth(); x += 16, ++samples) differing += Distance(PixelAt(x, y), corner) > 24;
  EXPECT_GT(differing, samples / 20) << "the battlefield is drawn under the page";

  // The synergy panel's region: drawn darker with the panel than without it.
  const engine::UiRect region = RectOf(*synergies);
  auto meanLevel = [&] {
    long sum = 0, n = 0;
    ForEach(region, [&](Pixel p) {
      sum += p.r + p.g + p.b;
      ++n;
    });
    return n ? static_cast<double>(sum) / static_cast<double>(n) : -1.0;
  };
  const double withPanel = meanLevel();
  ASSERT_GE(withPanel, 0) << "the synergy panel lies off the screen";
  engine::CanvasGroup* group = synergies->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_GT(engine::CanvasGroup::EffectiveAlpha(*synergies), 0.5f);
  group->SetAlpha(0);
  harness.StepFrame();
  pixels = window.renderer().ReadPixels(window.drawableWidth(), window.drawableHeight());
  const double withoutPanel = meanLevel();
  EXPECT_LT(withPanel, withoutPanel * 0.8 + 1) << "the panel darkens its region";
  group->SetAlpha(1);
}

// After a fight the sign lists what the round brought, a coin before each gold amount.
TEST_P(PageDrawingTest, TheGoldGainSignDrawsACoinBeforeEachAmount) {
  const Format& f = GetParam();
  if (!OpenWindow(f)) GTEST_SKIP() << "no GL context: " << windowError;
  ASSERT_NO_FATAL_FAILURE(EnterBuyRound(BuyRound()));
  auto* page = dynamic_cast<BattleUI_Page*>(GUIManager::Page()->CurrentPageInfo().page());
  ASSERT_NE(page, nullptr);
  BattleUI_GoldGainSignController* sign = page->goldGainSignController.Get();
  ASSERT_NE(sign, nullptr);
  PostRoundData data;
  data.Gold.Round = 5;
  data.Gold.Interest = 2;
  data.Gold.Total = 7;
  data.Health.Total = -4;
  sign->ActivateGoldGainSign(data, false);
  for (int i = 0; i < 90; ++i) harness.StepFrame();  // faded in, rows slid into place
  Draw(std::string("gold_gain_sign_") + f.name);
  const Pixel coinGold{240, 196, 64};
  for (BattleUI_CoinPriceIcon* tag :
       {sign->roundGainCoin.Get(), sign->interestGainCoin.Get(), sign->totalGainCoin.Get()}) {
    ASSERT_NE(tag, nullptr);
    SCOPED_TRACE(tag->node()->parent()->name());
    int gold = 0;
    ForEach(RectOf(*tag->coin.Get()->node()), [&](Pixel p) { gold += Distance(p, coinGold) <= 40; });
    EXPECT_GT(gold, 20) << "the coin is drawn";
    int amount = 0;  // the number is drawn in gold too
    ForEach(RectOf(*tag->label.Get()->node()), [&](Pixel p) { amount += Distance(p, {242, 199, 64}) <= 60; });
    EXPECT_GT(amount, 10) << "and the amount after it";
    EXPECT_GE(RectOf(*tag->label.Get()->node()).min.x, RectOf(*tag->coin.Get()->node()).max.x);
  }
  EXPECT_EQ(sign->totalGainCoin.Get()->currentAmountOfGems, 7);
}

// The board's two units (a Vrasmoth chaos hunter, a Halvaren order assassin) give their
// four synergies, each entry drawn with its icon (the synergy's colour in a light frame)
// and one filled bar of its colour before the empty ones; a touch opens the box that
// explains the synergy.
TEST_P(PageDrawingTest, TheBoardsUnitsDrawTheirSynergiesWithIconsAndBarsAndATouchExplainsOne) {
  using ST = Synergy::SynergyType;
  const Format& f = GetParam();
  if (!OpenWindow(f)) GTEST_SKIP() << "no GL context: " << windowError;
  ASSERT_NO_FATAL_FAILURE(EnterBuyRound(BuyRound()));
  auto* page = dynamic_cast<BattleUI_Page*>(GUIManager::Page()->CurrentPageInfo().page());
  ASSERT_NE(page, nullptr);
  BattleUI_SynergyController* panel = page->synergyController.Get();
  ASSERT_NE(panel, nullptr);
  Draw(std::string("synergies_") + f.name);
  const std::vector<std::uint8_t> beforeBox = pixels;

  struct Expected {
    ST type;
    Pixel colour;  // the icon's fill and a filled bar
  };
  const Expected expected[] = {{ST::FACTION_HALVAREN, {242, 192, 52}},
                               {ST::FACTION_VRASMOTH, {135, 232, 122}},
                               {ST::CLASS_ASSASSIN_ORDER, {78, 78, 88}},
                               {ST::CLASS_HUNTER_CHAOS, {245, 150, 40}}};
  ASSERT_EQ(panel->allSynergyObjects.size(), std::size(expected));
  const engine::UiRect panelRect = RectOf(*panel->node());
  std::vector<engine::UiRect> entries;
  auto share = [&](const engine::UiRect& r, Pixel target, int tolerance) {
    int near = 0, n = 0;
    ForEach(r, [&](Pixel p) {
      near += Distance(p, target) <= tolerance;
      ++n;
    });
    return n ? static_cast<double>(near) / n : 0.0;
  };
  auto inner = [](const engine::UiRect& r) {
    const engine::Vector2 m = r.size() * 0.3f;
    return engine::UiRect{r.min + m, r.max - m};
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(Synergy::GetName(e.type));
    auto it = panel->allSynergyObjects.find(e.type);
    ASSERT_NE(it, panel->allSynergyObjects.end());
    PageElement_SynergyWithIndicators* entry = it->second.Get();
    ASSERT_NE(entry, nullptr);
    const engine::UiRect rect = RectOf(*entry->node());
    EXPECT_GE(rect.min.x, panelRect.min.x - 1);
    EXPECT_LE(rect.max.x, panelRect.max.x + 1);
    EXPECT_GE(rect.min.y, panelRect.min.y - 1);
    EXPECT_LE(rect.max.y, panelRect.max.y + 1);
    for (const engine::UiRect& other : entries)
      EXPECT_FALSE(rect.min.x < other.max.x - 1 && other.min.x < rect.max.x - 1 && rect.min.y < other.max.y - 1 &&
                   other.min.y < rect.max.y - 1)
          << "entries lie apart";
    entries.push_back(rect);

    const engine::UiRect icon = RectOf(*entry->imageIcon.Get()->node());
    EXPECT_GT(share(icon, e.colour, 40), 0.25) << "the icon is filled with the synergy's colour";
    EXPECT_GT(share(icon, {235, 235, 240}, 30), 0.08) << "in a light frame";

    // One unit of each: the first bar filled, the others empty.
    std::vector<engine::UiRect> bars;
    for (const auto& indicator : entry->instantiatedIndicators)
      for (const auto& image : indicator.Get()->images) bars.push_back(RectOf(*image.Get()->node()));
    ASSERT_GE(bars.size(), 2u);
    for (std::size_t i = 1; i < bars.size(); ++i) EXPECT_GT(bars[i].min.x, bars[i - 1].max.x - 1) << "side by side";
    EXPECT_LT(bars.back().max.x, rect.max.x + 1) << "inside their entry";
    EXPECT_GT(share(inner(bars[0]), e.colour, 45), 0.6) << "the first bar is filled";
    EXPECT_LT(share(inner(bars[1]), e.colour, 45), 0.1) << "the second is empty";
    EXPECT_GT(share(inner(bars[1]), {26, 28, 34}, 20), 0.6);
  }

  // The Halvaren entry touched: the box shows its title, description and tier values.
  HoverBoxManager* boxes = GUIManager::HoverBox();
  ASSERT_NE(boxes, nullptr);
  PageElement_SynergyWithIndicators* halvaren = panel->allSynergyObjects[ST::FACTION_HALVAREN].Get();
  const bool landscape = f.width > f.height;
  if (landscape) {
    // A press opens the box while it is held (the pointer is over the entry).
    ASSERT_NE(engine::PointerInput::Press(*halvaren->node()), nullptr);
  } else {
    ASSERT_TRUE(engine::PointerInput::Tap(engine::PointerInput::CenterOf(*halvaren->node())).clicked);
  }
  for (int i = 0; i < 20; ++i) harness.StepFrame();
  auto* box = dynamic_cast<Synergy_HoverBox*>(boxes->CurrentHoverBox());
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(box->node()->activeInHierarchy());
  Draw(std::string("synergy_box_") + f.name);
  engine::Label* header = box->headerMain.Get();
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->text(), SynergyConfig::GetSynergyTitle(ST::FACTION_HALVAREN));
  EXPECT_EQ(box->synergyEffectText.Get()->text(),
            LocalizeHelper::GetSynergyEffectDescription(ST::FACTION_HALVAREN, std::string("20/40/70")));
  EXPECT_GT(TextPixels(RectOf(*header->node()), 140), 40) << "the title is drawn";
  EXPECT_GT(TextPixels(RectOf(*box->descriptiveText.Get()->node()), 140), 40) << "the description is drawn";
  const engine::UiRect frame = RectOf(*box->frameholder.Get()->node()), screen = RectOf(*PageNode());
  // Share of the box's pixels changed since before it opened.
  auto changed = [&] {
    const std::vector<std::uint8_t> now = pixels;
    int differing = 0, n = 0;
    ForEach(frame, [&](Pixel) { ++n; });
    pixels = beforeBox;
    std::vector<Pixel> was;
    ForEach(frame, [&](Pixel p) { was.push_back(p); });
    pixels = now;
    std::size_t i = 0;
    ForEach(frame, [&](Pixel p) { differing += i < was.size() && Distance(p, was[i++]) > 24; });
    return n ? static_cast<double>(differing) / n : 0.0;
  };
  EXPECT_GT(changed(), 0.5) << "the box covers what was there";
  // Beside the touched entry: level with it in landscape, below its row in portrait.
  const engine::UiRect touched = RectOf(*halvaren->node());
  EXPECT_GT(frame.center().x, touched.center().x);
  if (landscape) {
    EXPECT_NEAR(frame.center().y, touched.center().y, 1);
    EXPECT_GE(frame.min.x, touched.max.x - 1) << "clear of the entry";
  } else {
    EXPECT_LT(frame.max.y, touched.min.y);
  }
  EXPECT_GE(frame.min.x, screen.min.x);
  EXPECT_LE(frame.max.x, screen.max.x);
  EXPECT_GE(frame.min.y, screen.min.y);
  EXPECT_LE(frame.max.y, screen.max.y);
  EXPECT_GT(share(RectOf(*box->iconHolder.Get()->node()), {242, 192, 52}, 40), 0.25) << "with the synergy's icon";

  // Letting go (landscape) or a tap beside the box (portrait) closes it.
  if (landscape) {
    engine::PointerInput::Release();
  } else {
    engine::Node* close = boxes->portraitHoverBoxClose.Get()->node();
    ASSERT_TRUE(close->activeInHierarchy());
    ASSERT_TRUE(engine::PointerInput::Tap({frame.max.x + 20, frame.center().y}).clicked);
  }
  for (int i = 0; i < 5; ++i) harness.StepFrame();
  EXPECT_FALSE(box->node()->activeInHierarchy());
  Draw(std::string("synergy_box_closed_") + f.name);
  EXPECT_LT(changed(), 0.1) << "the box is gone, what it covered shows again";
}

// A filmed picture drawn in `r`: neither blank nor one flat colour (a missing sprite
// draws a white square, a missing image nothing over the panel).
struct PictureDrawn {
  double white = 0;
  int darkest = 765, lightest = 0;
};

// The selected unit's sheet: its illustration and the tile of its ultimate are the
// pictures filmed from its model, named by the shipped picture config, with its names and
// its ultimate's name beside them.
TEST_P(PageDrawingTest, TheInfoBoxDrawsTheUnitsIllustrationAndAbilityIcon) {
  const Format& f = GetParam();
  if (!OpenWindow(f)) GTEST_SKIP() << "no GL context: " << windowError;
  ASSERT_NO_FATAL_FAILURE(EnterBuyRound(BuyRound()));
  auto* page = dynamic_cast<BattleUI_Page*>(GUIManager::Page()->CurrentPageInfo().page());
  ASSERT_NE(page, nullptr);
  const UnitPictureConfig* pictures = ManagerWiring::UnitPictures();
  ASSERT_NE(pictures, nullptr);
  ASSERT_EQ(pictures->GetUnitIllustration(Unit::UnitType::MIRETHANE), "units/unit_009_illustration");
  auto* battlefield = AsBattlefieldController(BattleManager::Engine()->BattlefieldController());
  ASSERT_NE(battlefield, nullptr);
  auto it = battlefield->AllBoardUnitsByID().find("m1");
  ASSERT_NE(it, battlefield->AllBoardUnitsByID().end());
  page->UnitSelection(it->second);
  for (int i = 0; i < 40; ++i) harness.StepFrame();  // slid in
  BattleUI_InfoBoxUnit* box = page->infoBoxUnit.Get();
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(box->IsVisible());
  Draw(std::string("info_box_pictures_") + f.name);

  EXPECT_EQ(box->unitPic.Get()->sprite(), pictures->GetUnitIllustration(Unit::UnitType::MIRETHANE));
  EXPECT_EQ(box->ultIcon.Get()->sprite(), pictures->GetAbilityIcon(Unit::UnitType::MIRETHANE));
  EXPECT_EQ(box->typeLabel.Get()->text(), "Mirethane");
  EXPECT_EQ(box->nameLabel.Get()->text(), "The Mirethane");
  EXPECT_EQ(box->ultHeader.Get()->text(), "Virulent Discharge");
  const engine::UiRect screen = RectOf(*PageNode());
  for (engine::Image* image : {box->unitPic.Get(), box->ultIcon.Get()}) {
    SCOPED_TRACE(image->node()->name());
    const engine::UiRect r = RectOf(*image->node());
    EXPECT_GE(r.min.x, screen.min.x - 1);
    EXPECT_LE(r.max.x, screen.max.x + 1);
    EXPECT_GE(r.min.y, screen.min.y - 1);
    EXPECT_LE(r.max.y, screen.max.y + 1);
    PictureDrawn seen;
    int n = 0;
    ForEach(r, [&](Pixel p) {
      ++n;
      seen.white += p.r > 245 && p.g > 245 && p.b > 245;
      seen.darkest = std::min(seen.darkest, p.r + p.g + p.b);
      seen.lightest = std::max(seen.lightest, p.r + p.g + p.b);
    });
    ASSERT_GT(n, 200) << "the picture has room on the screen";
    EXPECT_LT(seen.white / n, 0.2) << "not a blank white square";
    EXPECT_GT(seen.lightest - seen.darkest, 120) << "a picture, not one flat colour";
  }
}

}  // namespace
}  // namespace Skarnvald

namespace Skarnvald {
namespace {

// The front end's own pieces drawn: the connecting page's dots, and the play dialog over
// the main page, alone and for a party of two.
using FrontEndDrawingTest = PageDrawingTest;

constexpr Pixel kPlayRed{191, 56, 46};  // the play button, 0.75 0.22 0.18

TEST_P(FrontEndDrawingTest, TheConnectingPageShowsItsDotsAfterTheText) {
  const Format& f = GetParam();
  if (!OpenWindow(f)) GTEST_SKIP() << "no GL context: " << windowError;
  Serve(R"( "delay_ms": 600000,)");
  ASSERT_TRUE(StartClient());
  ASSERT_TRUE(ReachPage(PageState::CONNECTING));
  Settle();
  engine::Node* text = Child("Connecting");
  engine::Node* dots = Child("Connecting/Dots");
  ASSERT_NE(text, nullptr);
  ASSERT_NE(dots, nullptr);
  auto* dotsLabel = dots->GetComponent<engine::Label>();
  ASSERT_TRUE(StepUntil([&] { return dotsLabel->text() == "..."; }, std::chrono::seconds(3)));
  Draw(std::string("connecting_dots_") + f.name);
  const engine::UiRect textRect = RectOf(*text), dotsRect = RectOf(*dots);
  // The dots start where the centred word ends, on its line.
  const float wordEnd =
      textRect.center().x + text->GetComponent<engine::Label>()->preferredWidth() / 2 * (textRect.size().x / 800.0f);
  EXPECT_NEAR(dotsRect.min.x, wordEnd, 4.0f);
  EXPECT_NEAR(dotsRect.center().y, textRect.center().y, 1.0f);
  const engine::UiRect word{textRect.min, {wordEnd, textRect.max.y}};
  EXPECT_GT(TextPixels(word), 100) << "the word is drawn";
  EXPECT_GT(TextPixels(dotsRect), 10) << "the dots are drawn";
  EXPECT_EQ(TextPixels({{dotsRect.min.x + dotsRect.size().x * 0.6f, dotsRect.min.y}, dotsRect.max}), 0)
      << "three dots, no more";
}

TEST_P(FrontEndDrawingTest, ThePlayDialogDrawsItsModesOverTheMainPage) {
  const Format& f = GetParam();
  if (!OpenWindow(f)) GTEST_SKIP() << "no GL context: " << windowError;
  ASSERT_NO_FATAL_FAILURE(ToTheMainPage());
  engine::Node* playButton = Child("Play Button");
  ASSERT_NE(playButton, nullptr);
  ASSERT_TRUE(engine::PointerInput::Tap(engine::PointerInput::CenterOf(*playButton)).clicked);
  auto* play = [&]() -> PlayGame_Modal* {
    PlayGame_Modal* found = nullptr;
    StepUntil([&] {
      found = dynamic_cast<PlayGame_Modal*>(GUIManager::Modal()->CurrentModal());
      return found && !GUIManager::Modal()->IsAnimating();
    });
    return found;
  }();
  ASSERT_NE(play, nullptr);
  for (int i = 0; i < 60; ++i) harness.StepFrame();  // the mode area's fade-in
  Draw(std::string("play_dialog_") + f.name);

  const engine::UiRect button = RectOf(*play->playButtonController.Get()->node());
  const int area =
      static_cast<int>(window.CanvasToWindow(button.max).x - window.CanvasToWindow(button.min).x) *
      static_cast<int>(std::abs(window.CanvasToWindow(button.max).y - window.CanvasToWindow(button.min).y));
  int red = 0;
  ForEach(button, [&](Pixel p) { red += Distance(p, kPlayRed) <= 12; });
  EXPECT_GT(red, area / 2) << "the play button is red";
  EXPECT_GT(TextPixels(button), 40) << "and labelled";
  for (auto* mode : {play->multiplayerButton.Get(), play->botMatchButton.Get(), play->tutorialButton.Get()}) {
    SCOPED_TRACE(mode->node()->name());
    EXPECT_GT(TextPixels(RectOf(*mode->node()->Find("Header"))), 40) << "the mode's header is drawn";
  }
  // The chosen mode is drawn brighter than the others.
  auto mean = [&](engine::Node& n) {
    long sum = 0, count = 0;
    ForEach(RectOf(n), [&](Pixel p) {
      sum += p.r + p.g + p.b;
      ++count;
    });
    return count ? sum / count : 0;
  };
  EXPECT_GT(mean(*play->multiplayerButton.Get()->node()), mean(*play->botMatchButton.Get()->node()) + 20);
  // Alone: no party area is drawn where it would be.
  engine::Node* lobby = play->lobbyHolder.Get();
  ASSERT_NE(lobby, nullptr);
  EXPECT_EQ(TextPixels(RectOf(*lobby)), 0) << "no seats or code alone";
}

TEST_P(FrontEndDrawingTest, APartyOfTwoDrawsTwoFilledAndTwoFreeSeats) {
  const Format& f = GetParam();
  if (!OpenWindow(f)) GTEST_SKIP() << "no GL context: " << windowError;
  ASSERT_NO_FATAL_FAILURE(ToTheMainPage());
  // A party in progress (as the lobby socket reports one): the lobby button opens its dialog.
  Lobby party;
  party.Id = "PARTY7";
  party.mode = "casual";
  for (const char* id : {"u-1", "u-2"}) {
    LobbyUser user;
    user.Id = id;
    user.captainType = "ordrugg_one";
    party.Users.push_back(user);
  }
  BattleManager::LobbyConnection()->CurrentLobby(party);
  engine::Node* lobbyButton = Child("Lobby Button");
  ASSERT_NE(lobbyButton, nullptr);
  ASSERT_TRUE(engine::PointerInput::Tap(engine::PointerInput::CenterOf(*lobbyButton)).clicked);
  PlayGame_Modal* play = nullptr;
  ASSERT_TRUE(StepUntil([&] {
    play = dynamic_cast<PlayGame_Modal*>(GUIManager::Modal()->CurrentModal());
    return play && !GUIManager::Modal()->IsAnimating();
  }));
  for (int i = 0; i < 60; ++i) harness.StepFrame();
  Draw(std::string("party_dialog_") + f.name);
  EXPECT_TRUE(play->IsMultiUserLobbyActivated);
  EXPECT_GT(TextPixels(RectOf(*play->lobbyCodeLabel.Get()->node())), 40) << "the code is drawn";
  engine::Node* seats = play->lobbyUsersHolder.Get();
  ASSERT_EQ(seats->childCount(), 4);
  std::vector<int> levels;
  for (int i = 0; i < seats->childCount(); ++i) {
    long sum = 0, n = 0;
    ForEach(RectOf(*seats->GetChild(i)), [&](Pixel p) {
      sum += p.r + p.g + p.b;
      ++n;
    });
    levels.push_back(n ? static_cast<int>(sum / n / 3) : -1);
  }
  SCOPED_TRACE(::testing::PrintToString(levels));
  // A member's seat shows its captain's portrait, a free one the empty frame: the
  // portrait is lit, the frame dim.
  const CaptainPictureConfig* captains = ManagerWiring::CaptainPictures();
  ASSERT_NE(captains, nullptr);
  for (int i = 0; i < seats->childCount(); ++i) {
    auto* seat = seats->GetChild(i)->GetComponentInChildren<LobbyUserComponent>();
    ASSERT_NE(seat, nullptr);
    ASSERT_NE(seat->imageCaptain.Get(), nullptr);
    EXPECT_EQ(seat->imageCaptain.Get()->sprite(),
              i < 2 ? captains->GetCaptainIcon(Captain::CaptainType::ORDRUGG) : captains->emptyIconFrame)
        << "seat " << i;
  }
  EXPECT_FALSE(captains->GetCaptainIcon(Captain::CaptainType::ORDRUGG).empty());
  EXPECT_GT(levels[0], levels[2] + 25) << "a member's seat is bright, a free one dim";
  EXPECT_GT(levels[1], levels[3] + 25);
  EXPECT_GE(levels[3], 0) << "every seat is on the screen";
  BattleManager::LobbyConnection()->Close();
}

TEST_P(FrontEndDrawingTest, TheLobbyDialogDrawsItsTwoWaysIntoAParty) {
  const Format& f = GetParam();
  if (!OpenWindow(f)) GTEST_SKIP() << "no GL context: " << windowError;
  ASSERT_NO_FATAL_FAILURE(ToTheMainPage());
  engine::Node* lobbyButton = Child("Lobby Button");
  ASSERT_NE(lobbyButton, nullptr);
  ASSERT_TRUE(engine::PointerInput::Tap(engine::PointerInput::CenterOf(*lobbyButton)).clicked);
  Lobby_Modal* lobby = nullptr;
  ASSERT_TRUE(StepUntil([&] {
    lobby = dynamic_cast<Lobby_Modal*>(GUIManager::Modal()->CurrentModal());
    return lobby && !GUIManager::Modal()->IsAnimating();
  }));
  for (int i = 0; i < 30; ++i) harness.StepFrame();
  Draw(std::string("lobby_dialog_") + f.name);
  for (MainButton* button : {lobby->createButton.Get(), lobby->joinButton.Get()}) {
    SCOPED_TRACE(button->node()->name());
    EXPECT_GT(TextPixels(RectOf(*button->node())), 40) << "the button's label is drawn";
  }
  // The join view: the code field and its OK button in place of the two buttons.
  ASSERT_TRUE(engine::PointerInput::Tap(engine::PointerInput::CenterOf(*lobby->joinButton.Get()->node())).clicked);
  for (int i = 0; i < 10; ++i) harness.StepFrame();
  Draw(std::string("lobby_join_") + f.name);
  EXPECT_GT(TextPixels(RectOf(*lobby->insertLabel.Get()->node())), 40) << "the prompt is drawn";
  EXPECT_GT(TextPixels(RectOf(*lobby->okButton.Get()->node())), 40) << "the OK button is drawn";
  EXPECT_FALSE(lobby->mainHolder.Get()->activeInHierarchy()) << "the first view is gone";
}

INSTANTIATE_TEST_SUITE_P(Formats, FrontEndDrawingTest, ::testing::Values(kLandscape, kPortrait),
                         [](const ::testing::TestParamInfo<Format>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Skarnvald

namespace Skarnvald {
namespace {

// The achievements page reached by the main page's button, against the start-up
// transcript's eight achievements (two completed, one of them featured): the overview's
// tabs, bars and showcase, then the match tab's tiles.
using AchievementsDrawingTest = PageDrawingTest;

constexpr Pixel kGlow{242, 191, 77};       // the active tab and the bars' fill, 0.95 0.75 0.3
constexpr Pixel kGoldFrame{242, 192, 52};  // a completed achievement's frame

TEST_P(AchievementsDrawingTest, TheOverviewAndTheMatchTabDrawTheirBarsAndTiles) {
  const Format& f = GetParam();
  if (!OpenWindow(f)) GTEST_SKIP() << "no GL context: " << windowError;
  ASSERT_NO_FATAL_FAILURE(ToTheMainPage());
  engine::Node* open = Child("Plusstats Button");
  ASSERT_NE(open, nullptr);
  ASSERT_TRUE(engine::PointerInput::Tap(engine::PointerInput::CenterOf(*open)).clicked);
  ASSERT_TRUE(ReachPage(PageState::ACHIEVEMENTS));
  ASSERT_TRUE(StepUntil([&] { return !GUIManager::Page()->IsShowing(); }, std::chrono::seconds(10)));
  for (int i = 0; i < 60; ++i) harness.StepFrame();
  EXPECT_EQ(PageNode()->name(), std::string("Achievements_Page ") + f.layout);
  Draw(std::string("achievements_overview_") + f.name);

  auto count = [&](engine::Node* n, Pixel colour, int tolerance) {
    int hits = 0;
    if (n) ForEach(RectOf(*n), [&](Pixel p) { hits += Distance(p, colour) <= tolerance; });
    return hits;
  };
  auto area = [&](engine::Node* n) {
    const engine::UiRect r = RectOf(*n);
    const engine::Vector2 a = window.CanvasToWindow(r.min), b = window.CanvasToWindow(r.max);
    return static_cast<int>(std::abs(b.x - a.x) * std::abs(b.y - a.y));
  };
  engine::Node* overviewTab = Child("Active Tabs/Overview Tab Active");
  engine::Node* matchTab = Child("Tabs/Match Tab Button");
  ASSERT_NE(overviewTab, nullptr);
  ASSERT_NE(matchTab, nullptr);
  EXPECT_GT(count(overviewTab, kGlow, 20), area(overviewTab) / 2) << "the overview's tab is marked";
  EXPECT_LT(count(matchTab, kGlow, 20), area(matchTab) / 20) << "the match tab is not";

  // Two of eight completed: the total bar's first fifth is filled, its second half is not.
  engine::Node* track = Child("Overview/Total Bar/Track");
  ASSERT_NE(track, nullptr);
  const engine::UiRect bar = RectOf(*track);
  const float w = bar.size().x;
  int filled = 0, empty = 0;
  ForEach({{bar.min.x + 4, bar.min.y + 4}, {bar.min.x + w * 0.2f, bar.max.y - 4}},
          [&](Pixel p) { filled += Distance(p, kGlow) <= 20; });
  ForEach({{bar.min.x + w * 0.5f, bar.min.y + 4}, {bar.max.x - 4, bar.max.y - 4}},
          [&](Pixel p) { empty += Distance(p, kGlow) <= 20; });
  EXPECT_GT(filled, 20) << "the done part is filled";
  EXPECT_EQ(empty, 0) << "the rest is not";
  EXPECT_GT(TextPixels(RectOf(*Child("Overview/Total Bar/Count"))), 30) << "the count is drawn";
  EXPECT_GT(TextPixels(RectOf(*Child("Overview/Score Badge/Label"))), 10) << "the score is drawn";
  EXPECT_GT(count(Child("Overview/Showcase 1/Frame"), kGoldFrame, 30), 200) << "the featured achievement's gold frame";

  ASSERT_TRUE(engine::PointerInput::Tap(engine::PointerInput::CenterOf(*matchTab)).clicked);
  for (int i = 0; i < 10; ++i) harness.StepFrame();
  Draw(std::string("achievements_match_") + f.name);
  engine::Node* grid = Child("Match Tab/Grid");
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->childCount(), 4);
  EXPECT_FALSE(Child("Overview")->activeInHierarchy());
  engine::Node* first = grid->GetChild(0);
  engine::Node* last = grid->GetChild(3);
  EXPECT_GT(count(first->Find("Frame"), kGoldFrame, 30), 200) << "the completed one comes first, framed in gold";
  EXPECT_EQ(count(last->Find("Frame"), kGoldFrame, 30), 0);
  EXPECT_GT(TextPixels(RectOf(*first->Find("Header")), 120), 10) << "with its name";
  EXPECT_LT(RectOf(*first).max.x, RectOf(*grid->GetChild(1)).min.x + 1) << "tiles side by side, not overlapping";
}

INSTANTIATE_TEST_SUITE_P(Formats, AchievementsDrawingTest, ::testing::Values(kLandscape, kPortrait),
                         [](const ::testing::TestParamInfo<Format>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Skarnvald

namespace Skarnvald {
namespace {

// A new player's tutorial against the bundled demo server, through taps and drags alone:
// the first-run question, the 60 steps with their four fights fought by the server, and
// the tutorial's placement screen, whose button leads back to the main page. On the way:
// the narrator's filmed model, and at every step exactly the highlights the step lights.
using DemoTutorialDrawingTest = PageDrawingTest;

TEST_P(DemoTutorialDrawingTest, ANewPlayerPlaysTheWholeTutorialAgainstTheDemoServer) {
  const Format& f = GetParam();
  if (!OpenWindow(f)) GTEST_SKIP() << "no GL context: " << windowError;
  const std::string suffix = std::string("_") + f.name;
  // A new player: the fixture's returning player forgotten.
  PrefsBool::SetBool(DataManager::PREFS_TUTORIAL_COMPLETED, false);
  engine::Prefs::Default().Save();
  ASSERT_NO_FATAL_FAILURE(ServeScript(ReadText(SourceDir() / "tools/test_server/testdata/demo.json")));
  ASSERT_TRUE(StartClient());
  ASSERT_TRUE(ReachPage(PageState::MAIN)) << ClientStartup::ConnectFailureText();
  Settle();
  auto tapNode = [&](engine::Node* node) {
    ASSERT_NE(node, nullptr);
    const engine::ClickResult click = engine::PointerInput::Tap(engine::PointerInput::CenterOf(*node));
    EXPECT_TRUE(click.clicked) << node->name() << ": " << click.reason;
    for (int i = 0; i < 10; ++i) harness.StepFrame();
  };
  TutorialSelection_Modal* question = nullptr;
  ASSERT_TRUE(StepUntil([&] {
    question = dynamic_cast<TutorialSelection_Modal*>(GUIManager::Modal()->CurrentModal());
    return question && !GUIManager::Modal()->IsAnimating();
  })) << "a new player is asked about the tutorial";
  tapNode(question->buttonNewbie.Get()->node());

  BattleTutorial* tutorial = nullptr;
  ASSERT_TRUE(StepUntil(
      [&] {
        auto* page = dynamic_cast<BattleUI_Page*>(GUIManager::Page()->CurrentPageInfo().page());
        tutorial = page ? page->node()->GetComponent<BattleTutorial>() : nullptr;
        return tutorial && tutorial->tutorialSpeak.Get() && tutorial->tutorialSpeak.Get()->isVisible;
      },
      std::chrono::seconds(60)))
      << "the tutorial battle begins";
  BattleUI_Page* page = tutorial->battleUI.Get();
  ASSERT_NE(page, nullptr);
  PageElement_TutorialSpeak* narrator = tutorial->tutorialSpeak.Get();
  BattleEngine* engine = BattleManager::Engine();
  ASSERT_NE(engine, nullptr);

  enum class Gate { Continue, Wait, ShopButton, SlotA, SlotB, SlotC, Reroll, ArmySize, Place, Prompt, Finish };
  auto gateOf = [](int step) {
    switch (step) {
      case 5:
      case 7:
      case 8:
      case 23:
      case 24:
      case 32:
      case 34:
      case 35:
      case 36:
      case 54:
      case 56:
      case 57: return Gate::Wait;  // a timer or a fight
      case 10:
      case 21:
      case 26:
      case 29:
      case 38:
      case 42:
      case 45: return Gate::ShopButton;
      case 11:
      case 14:
      case 18:
      case 27:
      case 39: return Gate::SlotA;
      case 12:
      case 15:
      case 19:
      case 28:
      case 40: return Gate::SlotB;
      case 16:
      case 20:
      case 41: return Gate::SlotC;
      case 13:
      case 17: return Gate::Reroll;
      case 46:
      case 47:
      case 48: return Gate::ArmySize;
      case 30:
      case 31:
      case 50: return Gate::Place;
      case 53:
      case 55: return Gate::Prompt;
      case 58: return Gate::Finish;
      default: return Gate::Continue;
    }
  };
  // The highlights lit while a step waits for its gate: the gate's own widget, the bench
  // slot a placement starts from, and the synergies the narrator speaks of.
  auto glowsOf = [&](int step) -> std::set<std::string> {
    switch (gateOf(step)) {
      case Gate::ShopButton: return {"shop button"};
      case Gate::SlotA: return {"shop slot A"};
      case Gate::SlotB: return {"shop slot B"};
      case Gate::SlotC: return {"shop slot C"};
      case Gate::Reroll: return {"reroll"};
      case Gate::ArmySize: return {"army size"};
      default: break;
    }
    if (step == 30 || step == 31) return {step == 30 ? "bench A" : "bench B"};
    if (step == 32 || step == 33) return {"Halvaren synergy"};
    if (step == 51) return {"Fighter synergy"};
    return {};
  };
  auto active = [](engine::Node* n) { return n && n->activeInHierarchy(); };
  auto tapWhenShown = [&](const std::function<engine::Node*()>& find, const char* what) {
    engine::Node* node = nullptr;
    ASSERT_TRUE(StepUntil([&] { return active(node = find()) && !GUIManager::Modal()->IsAnimating(); }))
        << what << " is shown";
    for (int i = 0; i < 30; ++i) harness.StepFrame();  // slides and fades come to rest
    tapNode(find());
  };
  // A drag from the bench slot to a board tile, as a finger does it.
  BattlefieldController* battlefield = AsBattlefieldController(engine->BattlefieldController());
  ASSERT_NE(battlefield, nullptr);
  auto screenOf = [&](engine::Vector2 boardPosition) {
    BattleBoard* board = battlefield->battleBoardPrimary;
    const engine::Vector3 s =
        battlefield->battlefieldCamera->cam->WorldToScreenPoint(board->BoardPositionToWorldSpace(boardPosition));
    // The camera's pixels count from the bottom; the window's from the top.
    return window.WindowToCanvas(s.x, static_cast<float>(window.drawableHeight()) - s.y);
  };
  auto benchSlot = [&](int slot) {
    const float x = BattleConfig::BenchPositionOffset() + (float(slot) + 0.5f) * BattleConfig::BenchPositionInterval() -
                    BattlePlacementController::TILE_OFFSET;
    return screenOf({x, -1.5f});
  };
  const engine::Vector2 freeTiles[] = {{0, 0}, {1, 0}, {3, 0}, {4, 0}, {5, 0}, {0, 2}, {5, 2}};
  std::size_t nextTile = 0;
  std::set<int> fights;

  // The highlights lit on the page now, by what they point at.
  auto litGlows = [&] {
    std::set<std::string> lit;
    auto focus = [&](const engine::Weak<PageElement_FocusEffect>& e, const std::string& name) {
      if (PageElement_FocusEffect* effect = e.Get(); effect && effect->node()->activeSelf()) lit.insert(name);
    };
    BattleUI_Shop* shop = page->shopController.Get();
    focus(page->shopButtonController.Get()->focusEffect, "shop button");
    focus(shop->focusEffectSlotA, "shop slot A");
    focus(shop->focusEffectSlotB, "shop slot B");
    focus(shop->focusEffectSlotC, "shop slot C");
    focus(shop->focusEffectReroll, "reroll");
    focus(shop->focusEffectArmySize, "army size");
    const auto& holders = page->benchController.Get()->unitHolders;
    for (std::size_t i = 0; i < holders.size(); ++i)
      focus(holders[i].Get()->focusEffect, std::string("bench ") + char('A' + i));
    for (const auto& [type, weak] : page->synergyController.Get()->allSynergyObjects)
      if (PageElement_SynergyWithIndicators* e = weak.Get(); e && e->highLightImage.Get()->node()->activeSelf())
        lit.insert(type == Synergy::SynergyType::FACTION_HALVAREN ? "Halvaren synergy"
                   : type == Synergy::SynergyType::CLASS_FIGHTER  ? "Fighter synergy"
                                                                  : std::string(Synergy::GetName(type)));
    return lit;
  };
  // The gold of a lit frame, inside its widget's rectangle.
  auto framePixels = [&](const engine::Weak<PageElement_FocusEffect>& e) {
    int n = 0;
    if (PageElement_FocusEffect* effect = e.Get())
      ForEach(RectOf(*effect->node()), [&](Pixel p) { n += p.r > 230 && p.g > 200 && p.b > 110 && p.b < 200; });
    return n;
  };

  for (int step = 0; step <= 58; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    ASSERT_TRUE(StepUntil([&] { return tutorial->CurrentStep >= step; }, std::chrono::seconds(90)))
        << "the tutorial stays at step " << tutorial->CurrentStep;
    if (tutorial->CurrentStep > step) continue;  // a gate passed on its own
    // The step's highlights (the synergy showcases come a moment later).
    const std::set<std::string> glows = glowsOf(step);
    StepUntil([&] { return litGlows() == glows || tutorial->CurrentStep != step; }, std::chrono::seconds(10));
    if (tutorial->CurrentStep == step) {
      EXPECT_EQ(litGlows(), glows);
    }
    if (step == 1) {
      // The narrator's model, filmed into its portrait.
      ASSERT_TRUE(StepUntil([&] { return narrator->instantiatedUnit.Get() != nullptr; }));
      ASSERT_TRUE(StepUntil([&] { return narrator->continueHolder.Get()->activeInHierarchy(); }));  // the whole line
      Draw("demo_tutorial_narrator" + suffix);
      EXPECT_NE(narrator->rawImageRenderTexture.Get()->texture(), nullptr);
      engine::Node* portrait = narrator->canvasGroupRawImage.Get()->node();
      const engine::UiRect r = RectOf(*portrait);
      const engine::UiRect inside{{r.min.x + 12, r.min.y + 12}, {r.max.x - 12, r.max.y - 12}};
      int model = 0;
      ForEach(inside, [&](Pixel p) { model += Distance(p, Pixel{41, 46, 66}) > 40; });
      EXPECT_GT(model, 300) << "the model stands in the portrait";
    }
    if (step == 10 || step == 11 || step == 30 || step == 46) {
      for (int i = 0; i < 40; ++i) harness.StepFrame();  // the shop's slide, the pulse's first beat
      Draw("demo_tutorial_glow_step" + std::to_string(step) + suffix);
      BattleUI_Shop* shop = page->shopController.Get();
      const engine::Weak<PageElement_FocusEffect>& lit =
          step == 10   ? page->shopButtonController.Get()->focusEffect
          : step == 11 ? shop->focusEffectSlotA
          : step == 30 ? page->benchController.Get()->unitHolders[0].Get()->focusEffect
                       : shop->focusEffectArmySize;
      EXPECT_GT(framePixels(lit), 200) << "the frame is drawn round its widget";
    }
    if (step == 6 || step == 53) {
      // The glow ring round the starting Aegant, and the prompt to tap it.
      ASSERT_TRUE(StepUntil([&] { return tutorial->CurrentFocusEffect.Get() != nullptr; }));
      for (int i = 0; i < 40; ++i) harness.StepFrame();
      Draw("demo_tutorial_world_focus_step" + std::to_string(step) + suffix);
      int ring = 0;
      ForEach(RectOf(*tutorial->CurrentFocusEffect.Get()->node()),
              [&](Pixel p) { ring += p.r > 200 && p.g > 160 && p.b < 170; });
      EXPECT_GT(ring, 100) << "the golden ring is drawn over the unit";
    }
    if (step == 33) {
      ASSERT_TRUE(StepUntil([&] { return narrator->continueHolder.Get()->activeInHierarchy(); }));
      Draw("demo_tutorial_synergy" + suffix);
      auto* box = dynamic_cast<Synergy_HoverBox*>(GUIManager::HoverBox()->CurrentHoverBox());
      ASSERT_NE(box, nullptr) << "the Halvaren hover box is open";
      EXPECT_TRUE(box->node()->activeInHierarchy());
      // Every own unit on the board shows its faction's symbol over its head.
      const SynergyConfig* art = ManagerWiring::Synergies();
      ASSERT_NE(art, nullptr);
      int symbols = 0;
      for (const auto& unit : engine->CurrentBattleInfo()->UnitsOnBoard) {
        auto* board =
            unit ? AsBoardUnit(engine->CurrentBattleInfo()->GetBoardUnitFromBoardID(unit->BattleID)) : nullptr;
        auto* bar = board ? dynamic_cast<BattleUI_UnitStatusBar*>(board->BattleStatusBar) : nullptr;
        if (!bar) continue;
        SCOPED_TRACE(unit->Name);
        EXPECT_TRUE(bar->synergyHolder.Get()->activeInHierarchy());
        const std::string sprite = art->GetSpriteFromType(unit->FactionSynergy);
        EXPECT_FALSE(sprite.empty());
        EXPECT_EQ(bar->synergyIcon.Get()->sprite(), sprite);
        ++symbols;
      }
      EXPECT_GE(symbols, 3) << "the Aegant and the two new units";
    }
    switch (gateOf(step)) {
      case Gate::Continue:
        tapWhenShown([&] { return narrator->continueHolder.Get(); }, "the narrator's continue button");
        break;
      case Gate::Wait:
        if (engine->CurrentState() == BattleEngine::State::PLAYBACK) fights.insert(step);
        break;
      case Gate::ShopButton:
        tapWhenShown([&] { return page->shopButtonController.Get()->buttonShop.Get()->node(); }, "the shop button");
        break;
      case Gate::SlotA:
      case Gate::SlotB:
      case Gate::SlotC: {
        const int slot = gateOf(step) == Gate::SlotA ? 0 : gateOf(step) == Gate::SlotB ? 1 : 2;
        BattleUI_Shop* shop = page->shopController.Get();
        ASSERT_TRUE(StepUntil([&] { return shop->IsVisible && shop->unitHolders[slot].Get()->IsOccupied(); }))
            << "shop slot " << slot << " offers its unit";
        tapWhenShown([&] { return shop->unitHolders[slot].Get()->button.Get()->node(); }, "the shop slot");
        break;
      }
      case Gate::Reroll:
        tapWhenShown([&] { return page->shopController.Get()->buttonRefresh.Get()->node(); }, "the reroll button");
        break;
      case Gate::ArmySize:
        tapWhenShown([&] { return page->shopController.Get()->buttonLevelUp.Get()->node(); }, "the army-size button");
        break;
      case Gate::Place: {
        // Every unit on the bench to a free tile of the own half.
        ASSERT_TRUE(StepUntil([&] { return !engine->CurrentBattleInfo()->UnitsOnBench.empty(); }));
        for (int i = 0; i < 30; ++i) harness.StepFrame();
        const int before = tutorial->CurrentStep;
        for (int tries = 0; tries < 8 && tutorial->CurrentStep == before; ++tries) {
          const auto& bench = engine->CurrentBattleInfo()->UnitsOnBench;
          if (bench.empty()) break;
          ASSERT_LT(nextTile, std::size(freeTiles));
          engine::PointerInput::Drag(benchSlot(bench.front()->BenchPosition), screenOf(freeTiles[nextTile++]));
          for (int i = 0; i < 30; ++i) harness.StepFrame();
        }
        if (step == 30) Draw("demo_tutorial_placing" + suffix);
        break;
      }
      case Gate::Prompt:
        tapWhenShown(
            [&] { return tutorial->CurrentFocusEffect.Get() ? tutorial->CurrentFocusEffect.Get()->node() : nullptr; },
            "the tap prompt");
        break;
      case Gate::Finish: {
        BattleUI_MatchPlacementEndScreen* screen = page->endScreenController.Get();
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(StepUntil([&] { return active(screen->nextScreenButton.Get()->node()); }, std::chrono::seconds(60)))
            << "the tutorial's placement screen";
        for (int i = 0; i < 60; ++i) harness.StepFrame();
        Draw("demo_tutorial_placement_screen" + suffix);
        EXPECT_GT(TextPixels(RectOf(*screen->nextScreenButton.Get()->node())), 30) << "its button's label";
        tapNode(screen->nextScreenButton.Get()->node());
        break;
      }
    }
    if (step == 8) {
      ASSERT_TRUE(
          StepUntil([&] { return engine->CurrentState() == BattleEngine::State::PLAYBACK; }, std::chrono::seconds(60)))
          << "the server's report of the first fight plays";
      for (int i = 0; i < 40; ++i) harness.StepFrame();
      Draw("demo_tutorial_first_fight" + suffix);
    }
  }
  int fightsAsked = 0;
  for (const auto& r : server.HttpRequests()) fightsAsked += r.path == "/api/tutorial/run-battle" && r.status == 200;
  EXPECT_EQ(fightsAsked, 4) << "four fights, each answered with its report";
  ASSERT_TRUE(ReachPage(PageState::MAIN)) << "the tutorial ends on the main page";
}

INSTANTIATE_TEST_SUITE_P(Formats, DemoTutorialDrawingTest, ::testing::Values(kLandscape, kPortrait),
                         [](const ::testing::TestParamInfo<Format>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Skarnvald

namespace Skarnvald {
namespace {

// The bundled demo server's match played in the window as a person plays it: Play on the
// main page, the found match's buy round with a purchase, the fight, the bonus round's
// cards and the placement screen, then back to the main page. The demo's own script with
// shorter buy rounds and four rounds, so this takes about two minutes.
using DemoMatchDrawingTest = PageDrawingTest;

// demo.json with some of its match's settings changed ("key": value as the file writes them).
std::string DemoScript(const std::vector<std::pair<std::string, std::string>>& settings) {
  std::string script = ReadText(SourceDir() / "tools/test_server/testdata/demo.json");
  for (const auto& [key, value] : settings) {
    const std::string name = "\"" + key + "\": ";
    const auto at = script.find(name);
    if (at == std::string::npos) {
      ADD_FAILURE() << "demo.json has no " << key;
      continue;
    }
    const auto end = script.find_first_of(",}", at);
    script.replace(at + name.size(), end - at - name.size(), value);
  }
  return script;
}

TEST_F(DemoMatchDrawingTest, TheDemoServersMatchPlaysThroughToThePlacementScreen) {
  if (!OpenWindow(kLandscape)) GTEST_SKIP() << "no GL context: " << windowError;
  ASSERT_NO_FATAL_FAILURE(
      ServeScript(DemoScript({{"first_buy_round_ms", "15000"}, {"buy_round_ms", "3000"}, {"rounds", "4"}})));
  ASSERT_TRUE(StartClient());
  ASSERT_TRUE(ReachPage(PageState::MAIN)) << ClientStartup::ConnectFailureText();
  Settle();
  auto page = [] {
    const PageInfo& info = GUIManager::Page()->CurrentPageInfo();
    return info.pageState == PageState::BATTLE_UI ? dynamic_cast<BattleUI_Page*>(info.page()) : nullptr;
  };
  BattleEngine* engine = BattleManager::Engine();
  ASSERT_NE(engine, nullptr);
  auto inState = [&](BattleEngine::State s) { return engine->CurrentState() == s; };
  // Share of sampled pixels that differ from the screen's centre: a drawn scene, not a flat colour.
  auto busy = [&] {
    const Pixel centre = PixelAt(window.drawableWidth() / 2, window.drawableHeight() / 2);
    int differing = 0, samples = 0;
    for (int y = 0; y < window.drawableHeight(); y += 16)
      for (int x = 0; x < window.drawableWidth(); x += 16, ++samples) differing += Distance(PixelAt(x, y), centre) > 24;
    return static_cast<double>(differing) / samples;
  };

  Tap(Child("Play Button"));
  PlayGame_Modal* play = nullptr;
  ASSERT_TRUE(StepUntil([&] {
    play = dynamic_cast<PlayGame_Modal*>(GUIManager::Modal()->CurrentModal());
    return play && !GUIManager::Modal()->IsAnimating();
  }));
  Tap(play->playButtonController.Get()->node());
  ASSERT_TRUE(StepUntil([&] { return page() && inState(BattleEngine::State::BUY_ROUND); }, std::chrono::seconds(30)))
      << "the demo's queue finds its match";
  BattleUI_Page* battle = page();
  ASSERT_TRUE(StepUntil([&] {
    BattleUI_Shop* shop = battle->shopController.Get();
    return shop && shop->IsVisible && !shop->isTweening;
  }));
  for (int i = 0; i < 30; ++i) harness.StepFrame();
  Draw("demo_buy_round");
  EXPECT_GT(busy(), 0.05) << "the battlefield and the shop are drawn";
  const engine::UiRect slot = RectOf(*Child("Shop/Slots/Slot2"));
  EXPECT_GT(TextPixels(slot), 20) << "the offered unit's name and price";

  // The third offer bought (round 1 offers only what the starting gold pays): the demo answers
  // at once, and the unit leaves the shop for the bench, beside the captain's own unit.
  Tap(Child("Shop/Slots/Slot2"));
  ASSERT_TRUE(StepUntil(
      [&] {
        BattleUI_ShopUnitHolder* offer = battle->shopController.Get()->unitHolders[2].Get();
        BattleUI_BenchUnitHolder* benchSlot = battle->benchController.Get()->Slot(1);
        return offer && !offer->IsOccupied() && benchSlot && benchSlot->IsOccupied();
      },
      std::chrono::seconds(5)))
      << "the bought unit is on the bench";
  for (int i = 0; i < 30; ++i) harness.StepFrame();
  Draw("demo_bought");

  ASSERT_TRUE(StepUntil([&] { return inState(BattleEngine::State::PLAYBACK); }, std::chrono::seconds(45)))
      << "the buy round ends and the fight plays";
  for (int i = 0; i < 20; ++i) harness.StepFrame();
  Draw("demo_fight");
  EXPECT_GT(busy(), 0.05);

  Intermission_Modal* bonus = nullptr;
  ASSERT_TRUE(StepUntil(
      [&] {
        bonus = dynamic_cast<Intermission_Modal*>(GUIManager::Modal()->CurrentModal());
        return bonus && bonus->CurrentPickingPlayer == "demo-1" && bonus->timerIsActive;
      },
      std::chrono::seconds(90)))
      << "the bonus round comes to the own turn";
  BattleUI_IntermissionCardObject* card = nullptr;
  // The cards are dealt face down and turn over one after another; the opponents take the
  // last cards, so the first is still on offer.
  ASSERT_TRUE(StepUntil(
      [&] {
        card = bonus->listOfCards.empty() ? nullptr : bonus->listOfCards[0].Get();
        return card && card->cardFront.Get() && card->cardFront.Get()->activeSelf();
      },
      std::chrono::seconds(60)))  // a loaded machine draws the turning cards slowly
      << "the first card is face up";
  for (int i = 0; i < 20; ++i) harness.StepFrame();
  Draw("demo_bonus_round");
  EXPECT_GT(TextPixels(RectOf(*card->node())), 40) << "the face-up card's texts";
  Tap(card->node());

  BattleUI_MatchPlacementEndScreen* screen = battle->endScreenController.Get();
  ASSERT_NE(screen, nullptr);
  // After the placement the server reports the match's rewards: the new rank, then each
  // achievement it completed, each confirmed with the dialog's button.
  Rewards_Modal* rewards = nullptr;
  ASSERT_TRUE(StepUntil(
      [&] {
        rewards = dynamic_cast<Rewards_Modal*>(GUIManager::Modal()->CurrentModal());
        return rewards && !GUIManager::Modal()->IsAnimating() && rewards->awesomeButton.Get() &&
               rewards->awesomeButton.Get()->node()->activeInHierarchy();
      },
      std::chrono::seconds(150)))
      << "the rewards dialog opens after the match";
  ASSERT_NE(rewards->rankCanvasGroup.Get(), nullptr);
  EXPECT_TRUE(rewards->rankCanvasGroup.Get()->node()->activeInHierarchy()) << "the new rank comes first";
  for (int i = 0; i < 30; ++i) harness.StepFrame();
  Draw("demo_rewards_rank");
  EXPECT_GT(busy(), 0.05);
  std::vector<std::string> achievementTitles;
  for (int confirm = 0; confirm < 3; ++confirm) {
    SCOPED_TRACE(confirm);
    ASSERT_TRUE(StepUntil([&] {
      return GUIManager::Modal()->CurrentModal() == rewards &&
             rewards->awesomeButton.Get()->node()->activeInHierarchy();
    })) << "the dialog's button for each reward";
    if (confirm > 0) {
      achievementTitles.push_back(rewards->achievementTitleLabel.Get()->text());
      if (confirm == 1) Draw("demo_rewards_achievement");
      EXPECT_GT(TextPixels(RectOf(*rewards->achievementTitleLabel.Get()->node())), 20) << "the achievement's title";
    }
    Tap(rewards->awesomeButton.Get()->node());
  }
  ASSERT_EQ(achievementTitles.size(), 2u);
  EXPECT_NE(achievementTitles[0], achievementTitles[1]) << "two achievements, one after the other";
  ASSERT_TRUE(StepUntil([&] { return GUIManager::Modal()->CurrentModal() != rewards; })) << "and the dialog closes";
  ASSERT_TRUE(StepUntil(
      [&] {
        MainButton* exit = screen->nextScreenButton.Get();
        return exit && exit->node()->activeInHierarchy() && !GUIManager::Modal()->ModalIsVisible();
      },
      std::chrono::seconds(150)))
      << "the last rounds and the finish bring the placement screen";
  for (int i = 0; i < 60; ++i) harness.StepFrame();
  Draw("demo_placement_screen");
  const std::shared_ptr<PostMatchData> standings = DataManager::LatestPostMatchData();
  ASSERT_TRUE(standings && standings->Players) << "the finish's standings";
  ASSERT_EQ(standings->Players->size(), 4u) << "the player and three opponents";
  int ownPlace = 0;
  for (const auto& p : *standings->Players)
    if (p->Stats.ID == "demo-1") ownPlace = p->Stats.Place;
  EXPECT_GE(ownPlace, 1);
  EXPECT_EQ(screen->Place(), ownPlace) << "the place the server gave";
  EXPECT_GT(TextPixels(RectOf(*screen->nextScreenButton.Get()->node())), 30) << "the exit button's label";

  Tap(screen->nextScreenButton.Get()->node());
  ASSERT_TRUE(ReachPage(PageState::POSTMATCH));
  for (int i = 0; i < 60; ++i) harness.StepFrame();
  Draw("demo_results");
  auto* results = dynamic_cast<PostMatch_Page*>(GUIManager::Page()->CurrentPageInfo().page());
  ASSERT_NE(results, nullptr);
  ASSERT_EQ(results->instantiatedParticipantObjects.size(), 4u) << "the demo's standings, one row per player";
  PostMatchParticipant* winner = results->instantiatedParticipantObjects[0].Get();
  ASSERT_NE(winner, nullptr);
  const BattlePlayer& first = *standings->Players->front();
  ASSERT_EQ(first.Stats.Place, 1) << "the standings come in place order";
  EXPECT_EQ(winner->playerNameLabel.Get()->text(), first.Stats.Name);
  EXPECT_EQ(winner->winLossNumberLabel.Get()->text(),
            std::to_string(first.Stats.RoundsWon) + "-" + std::to_string(first.Stats.RoundsLost));
  EXPECT_EQ(winner->instantiatedUnits.size(), first.Stats.PostMatchUnits.size()) << "the winner's roster";
  EXPECT_GT(winner->instantiatedUnits.size(), 0u);
  EXPECT_GT(TextPixels(RectOf(*winner->playerNameLabel.Get()->node())), 40) << "the winner's name";
  Tap(Child("Main Menu Button"));
  ASSERT_TRUE(ReachPage(PageState::MAIN));
  EXPECT_TRUE(StepUntil([&] { return engine::SceneManager::Of(harness.world()).loadedSceneCount() == 0; }));
  Settle();
  Draw("demo_back_on_main");
}

}  // namespace
}  // namespace Skarnvald
