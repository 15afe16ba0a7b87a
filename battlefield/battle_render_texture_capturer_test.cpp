/*
 * Checks how a capturer lays out its two camera rows, switches their cameras and places units,
 * inside a headless engine. The fixture builds the node tree by hand, six bench holders and five
 * shop holders with a camera for each row, and hands the pointers to the capturer. In the first
 * test the steps depend on their order, since the bench camera gets its texture halfway through.
 * The second moves one unit from holder to holder and then past both ends of a row.
 */
#include "battlefield/battle_render_texture_capturer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battlefield/battle_board.h"
#include "battlefield/board_unit.h"
#include "engine/core/node.h"
#include "engine/media/camera.h"
#include "engine/media/render_texture.h"
#include "engine/testing/headless_harness.h"
#include "game/model/unit.h"

namespace Skarnvald {
namespace {

using CameraType = BattleRenderTextureCapturer::CameraType;

class CapturerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Node* root = engine::Node::Create("Render Texture Capturer");
    // The root stays inactive until the capturer has its cameras and holders, so the component
    // does not go live with null cameras and empty rows.
    root->SetActive(false);
    auto row = [&](const char* name, int count, std::vector<engine::Node*>& holders) {
      engine::Node* capture = engine::Node::Create(name, root);
      for (int i = 0; i < count; ++i) holders.push_back(engine::Node::Create("Holder", capture));
      return engine::Node::Create("Camera", capture)->AddComponent<engine::Camera>();
    };
    capturer = root->AddComponent<BattleRenderTextureCapturer>();
    capturer->benchCamera = row("Bench", 6, capturer->benchHolders);
    capturer->shopCamera = row("Shop", 5, capturer->shopHolders);
    root->SetActive(true);
  }

  engine::HeadlessHarness harness;
  BattleRenderTextureCapturer* capturer = nullptr;
};

TEST_F(CapturerTest, CamerasStartOffAndSetUpCentresTheCameraOnItsRow) {
  EXPECT_FALSE(capturer->benchCamera->enabled());
  EXPECT_FALSE(capturer->shopCamera->enabled());
  // No quality manager here: no request and no texture, so the camera, set up, stays off
  // rather than film over the screen.
  EXPECT_EQ(capturer->Init(CameraType::BENCH, nullptr), nullptr);
  EXPECT_FALSE(capturer->benchCamera->enabled());
  capturer->ToggleCamera(CameraType::BENCH, true);
  EXPECT_FALSE(capturer->benchCamera->enabled());
  // With a texture it films.
  capturer->benchCamera->SetTargetTexture(std::make_shared<engine::RenderTexture>(64, 32, 16));
  EXPECT_EQ(capturer->Init(CameraType::BENCH, nullptr), nullptr);
  EXPECT_TRUE(capturer->benchCamera->enabled());
  EXPECT_FALSE(capturer->shopCamera->enabled());
  // The last of six bench holders stands at x 6.65 and the camera at half of that, 3.325. The
  // shop's five holders end at 6.0, which puts its camera at 3.0.
  EXPECT_TRUE(engine::Vector3::Approximately(capturer->benchCamera->node()->localPosition(), {3.325f, 1, -3}));
  EXPECT_TRUE(engine::Vector3::Approximately(capturer->benchHolders[5]->localPosition(), {6.65f, 0, 5}));

  capturer->Init(CameraType::SHOP, nullptr);
  EXPECT_TRUE(engine::Vector3::Approximately(capturer->shopCamera->node()->localPosition(), {3.0f, 1, -3}));
  EXPECT_TRUE(engine::Vector3::Approximately(capturer->shopHolders[4]->localPosition(), {6.0f, 0, 4}));
  capturer->ToggleCamera(CameraType::SHOP, false);
  EXPECT_FALSE(capturer->shopCamera->enabled());
  EXPECT_EQ(capturer->Init(static_cast<CameraType>(7), nullptr), nullptr);
}

TEST_F(CapturerTest, PlaceUnitStandsTheUnitOnItsHolderAndPastTheRowOnTheSceneRoot) {
  engine::Node* unitNode = engine::Node::Create("Board Unit");
  auto* unit = unitNode->AddComponent<BoardUnit>();
  auto data = std::make_shared<Unit>();
  data->ModelHeightOffsetUI = 0.25f;
  unit->UpdateUnitData(data);
  // Zero scale and an inactive node are the opposite of what the checks expect, so they show that
  // PlaceUnit itself restores both.
  unitNode->SetLocalScale({0, 0, 0});
  unitNode->SetActive(false);

  capturer->PlaceUnit(unit, CameraType::BENCH, 2);
  EXPECT_EQ(unitNode->parent(), capturer->benchHolders[2]);
  EXPECT_TRUE(engine::Vector3::Approximately(unitNode->localPosition(), {0, 0.25f, 0}));
  EXPECT_TRUE(engine::Vector3::Approximately(unitNode->localScale(), engine::Vector3::one()));
  EXPECT_TRUE(unitNode->activeSelf());

  capturer->PlaceUnit(unit, CameraType::SHOP, 4);
  EXPECT_EQ(unitNode->parent(), capturer->shopHolders[4]);
  // The shop has holders 0 to 4, so index 5 is the first past its end.
  capturer->PlaceUnit(unit, CameraType::SHOP, 5);
  EXPECT_EQ(unitNode->parent(), nullptr);
  capturer->PlaceUnit(unit, CameraType::BENCH, -1);
  EXPECT_EQ(unitNode->parent(), nullptr);
}

}  // namespace
}  // namespace Skarnvald
