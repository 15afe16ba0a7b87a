// The buy round drawn through the desktop window (Mesa llvmpipe on SDL's offscreen driver
// when there is no display) in both layouts: the shop open over the battlefield with its
// three offers, the bench with two units and the army-size counter. Checks are coarse:
// colours and light-text pixels in the widgets' rectangles, never images. Screenshots go
// to $TMPDIR/shopshots/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/startup/game_manager.h"
#include "battle_ui/shop/unit_slot_picture.h"
#include "battle_ui/testdata/shop_match_fixture.h"
#include "engine/core/device_info.h"
#include "engine/desktop/desktop_window.h"
#include "engine/desktop/gl_renderer.h"
#include "engine/scene3d_gl/scene3d_render_pass.h"
#include "engine/scene3d_gl/testdata/offscreen_scene_window.h"
#include "engine/ui/pointer_router.h"

namespace Skarnvald {
namespace {

struct Pixel {
  int r = 0, g = 0, b = 0;
};
int Distance(Pixel a, Pixel b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}); }
Pixel ToPixel(engine::Color c) {
  return {int(std::lround(c.r * 255)), int(std::lround(c.g * 255)), int(std::lround(c.b * 255))};
}

struct Format {
  const char* name;
  int width, height;
};

class ShopDrawnTest : public testing::ShopMatchTest, public ::testing::WithParamInterface<Format> {
 protected:
  void SetUp() override {
    ShopMatchTest::SetUp();
    if (HasFatalFailure()) return;
    std::string error;
    pass = engine::testing::OpenOffscreenSceneWindow(window, harness.world(), GetParam().width, GetParam().height,
                                                     "skv_shopshots_cache", true, &error);
    if (!pass) GTEST_SKIP() << "no GL context: " << error;
    // The layout follows the window, as in the client.
    GameManager::FollowScreenFormat(true);
    engine::Node::Create("Game Manager")->AddComponent<GameManager>()->runStartRoutine = false;
    harness.StepFrame();
  }
  void TearDown() override {
    engine::testing::CloseOffscreenSceneWindow(window, pass);
    ShopMatchTest::TearDown();
    GameManager::FollowScreenFormat(false);
    engine::DeviceInfo::ResetForTests();
  }

