/*
 * Drives a placement grid through mode changes and reads the results back from the material, the
 * tween ids and the surface node's own active flag. The fixture keeps a handle on the shared
 * material it gives the renderer, so whatever the grid writes there is visible to the tests. Each
 * test makes its grid first, and steps frames only where a fade has to advance or run out.
 */
#include "battlefield/placement/placement_grid.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/node.h"
#include "engine/core/tween.h"
#include "engine/scene3d/mesh_renderer.h"
#include "engine/testing/headless_harness.h"

namespace Skarnvald {
namespace {

using GridMode = PlacementGrid::GridMode;
using TileMode = PlacementGrid::HighlightTileMode;

class PlacementGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.SetFrameTime(1.0f / 60);
    surface = engine::Node::Create("Grid Surface");
    auto* renderer = surface->AddComponent<engine::MeshRenderer>();
    asset = std::make_shared<engine::Material>(engine::shaders::kGrid, "Grid");
    // Starts away from 0 so that the zero expected after Awake must have been written by the grid,
    // not left over from the new material.
    asset->SetFloat(PlacementGrid::MATERIAL_GRID_ALPHA, 0.7f);
    renderer->SetSharedMaterial(asset);
  }
  // A grid made the way the scene makes it: settings first, then Awake.
  PlacementGrid* MakeGrid() {
    engine::Node* holder = engine::Node::Create("Grid Holder");
    surface->SetParent(holder, false);
    // While the holder is inactive the component can be added without waking, which leaves room to
    // set gridRenderer. The surface hangs below the holder, so the tests ask for activeSelf, which
    // the holder's state doesn't change.
    holder->SetActive(false);
    auto* g = holder->AddComponent<PlacementGrid>();
    g->gridRenderer = surface->GetComponent<engine::MeshRenderer>();
    holder->SetActive(true);
    return g;
  }
  float Alpha() const { return asset->GetFloat(PlacementGrid::MATERIAL_GRID_ALPHA); }
  float TileAlpha() const { return asset->GetFloat(PlacementGrid::MATERIAL_HIGHLIGHT_TILE_ALPHA); }
  // Needs `grid` to be assigned already. It asks by the grid rather than by one id, so it serves
  // grid and tile fades alike. A failed ASSERT leaves only this helper; the test itself carries
  // on.
  void Finish() {
    ASSERT_TRUE(harness.StepUntil([&] { return !engine::Tweens::IsTweening(grid); }, 600));
  }

  engine::HeadlessHarness harness;
  engine::Node* surface = nullptr;
  engine::MaterialPtr asset;
  PlacementGrid* grid = nullptr;
};

TEST_F(PlacementGridTest, StartsHiddenWithBothAlphasAtZeroOnTheSharedMaterial) {
  grid = MakeGrid();
  EXPECT_EQ(grid->CurrentMaterial(), asset.get());
  EXPECT_FALSE(surface->activeSelf());
  EXPECT_FLOAT_EQ(Alpha(), 0);
  EXPECT_FLOAT_EQ(TileAlpha(), 0);
  EXPECT_EQ(grid->currentGridMode(), GridMode::NONE);
}

