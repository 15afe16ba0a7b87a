// The test page's catalogue list drawn in a window (Mesa offscreen when there is no display)
// in both layouts: the rows in view are drawn inside the list and none beyond it, at the top
// and after scrolling far. Screenshots go to $TMPDIR/unit_list_shots/.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/pages/page_config.h"
#include "app/pages/page_manager.h"
#include "app/startup/game_manager.h"
#include "battle/testdata/parse_json.h"
#include "engine/core/device_info.h"
#include "engine/core/node.h"
#include "engine/desktop/desktop_window.h"
#include "engine/scene3d_gl/testdata/offscreen_scene_window.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/recycling_scroller.h"
#include "frontend/developer/catalogue_unit_list.h"
#include "frontend/testdata/front_end_dialog_fixture.h"
#include "game/helpers/page_state.h"
#include "online/army_manager.h"
#include "online/testdata/plain_catalogue_sources.h"

namespace Skarnvald {
namespace {

// One run of the test: the window size, the game format that size must lead to, and the name used
// in the test's name and its screenshots.
struct Layout {
  const char* name;
  int width, height;
  GameFormatType format;
};
const Layout kLandscape{"Landscape", 1280, 720, GameFormatType::LANDSCAPE};
const Layout kPortrait{"Portrait", 720, 1280, GameFormatType::PORTRAIT};

class UnitListDrawnTest : public testing_env::FrontEndDialogTest, public ::testing::WithParamInterface<Layout> {
 protected:
  // The order matters: the window is opened first, the game manager then derives the format from
  // its size, and only after that is checked does the base SetUp() run, so what it builds starts
  // in the layout under test.
  void SetUp() override {
    std::string error;
    pass = engine::testing::OpenOffscreenSceneWindow(window, harness.world(), GetParam().width, GetParam().height,
                                                     "skv_unit_list_drawn_cache", true, &error);
    // A skip leaves SetUp() here, yet TearDown() still runs, so it has to cope with a null pass
    // and no army manager.
    if (!pass) GTEST_SKIP() << "no GL context: " << error;
    GameManager::FollowScreenFormat(true);
    auto* gm = engine::Node::Create("Game Manager")->AddComponent<GameManager>();
    // Set before the first frame is stepped, so that the game's own start routine does not run
    // alongside the test.
    gm->runStartRoutine = false;
    harness.StepFrame();
    ASSERT_EQ(GUIManager::GameFormat(), GetParam().format);
    FrontEndDialogTest::SetUp();
    std::string units;
    // Builds the units as one JSON list, with a comma before each entry but the first. 300 rows
    // are far more than a view can hold, so most of them must stay without a row object.
    for (int i = 1; i <= 300; ++i)
      units += (i > 1 ? "," : "") + std::string(R"({"id":)") + std::to_string(i) + R"(,"name":"Unit )" +
               std::to_string(i) + R"(","alliance":"order","faction":"ferrowyn","classes":["fighter"],"cost":3})";
    army = std::make_unique<ArmyManager>();
    testing_env::UsePlainCatalogueSources(*army, false);
    ASSERT_TRUE(
        army->ReadCatalogue(testing::ParseJson(R"({"data":{"synergies":[],"captains":[],"units":[)" + units + "]}}")));
    shots = std::filesystem::temp_directory_path() / "unit_list_shots";
    std::filesystem::create_directories(shots);
  }
  // Following the screen format and the device information are static settings, so they are put
  // back here for the tests that come after.
  void TearDown() override {
    engine::testing::CloseOffscreenSceneWindow(window, pass);
    GameManager::FollowScreenFormat(false);
    engine::DeviceInfo::ResetForTests();
    army.reset();
  }
  // Steps a frame first so that the picture includes the latest scroll position. The pixels stay
  // in the field for RowPixels(), which therefore judges the last Draw().
  void Draw(const std::string& name) {
    harness.StepFrame();
    pixels = window.renderer().ReadPixels(window.drawableWidth(), window.drawableHeight());
    EXPECT_TRUE(window.WriteScreenshot(shots / (name + "_" + GetParam().name + ".png")));
  }
  // Pixels of the rows' colour inside `r` (canvas units).
  int RowPixels(const engine::UiRect& r) const {
    const engine::Vector2 a = window.CanvasToWindow(r.min), b = window.CanvasToWindow(r.max);
    int n = 0;
    // The conversion to window coordinates may turn the vertical axis round, so the lower and
    // upper bounds are sorted instead of taken from the corners as they come.
    for (int y = int(std::min(a.y, b.y)); y < int(std::max(a.y, b.y)); ++y)
      for (int x = int(std::min(a.x, b.x)); x < int(std::max(a.x, b.x)); ++x) {
        if (x < 0 || y < 0 || x >= window.drawableWidth() || y >= window.drawableHeight()) continue;
        // Four bytes per pixel, row after row: in a window 1280 wide, x = 10 and y = 2 give (2 *
        // 1280 + 10) * 4 = 10280. The colour parts times 255 give about 56, 66 and 87, and each
        // may differ by up to 7.
        const std::size_t i = (std::size_t(y) * std::size_t(window.drawableWidth()) + std::size_t(x)) * 4;
        // The row background (0.22, 0.26, 0.34).
        n += std::abs(pixels[i] - 56) < 8 && std::abs(pixels[i + 1] - 66) < 8 && std::abs(pixels[i + 2] - 87) < 8;
      }
    return n;
  }
  // The strips just above and below the view, inside the list's panel.
  void ExpectNothingBeyondTheView(engine::Node& view) {
    const engine::UiRect v = engine::PointerRouter::ScreenRect(view);
    // Proves that rows are drawn and their colour is recognised; without it, the two zero counts
    // below would also pass on an empty picture.
    EXPECT_GT(RowPixels(v), 5000);
    // Each strip is 5 units high and starts 1 unit away from the view, so a pixel shared with the
    // view's edge is not counted as a row drawn outside.
    EXPECT_EQ(RowPixels({{v.min.x, v.max.y + 1}, {v.max.x, v.max.y + 6}}), 0);
    EXPECT_EQ(RowPixels({{v.min.x, v.min.y - 6}, {v.max.x, v.min.y - 1}}), 0);
  }

  engine::DesktopWindow window;
  std::shared_ptr<engine::Scene3dRenderPass> pass;
  std::vector<std::uint8_t> pixels;
  std::filesystem::path shots;
  std::unique_ptr<ArmyManager> army;
};