  void Draw(const std::string& shot) {
    harness.StepFrame();
    pixels = window.renderer().ReadPixels(window.drawableWidth(), window.drawableHeight());
    const auto folder = std::filesystem::temp_directory_path() / "shopshots";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(window.WriteScreenshot(folder / (shot + ".png")));
  }
  Pixel PixelAt(int x, int y) const {
    x = std::clamp(x, 0, window.drawableWidth() - 1);
    y = std::clamp(y, 0, window.drawableHeight() - 1);
    const std::size_t i = (std::size_t(y) * std::size_t(window.drawableWidth()) + std::size_t(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }
  // The share of the widget's pixels within `tolerance` of `colour`.
  float Share(const std::string& path, Pixel colour, int tolerance = 24) const {
    engine::Node* n = Widget(path);
    EXPECT_NE(n, nullptr) << path;
    if (!n) return 0;
    const engine::UiRect r = engine::PointerRouter::ScreenRect(*n);
    const engine::Vector2 a = window.CanvasToWindow(r.min), b = window.CanvasToWindow(r.max);
    int hits = 0, all = 0;
    for (int y = int(std::min(a.y, b.y)) + 2; y < int(std::max(a.y, b.y)) - 2; ++y)
      for (int x = int(std::min(a.x, b.x)) + 2; x < int(std::max(a.x, b.x)) - 2; ++x) {
        ++all;
        hits += Distance(PixelAt(x, y), colour) <= tolerance;
      }
    return all ? float(hits) / float(all) : 0;
  }
  // Light pixels (text, white or greyed) in the widget's rectangle.
  float TextShare(const std::string& path) const {
    engine::Node* n = Widget(path);
    if (!n) return 0;
    const engine::UiRect r = engine::PointerRouter::ScreenRect(*n);
    const engine::Vector2 a = window.CanvasToWindow(r.min), b = window.CanvasToWindow(r.max);
    int hits = 0, all = 0;
    for (int y = int(std::min(a.y, b.y)); y < int(std::max(a.y, b.y)); ++y)
      for (int x = int(std::min(a.x, b.x)); x < int(std::max(a.x, b.x)); ++x) {
        const Pixel p = PixelAt(x, y);
        ++all;
        hits += p.r >= 110 && p.g >= 110 && p.b >= 90;
      }
    return all ? float(hits) / float(all) : 0;
  }
  Pixel CardColour(const std::shared_ptr<Skarnvald::Unit>& unit) const {
    return ToPixel(UnitSlotPicture::PlaceholderColor(int(unit->Faction)));
  }

  engine::DesktopWindow window;

  std::shared_ptr<engine::Scene3dRenderPass> pass;
  std::vector<std::uint8_t> pixels;
};

TEST_P(ShopDrawnTest, TheBuyRoundShowsTheOpenShopTheFilledBenchAndTheArmySize) {
  ASSERT_NO_FATAL_FAILURE(EnterBuyRound());
  EXPECT_EQ(page->ContentFormatIsLandscape(), GetParam().width > GetParam().height);
  // The offer as it opens: 3 gold affords the first two; the third would upgrade.
  Draw(std::string("buy_round_offer_") + GetParam().name);
  EXPECT_GT(Share("Shop/Slots/Slot0/Content/Price/Coin", {240, 196, 64}, 30), 0.2f);
  EXPECT_GT(Share("Shop/Slots/Slot2/Flame", {191, 255, 255}, 20), 0.5f);
  EXPECT_GT(Share("Shop/Slots/Slot1/Content/Picture", CardColour(shop->unitHolders[1].Get()->CurrentUnit())), 0.6f);

  Press("Shop/Slots/Slot1");  // s2 to the bench
  ASSERT_TRUE(StepUntil([&] { return BenchID(1) == "s2"; }));
  for (int i = 0; i < 30; ++i) harness.StepFrame();  // the bench bounce and sounds settle
  Draw(std::string("buy_round_") + GetParam().name);

  // Two offers on their cards, the bought slot empty.
  for (int i : {0, 2}) {
    SCOPED_TRACE("shop slot " + std::to_string(i));
    const std::string slot = "Shop/Slots/Slot" + std::to_string(i);
    EXPECT_GT(Share(slot + "/Content/Picture", CardColour(shop->unitHolders[i].Get()->CurrentUnit())), 0.6f);
    EXPECT_GT(TextShare(slot + "/Content/Name"), 0.01f);
    // 1 gold affords neither: the coin is greyed, half as bright.
    EXPECT_GT(Share(slot + "/Content/Price/Coin", {120, 98, 32}, 30), 0.2f);
    EXPECT_LT(Share(slot + "/Content/Price/Coin", {240, 196, 64}, 30), 0.05f);
  }
  EXPECT_GT(Share("Shop/Slots/Slot1", ToPixel({0.14f, 0.15f, 0.2f}), 12), 0.9f);
  // The buttons' labels and the lock.
  EXPECT_GT(TextShare("Shop/Buttons/Reroll/Label"), 0.01f);
  EXPECT_GT(TextShare("Shop/Buttons/ArmySize/Label"), 0.01f);
  EXPECT_GT(Share("Shop/Buttons/Lock/Icon", {214, 176, 72}, 30), 0.1f);
  // The bench: two units on their cards, the rest empty slots.
  for (int i : {0, 1}) {
    SCOPED_TRACE("bench slot " + std::to_string(i));
    const std::string slot = "Bench/Slot" + std::to_string(i);
    EXPECT_GT(Share(slot + "/Picture", CardColour(bench->Slot(i)->CurrentUnit())), 0.5f);
  }
  for (int i : {2, 5}) {
    SCOPED_TRACE("bench slot " + std::to_string(i));
    EXPECT_GT(Share("Bench/Slot" + std::to_string(i), ToPixel({0.12f, 0.13f, 0.17f}), 12), 0.9f);
  }
  EXPECT_GT(TextShare("ArmySize/Label"), 0.01f);
  EXPECT_GT(TextShare("ShopButton/Gold/Label"), 0.005f);
  EXPECT_GT(Share("ShopButton/Gold/Coin", {240, 196, 64}, 30), 0.2f);
}

INSTANTIATE_TEST_SUITE_P(Formats, ShopDrawnTest,
                         ::testing::Values(Format{"landscape", 1280, 720}, Format{"portrait", 720, 1280}),
                         [](const ::testing::TestParamInfo<Format>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Skarnvald