TEST_F(PlacementGridTest, ModesSetTheAllowToggleAndFadeOnlyWhenTheGridAppearsOrGoes) {
  grid = MakeGrid();
  grid->Show(GridMode::NONE);
  EXPECT_EQ(grid->gridFadeTweenID(), 0) << "the current mode does nothing";

  grid->Show(GridMode::OUTLINE_ONLY);
  EXPECT_TRUE(surface->activeSelf());
  EXPECT_EQ(grid->gridFadeTweenID(), 0) << "nothing shown yet: no fade out";

  grid->Show(GridMode::GRID_DISALLOWED);
  // The toggle is 1 for forbidden and 0 for allowed.
  EXPECT_EQ(asset->GetInt(PlacementGrid::MATERIAL_GRID_ALLOW_TOGGLE), 1);
  const engine::TweenId fadeIn = grid->gridFadeTweenID();
  EXPECT_NE(fadeIn, 0);
  grid->Show(GridMode::GRID_ALLOWED);
  EXPECT_EQ(asset->GetInt(PlacementGrid::MATERIAL_GRID_ALLOW_TOGGLE), 0);
  EXPECT_EQ(grid->gridFadeTweenID(), fadeIn) << "allowed and forbidden share the shown grid";
  grid->Show(GridMode::GRID_ALLOWED);
  EXPECT_EQ(grid->gridFadeTweenID(), fadeIn);
  Finish();
  EXPECT_FLOAT_EQ(Alpha(), 1);
  EXPECT_TRUE(grid->isGridVisible());

  // No frame is stepped after this call: NONE must take effect at once, without a fade out.
  grid->Show(GridMode::NONE);
  EXPECT_FALSE(surface->activeSelf());
  EXPECT_FLOAT_EQ(Alpha(), 0);
  EXPECT_FALSE(grid->isGridVisible());
}

TEST_F(PlacementGridTest, AFadeStartedDuringAnotherReplacesIt) {
  grid = MakeGrid();
  grid->Show(GridMode::GRID_ALLOWED);
  // Two frames are about 0.033 s of the default 0.1 s fade in, so it is still running when the
  // outline replaces it.
  harness.StepFrames(2);
  const engine::TweenId fadeIn = grid->gridFadeTweenID();
  grid->Show(GridMode::OUTLINE_ONLY);
  EXPECT_FALSE(engine::Tweens::IsRunning(fadeIn));
  EXPECT_NE(grid->gridFadeTweenID(), 0);
  Finish();
  EXPECT_FLOAT_EQ(Alpha(), 0);
  EXPECT_FALSE(grid->isGridVisible());
}

TEST_F(PlacementGridTest, EndGameDisableIgnoresShow) {
  grid = MakeGrid();
  grid->endGameDisable = true;
  grid->Show(GridMode::GRID_ALLOWED);
  EXPECT_EQ(grid->currentGridMode(), GridMode::NONE);
  EXPECT_FALSE(surface->activeSelf());
}

TEST_F(PlacementGridTest, TheHighlightedTileFollowsThePointerWithoutANewFade) {
  grid = MakeGrid();
  grid->ShowHighlight(TileMode::ALLOWED, {2, 1});
  const engine::TweenId fade = grid->tileFadeTweenID();
  EXPECT_NE(fade, 0);
  grid->ShowHighlight(TileMode::ALLOWED, {4, 2});
  EXPECT_EQ(asset->GetVector(PlacementGrid::MATERIAL_HIGHLIGHT_TILE_POSITION), (engine::Vector4{4, 2, 0, 0}));
  EXPECT_EQ(grid->tileFadeTweenID(), fade);
  grid->ShowHighlight(TileMode::DISALLOWED, {4, 2});
  EXPECT_EQ(asset->GetInt(PlacementGrid::MATERIAL_HIGHLIGHT_TILE_ALLOW_TOGGLE), 1);
  Finish();
  EXPECT_FLOAT_EQ(TileAlpha(), 1);

  // This overload passes position {0, 0}; finding {4, 2} afterwards shows that NONE doesn't write
  // the position.
  grid->ShowHighlight(TileMode::NONE);
  EXPECT_FLOAT_EQ(TileAlpha(), 0) << "set to 0 first";
  EXPECT_EQ(asset->GetVector(PlacementGrid::MATERIAL_HIGHLIGHT_TILE_POSITION), (engine::Vector4{4, 2, 0, 0}))
      << "NONE leaves the tile where it was";
  EXPECT_NE(grid->tileFadeTweenID(), 0) << "then faded out from 1";
  Finish();
  EXPECT_FLOAT_EQ(TileAlpha(), 0);
}

}  // namespace
}  // namespace Skarnvald
