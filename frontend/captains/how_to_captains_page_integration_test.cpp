// The captain page from its shipped layouts against the HTTPS test server: the request's
// content-version and platform fields, captains the catalogue lacks skipped, the cells by
// alliance in landscape and in one list in portrait, portrait paging that wraps both ways,
// and choosing, which stores the captain in the preferences file, tells the lobby and
// returns to the main page.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/widgets/button_click_behaviour.h"
#include "app/widgets/hover_box_manager.h"
#include "app/widgets/main_button.h"
#include "engine/data/prefs.h"
#include "engine/testing/log_capture.h"
#include "engine/testing/scoped_link.h"
#include "engine/ui/label.h"
#include "frontend/backgrounds/background.h"
#include "frontend/captains/captain_detail_widgets.h"
#include "frontend/captains/captain_hover_windows.h"
#include "frontend/captains/captain_scroller_cell.h"
#include "frontend/captains/how_to_captains_page.h"
#include "frontend/model_viewer/page_element_model_viewer.h"
#include "frontend/testdata/captain_fixture.h"
#include "game/settings/config.h"
#include "online/i_lobby_captain_sink.h"
#include "text/translated_term.h"

namespace Skarnvald {
namespace {

using CT = Captain::CaptainType;

// Turns comma-separated type names into the captain list, so that "a,b" becomes two objects with
// the types a and b. The list's path also fits the wildcard rule, which therefore stands behind it
// and answers the other calls with empty data.
std::string CaptainsRule(const std::string& types) {
  std::string list;
  std::stringstream in(types);
  for (std::string t; std::getline(in, t, ',');)
    list += (list.empty() ? "" : ",") + std::string(R"({"type":")") + t + "\"}";
  return R"({"path": "/api/user/get-captains", "json": {"data": {"captains": [)" + list +
         R"(]}}}, {"path": "/api/*", "json": {"data": {}}})";
}

// The lobby side of the selection (the socket's own command is covered by the lobby's tests).
class RecordingLobby : public ILobbyCaptainSink {
 public:
  // Reports a current lobby unless a test changes inLobby; the choosing step leaves it as it is.
  bool HasCurrentLobby() const override { return inLobby; }
  // Ids are kept in call order, so comparing the vector reveals a missing call as well as a
  // repeated one.
  void ChangeCaptain(const std::string& captainID, const std::string&) override { sent.push_back(captainID); }
  bool inLobby = true;
  std::vector<std::string> sent;
};

// Portrait unless a test instantiates the landscape layout itself: the run's format is the
// game manager's, and a page switch of the running client is what is tested here.
class CaptainPageTest : public testing_env::CaptainFrontEndTest {
 protected:
  // The directory carries the test's name, so tests do not share preferences. It is emptied first
  // in case an earlier run ended before TearDown and left a stored captain behind.
  void SetUp() override {
    prefsDir = std::filesystem::temp_directory_path() /
               ("skv_captains_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(prefsDir);
    std::filesystem::create_directories(prefsDir);
    // Set before the fixture starts, so that preferences it touches are already those of the
    // temporary directory.
    engine::Prefs::SetDefaultPath(prefsDir / "prefs.json");
    CaptainFrontEndTest::SetUp();
    // The shipped settings' platform (checked against the file below), without the rest of
    // the file: its connectivity probe would leave for the internet.
    ::setenv("SKV_STORE_PLATFORM", ShippedSetting("STORE_PLATFORM").c_str(), 1);
    // The reload has to follow the change of the environment variable, or the settings would keep
    // the platform read before.
    Config::ReloadSettings();
    DataManager::TutorialIsCompleted(true);
    DataManager::APIToken("tok-captains");
  }
  void TearDown() override {
    ::unsetenv("SKV_STORE_PLATFORM");
    DataManager::TutorialIsCompleted(false);
    CaptainFrontEndTest::TearDown();
    // The directory goes last, once the fixture that used it is down.
    std::filesystem::remove_all(prefsDir);
  }

  // Serves `rules` (the first call starts the server) and forgets the requests so far.
  void Script(const std::string& rules) {
    // The server is started once per test; later calls swap its transcript. A new transcript
    // replaces the whole old one, so the /generate_204 answer is written into it again.
    if (!started_) {
      Serve(rules);
      started_ = true;
      return;
    }
    std::string error;
    ASSERT_TRUE(server.SetTranscript(
        R"({"http": [{"method": "GET", "path": "/generate_204", "status": 204, "body": ""},)" + rules + "]}", &error))
        << error;
    // Old records would satisfy ShowPage's wait for a request at once and spoil the count of
    // requests in a step.
    server.ClearRecords();
  }
  bool started_ = false;
  // Reads the settings file under SKV_SOURCE_DIR, or under the working directory without that
  // variable. A key that is absent or not a string gives an empty text.
  static std::string ShippedSetting(const char* key) {
    const char* source = std::getenv("SKV_SOURCE_DIR");
    std::ifstream in(std::string(source ? source : ".") + "/content/settings.json");
    std::stringstream text;
    text << in.rdbuf();
    engine::Json json = engine::Json::Parse(text.str());
    return json[key].IsString() ? json[key].GetString() : std::string();
  }
  // Opens the page and returns it once it has settled with exactly `cells` cells, or null after a
  // failed expectation that prints how far it came. The callers assert on the result, since they
  // use the page directly.
  HowToCaptains_Page* ShowPage(std::size_t cells) {
    GUIManager::Page()->Show(PageState::HOW_TO_CAPTAINS, true);
    HowToCaptains_Page* page = nullptr;
    // The page is looked up on each poll because it may not be current yet. With zero expected
    // cells the count holds from the start, so there the request and the pending calls are what is
    // waited for.
    const bool shown = RunUntil([&] {
      page = dynamic_cast<HowToCaptains_Page*>(GUIManager::Page()->CurrentPageInfo().page());
      return page && !GUIManager::Page()->IsShowing() && !RequestsTo(kPath).empty() &&
             page->captainCells.size() == cells && api->PendingCount() == 0;
    });
    EXPECT_TRUE(shown) << "cells: " << (page ? page->captainCells.size() : 0) << ", page " << (page != nullptr)
                       << ", showing " << GUIManager::Page()->IsShowing() << ", requests " << RequestsTo(kPath).size()
                       << ", pending " << api->PendingCount();
    return shown ? page : nullptr;
  }
  // Lists the cells in child order and passes over children without the component; a null holder
  // gives an empty list, which then fails the comparison instead of crashing.
  static std::vector<CT> CellTypes(const engine::Node* holder) {
    std::vector<CT> out;
    for (int i = 0; holder && i < holder->childCount(); ++i)
      if (auto* cell = holder->GetChild(i)->GetComponent<CaptainScrollerCell>()) out.push_back(cell->captainType);
    return out;
  }
  // NONE stands for a page on which no captain has come into focus yet.
  static CT Focused(const HowToCaptains_Page& page) {
    return page.currentCaptainHolder ? page.currentCaptainHolder->Type : CT::NONE;
  }
  // The button shows its text in capitals.
  static std::string ChooseText(const HowToCaptains_Page& page) {
    std::string text = page.chooseCaptainButton.Get()->buttonLabel.Get()->text();
    // The cast matters for text beyond ASCII: toupper is undefined for negative values, and char
    // may be signed.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
  }
  // Brings the expected term into the same capitals, so the comparison does not depend on how the
  // term is written.
  static std::string Caps(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
  }
  // Reads the file itself and not the preferences in memory, so a match proves that the choice
  // reached the disk.
  std::string PrefsText() const {
    std::ifstream in(prefsDir / "prefs.json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  static constexpr const char* kPath = "/api/user/get-captains";
  std::filesystem::path prefsDir;
};

TEST_F(CaptainPageTest, LandscapeCellsStandByAlliance) {
  std::string error;
  auto t = store->LoadTemplateNow("Pages/HowToCaptains Landscape", error);
  ASSERT_TRUE(t) << error;
  engine::Node* node = t->Instantiate(GUIManager::Page()->pageHolder.Get());
  auto* page = node->GetComponent<HowToCaptains_Page>();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->ContentFormatIsLandscape());
  // The reply is handed over directly, so no server is needed. The alliances are mixed on purpose:
  // grouping has to pick captains three and four for one holder and two and five for the other,
  // keeping their order.
  page->OnCaptainsLoaded(testing::ParseJson(R"({"data":{"captains":[{"type":"zhaoloch"},{"type":"ordrugg_one"},
      {"type":"lord_vaelorin_on_skarreth"},{"type":"elowick"},{"type":"syrrene_vexmire"}]}})"));
  EXPECT_EQ(CellTypes(page->orderHolder.Get()), (std::vector<CT>{CT::LORD_VAELORIN_SKARRETH, CT::ELOWICK}));
  EXPECT_EQ(CellTypes(page->chaosHolder.Get()), (std::vector<CT>{CT::ORDRUGG, CT::SYRRENE}));
  EXPECT_EQ(CellTypes(page->featuredTransform.Get()), (std::vector<CT>{CT::ZHAOLOCH})) << "death stands apart";
  EXPECT_TRUE(page->captainCells[0].Get()->captainCellLabel.Get()->node()->activeSelf());
  // Focus comes from the stored selection, not from the first cell, which is ZHAOLOCH here.
  EXPECT_EQ(Focused(*page), CT::LORD_VAELORIN_SKARRETH);
  // The pointer over the trait opens its window with the trait of the captain's faction.
  ButtonClickBehaviour* trait = page->captainTrait.Get()->clickBehaviour.Get();
  // The handler is checked first because calling an empty std::function throws.
  ASSERT_TRUE(trait && trait->OnMouseOverBegin);
  trait->OnMouseOverBegin();
  auto* box = dynamic_cast<InfoWindowTrait_CaptainSelect*>(GUIManager::HoverBox()->CurrentHoverBox());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(GUIManager::HoverBox()->CurrentHoverBoxType(), HoverBoxConfig::Type::CAPTAINSELECT_TRAIT);
  // The focused captain's faction is HALVAREN_ETERNALS, for which DataForFaction gives 4 as the
  // first trait id.
  EXPECT_EQ(box->traitNameLabel.Get()->text(), page->traitlist.GetTraitInfo(4)->nameText) << "Halvaren's first trait";
  EXPECT_TRUE(box->node()->activeInHierarchy());
  trait->OnMouseOverStop();
}

// One server for the whole walk: the test server's transcript changes between the steps,
// each step showing the page afresh as the running client does.
TEST_F(CaptainPageTest, ThePageAgainstTheServer) {
  {
    SCOPED_TRACE("the request, a skipped captain and the stored selection");
    // Four types are sent and three cells expected, since the catalogue has no vethrisa.
    Script(CaptainsRule("lord_vaelorin_on_skarreth,ordrugg_one,vethrisa,syrrene_vexmire"));
    // The capture has to be in place before the page is shown, because the warning is logged while
    // the reply is handled.
    engine::LogCapture log;
    HowToCaptains_Page* page = ShowPage(3);
    ASSERT_NE(page, nullptr);
    const auto requests = RequestsTo(kPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].Form("version"), "1");
    // Checking the file's value first tells a changed setting apart from a wrongly sent field.
    EXPECT_EQ(ShippedSetting("STORE_PLATFORM"), "Linux");
    EXPECT_EQ(requests[0].Form("platform"), "Linux") << "the build's store platform, as it stands";
    EXPECT_FALSE(requests[0].HasForm("minor"));
    EXPECT_TRUE(log.Contains("'vethrisa' is not in the catalogue"));
    std::vector<CT> order;
    for (const auto& c : page->captainCells) order.push_back(c.Get()->captainType);
    EXPECT_EQ(order, (std::vector<CT>{CT::LORD_VAELORIN_SKARRETH, CT::ORDRUGG, CT::SYRRENE})) << "the server's order";
    // The stored selection is in focus, crowned, and offers the way back.
    EXPECT_EQ(Focused(*page), CT::LORD_VAELORIN_SKARRETH);
    EXPECT_TRUE(page->captainCells[0].Get()->crownIcon.Get()->node()->activeSelf());
    EXPECT_FALSE(page->captainCells[1].Get()->crownIcon.Get()->node()->activeSelf());
    // The focused captain is the stored one and its cell is active, so the button leads back to
    // the menu.
    EXPECT_EQ(ChooseText(*page), Caps(TranslatedTerm::Common::MainMenu()));
    // The reply carried types alone, so these numbers show that the details come from the
    // catalogue.
    EXPECT_EQ(page->gemAmountLabel.Get()->text(), "3");
    EXPECT_EQ(page->healthAmountLabel.Get()->text(), "100");
  }
  {
    SCOPED_TRACE("portrait cells");
    Script(CaptainsRule("zhaoloch,ordrugg_one,lord_vaelorin_on_skarreth,elowick,syrrene_vexmire"));
    HowToCaptains_Page* page = ShowPage(5);
    ASSERT_NE(page, nullptr);
    // The same five captains as in the landscape test, now under one holder and in the server's
    // order.
    EXPECT_EQ(CellTypes(page->featuredTransform.Get()),
              (std::vector<CT>{CT::ZHAOLOCH, CT::ORDRUGG, CT::LORD_VAELORIN_SKARRETH, CT::ELOWICK, CT::SYRRENE}));
    EXPECT_FALSE(page->captainCells[0].Get()->captainCellLabel.Get()->node()->activeSelf());
    // The pool follows the alliance of the captain in focus.
    EXPECT_TRUE(page->orderPoolHolder.Get()->activeSelf());
    // The second cell is ORDRUGG, a captain of the other alliance, so the two pool holders have to
    // change places.
    page->captainCells[1].Get()->OnCellClick();
    EXPECT_EQ(Focused(*page), CT::ORDRUGG);
    EXPECT_FALSE(page->orderPoolHolder.Get()->activeSelf());
    EXPECT_TRUE(page->chaosPoolHolder.Get()->activeSelf());
  }
  {
    SCOPED_TRACE("portrait paging");
    // Stored before the page is shown, because the focus is taken from it when the reply arrives.
    DataManager::SelectedCaptainID("syrrene_vexmire");
    Script(CaptainsRule("lord_vaelorin_on_skarreth,ordrugg_one,syrrene_vexmire"));
    HowToCaptains_Page* page = ShowPage(3);
    ASSERT_NE(page, nullptr);
    // The steps below count from the last of the three cells, so a wrong start would make their
    // results meaningless.
    ASSERT_EQ(page->currentCaptainIndex, 2);
    Swipeable* swipe = page->swipeableComponent.Get();
    ASSERT_TRUE(swipe && swipe->OnSwipe);
    using D = Swipeable::SwipeDirection;
    struct Step {
      const char* what;
      std::function<void()> act;
      CT focused;
    };
    // The steps build on one another. Starting at index 2 they lead to 0, 2, 2, 2, 0, 2 and 1,
    // which covers the wrap in both directions by swipe and by arrow, and one plain step back.
    const Step steps[] = {
        {"swipe left from the last", [&] { swipe->OnSwipe(D::LEFT); }, CT::LORD_VAELORIN_SKARRETH},
        {"swipe right from the first", [&] { swipe->OnSwipe(D::RIGHT); }, CT::SYRRENE},
        {"swipe up", [&] { swipe->OnSwipe(D::UP); }, CT::SYRRENE},
        {"swipe down", [&] { swipe->OnSwipe(D::DOWN); }, CT::SYRRENE},
        {"right arrow from the last", [&] { page->nextCaptainRightButton.Get()->OnButtonClick(); },
         CT::LORD_VAELORIN_SKARRETH},
        {"left arrow from the first", [&] { page->nextCaptainLeftButton.Get()->OnButtonClick(); }, CT::SYRRENE},
        {"left arrow", [&] { page->nextCaptainLeftButton.Get()->OnButtonClick(); }, CT::ORDRUGG},
    };
    for (const Step& s : steps) {
      SCOPED_TRACE(s.what);
      s.act();
      EXPECT_EQ(Focused(*page), s.focused);
    }
  }
  {
    SCOPED_TRACE("choosing");
    // Undoes the selection of the paging step, so that the first captain in the list is the stored
    // one again.
    DataManager::SelectedCaptainID(DataManager::DEFAULT_CAPTAIN_ID);
    RecordingLobby lobby;
    // Declared after the lobby it points to, so the link is taken down before the lobby is
    // destroyed.
    engine::testing::ScopedLink<ILobbyCaptainSink> link(&lobby);
    Script(CaptainsRule("lord_vaelorin_on_skarreth,ordrugg_one"));
    HowToCaptains_Page* page = ShowPage(2);
    ASSERT_NE(page, nullptr);
    // A tap on the captain in focus changes nothing.
    page->captainCells[0].Get()->OnCellClick();
    EXPECT_EQ(ChooseText(*page), Caps(TranslatedTerm::Common::MainMenu()));
    // Focusing a captain other than the stored one turns the button into a select button.
    page->captainCells[1].Get()->OnCellClick();
    ASSERT_EQ(ChooseText(*page), Caps(TranslatedTerm::Common::Select()));
    EXPECT_EQ(DataManager::SelectedCaptainType(), CT::LORD_VAELORIN_SKARRETH) << "focus alone selects nothing";
    page->chooseCaptainButton.Get()->clickBehaviour.Get()->OnButtonClick();
    EXPECT_EQ(DataManager::SelectedCaptainType(), CT::ORDRUGG);
    // Both the key and the new id have to be in the file; the key alone could come from an earlier
    // write.
    EXPECT_NE(PrefsText().find(R"("SelectedCaptainID")"), std::string::npos) << PrefsText();
    EXPECT_NE(PrefsText().find("ordrugg_one"), std::string::npos) << PrefsText();
    // The lobby is told once, by string id; the taps before the choice sent nothing.
    EXPECT_EQ(lobby.sent, (std::vector<std::string>{"ordrugg_one"}));
    // The page change runs over several frames, so the test waits until the main page is current
    // and the transition has ended.
    ASSERT_TRUE(RunUntil([] {
      return GUIManager::Page()->CurrentPageInfo().pageState == PageState::MAIN && !GUIManager::Page()->IsShowing();
    }));
    // The main page's background shows the new captain.
    auto* preview = backgrounds->CurrentBackground()->modelViewer.Get();
    // The preview may still be loading its captain, so the id is compared after a captain is
    // present.
    ASSERT_TRUE(RunUntil([&] { return preview->CurrentCaptain() != nullptr; }));
    EXPECT_EQ(preview->currentCaptainID, CT::ORDRUGG);
  }
  {
    SCOPED_TRACE("a reply without captains");
    // The data object is there but has no captains entry, which reaches the second half of the
    // check in OnCaptainsLoaded.
    Script(
        R"({"path": "/api/user/get-captains", "json": {"data": {"list": []}}}, {"path": "/api/*", "json": {"data": {}}})");
    engine::LogCapture log;
    HowToCaptains_Page* page = ShowPage(0);
    ASSERT_NE(page, nullptr);
    // ShowPage(0) can be satisfied without cells, so the logged error is awaited as the sign that
    // the reply was handled.
    ASSERT_TRUE(RunUntil([&] { return log.Contains("came without captains"); }));
    EXPECT_TRUE(page->captainCells.empty());
    // Paging an empty list does nothing.
    page->NextCaptain(true);
    // NextCaptain returns before taking the remainder, which would divide by zero with no cells.
    page->NextCaptain(false);
    EXPECT_EQ(page->currentCaptainHolder, nullptr);
  }
}

}  // namespace
}  // namespace Skarnvald
