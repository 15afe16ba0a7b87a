// The battle page over a fight, laid out as the window's shape gives (landscape and
// portrait): the shop opened by the buy round stays open through the fight, and in canvas
// units nothing of the fight lies under it: every tile of the board in focus, the body of
// every unit standing there and the whole of both captains beside it are on the screen
// and clear of the open shop.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "app/startup/game_manager.h"
#include "battle_ui/shop/battle_ui_shop.h"
#include "battle_ui/testdata/fight_page_fixture.h"
#include "battlefield/battle_board.h"
#include "battlefield/battle_camera.h"
#include "battlefield/board_captain.h"
#include "battlefield/board_unit.h"
#include "engine/core/device_info.h"
#include "engine/core/node.h"
#include "engine/media/camera.h"
#include "engine/scene3d/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/pointer_router.h"

namespace Skarnvald {
namespace {

struct Screen {
  const char* name;
  int width, height;
};
void PrintTo(const Screen& s, std::ostream* os) { *os << s.name << " " << s.width << "x" << s.height; }

// The window's shape gives the layout, as in the client.
class FightUnderTheOpenShopTest : public testing::FightPageTest, public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    FightPageTest::SetUp();
    if (HasFatalFailure()) return;
    engine::DeviceInfo::SetScreen(GetParam().width, GetParam().height, 96);
    GameManager::FollowScreenFormat(true);
    engine::Node::Create("Game Manager")->AddComponent<GameManager>()->runStartRoutine = false;
    harness.StepFrame();
    ASSERT_EQ(GUIManager::ContentFormatIsLandscape(), GetParam().width > GetParam().height);
  }
  void TearDown() override {
    FightPageTest::TearDown();
    GameManager::FollowScreenFormat(false);
    engine::DeviceInfo::ResetForTests();
  }

  // A world point in the page's canvas units, as the camera shows it.
  engine::Vector2 CanvasPoint(engine::Vector3 world) const {
    const engine::Camera& cam = *Battlefield()->battlefieldCamera->cam;
    const engine::Vector3 s = cam.WorldToScreenPoint(world);
    return {s.x / float(cam.pixelWidth()) * canvas.x, s.y / float(cam.pixelHeight()) * canvas.y};
  }
  bool OnCanvas(engine::Vector2 p) const { return p.x >= 0 && p.y >= 0 && p.x <= canvas.x && p.y <= canvas.y; }
  // The world box around everything drawn under `node`.
  static engine::Bounds DrawnBounds(const engine::Node& node) {
    engine::Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const engine::MeshRenderer* r : node.GetComponentsInChildren<engine::MeshRenderer>()) {
      const engine::Bounds b = r->worldBounds();
      lo = {std::min(lo.x, b.min().x), std::min(lo.y, b.min().y), std::min(lo.z, b.min().z)};
      hi = {std::max(hi.x, b.max().x), std::max(hi.y, b.max().y), std::max(hi.z, b.max().z)};
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
  }
  // The eight corners of a box.
  static std::vector<engine::Vector3> Corners(const engine::Bounds& b) {
    std::vector<engine::Vector3> out;
    for (float x : {b.min().x, b.max().x})
      for (float y : {b.min().y, b.max().y})
        for (float z : {b.min().z, b.max().z}) out.push_back({x, y, z});
    return out;
  }

  engine::Vector2 canvas;
};

TEST_P(FightUnderTheOpenShopTest, TheBoardItsUnitsAndTheCaptainsStayInViewAndClearOfTheShop) {
  EnterBuyRound(3000);
  BattleUI_Page* page = Page();
  ASSERT_NE(page, nullptr);
  BattleUI_Shop* shop = page->shopController.Get();
  ASSERT_NE(shop, nullptr);
  ASSERT_TRUE(StepUntil([&] { return shop->IsVisible && !shop->isTweening; })) << "the buy round opens the shop";
  StartFight();
  StepUntilClock(0.5f);
  harness.StepFrames(3);
  ASSERT_TRUE(shop->IsVisible) << "the shop keeps its open state through the fight";
  ASSERT_TRUE(shop->node()->activeInHierarchy());
  EXPECT_FLOAT_EQ(shop->canvasGroup.Get()->alpha(), 1);

  Battlefield()->battlefieldCamera->SetupCamera(float(GetParam().width) / float(GetParam().height));
  canvas = page->node()->GetComponentInParent<engine::Canvas>()->size;
  const engine::UiRect shopRect = engine::PointerRouter::ScreenRect(*shop->node());
  const auto clear = [&](engine::Vector2 p) { return OnCanvas(p) && !shopRect.Contains(p); };

  // Every tile, corner by corner.
  BattleBoard* board = Battlefield()->ActiveBattleBoard();
  ASSERT_NE(board, nullptr);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x)
      for (float dx : {-0.5f, 0.5f})
        for (float dy : {-0.5f, 0.5f}) {
          const engine::Vector2 p = CanvasPoint(board->BoardPositionToWorldSpace({x + dx, y + dy}));
          EXPECT_TRUE(clear(p)) << "tile " << x << "," << y << " corner at " << p.x << "," << p.y;
        }
  // The units fighting there, from their feet to the top of their heads.
  int units = 0;
  for (const auto& [position, unit] : board->CurrentBoardUnits) {
    if (!unit || !unit->node()->activeInHierarchy()) continue;
    ++units;
    const engine::Bounds b = DrawnBounds(*unit->node());
    SCOPED_TRACE(unit->node()->name());
    EXPECT_TRUE(clear(CanvasPoint({b.center.x, b.max().y, b.center.z}))) << "the head";
    EXPECT_TRUE(clear(CanvasPoint({b.center.x, b.min().y, b.center.z}))) << "the feet";
  }
  EXPECT_GE(units, 3);
  // Both captains of the fight, whole.
  ASSERT_EQ(Battlefield()->CurrentVisibleBoardCaptains().size(), 2u);
  for (BoardCaptain* captain : Battlefield()->CurrentVisibleBoardCaptains()) {
    SCOPED_TRACE(captain->node()->name());
    ASSERT_NE(captain->Controller(), nullptr);
    for (const engine::Vector3& corner : Corners(DrawnBounds(*captain->Controller()->node()))) {
      const engine::Vector2 p = CanvasPoint(corner);
      EXPECT_TRUE(clear(p)) << p.x << "," << p.y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, FightUnderTheOpenShopTest,
                         ::testing::Values(Screen{"Landscape", 1280, 720}, Screen{"Landscape4x3", 1024, 768},
                                           Screen{"LandscapeWide", 2520, 1080}, Screen{"Portrait", 720, 1280},
                                           Screen{"PortraitTall", 720, 1600}),
                         [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Skarnvald