TEST_P(UnitListDrawnTest, TheRowsInViewAreDrawnInsideTheListOnly) {
  std::string error;
  const std::string address = GUIManager::Page()->pageConfig->GetAddress(PageState::TEST, GetParam().format);
  auto t = engine::ContentStore::Of(harness.world()).LoadTemplateNow(address, error);
  ASSERT_TRUE(t) << error;
  engine::Node* page = t->Instantiate(GUIManager::Page()->pageHolder.Get());
  // Gives the list time to start and read the catalogue, and the scroller time to lay out and make
  // its rows.
  harness.StepFrames(3);
  auto* list = page->FindDeep("Unit List")->GetComponent<CatalogueUnitList>();
  ASSERT_NE(list, nullptr);
  engine::RecyclingScroller* s = list->scroller.Get();
  ASSERT_EQ(s->NumberOfCells(), 300);
  ASSERT_GT(s->ActiveCellCount(), 0) << "view " << s->ScrollRectSize() << " content " << s->ContentSize() << " made "
                                     << s->CreatedCellCount() << " has content " << (s->Content() != nullptr)
                                     << " enabled " << s->isActiveAndEnabled();
  Draw("test_page_top");
  ExpectNothingBeyondTheView(*s->node());
  EXPECT_LT(s->ActiveCellCount(), 20);

  // Half a row short of the end: a row cut by the view's edge is drawn only inside it.
  s->SetScrollPosition(s->ScrollSize() - 39);
  harness.StepFrame();
  Draw("test_page_far");
  ExpectNothingBeyondTheView(*s->node());
  // Indices count from 0, so the last of 300 units has index 299 and the name "Unit 300".
  EXPECT_EQ(s->LastActiveIndex(), 299);
  EXPECT_EQ(s->GetCellViewAtDataIndex(299)->Find("Name")->GetComponent<engine::Label>()->text(), "Unit 300");
  // The jump passes over hundreds of rows, but the total ever created stays near what one view
  // needs: rows that left the view are used again.
  EXPECT_LT(s->CreatedCellCount(), 22);
}

INSTANTIATE_TEST_SUITE_P(Layouts, UnitListDrawnTest, ::testing::Values(kLandscape, kPortrait),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Skarnvald
