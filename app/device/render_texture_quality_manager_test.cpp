/*
 * Exercises the size calculation on its own through a table, then the whole life of a request:
 * assignment, resizing after screen or tier changes, refusal and release. Fixture tests call Make
 * with their configuration before they use `textures`, and then hand over requests built by
 * NewRequest. Expected sizes are the image size times the screen-to-canvas factor, and times the
 * render scale where the configuration and the kind of assignment let it apply.
 */
#include "app/device/render_texture_quality_manager.h"

#include <gtest/gtest.h>

#include "app/device/camera_manager.h"
#include "app/testdata/quality_fixture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/helpers/content_address_helper.h"
#include "game/helpers/testdata/fake_content_format.h"

namespace Skarnvald {
namespace {

using Request = RenderTextureQualityManager::RenderTextureRequestInfo;
using engine::Vector2;

// Each row gives an image, a canvas reference, a screen and the expected pixels. In the second row
// 1440 / 1080 = 4/3 turns 540x270 into 720x360. In the fourth, 540 / 1080 = 0.5 gives a height of
// 150.5, floored to 150, and a width of 150 * 300 / 301 = 149.5, floored to 149. A zero in the
// image or the screen must give 0x0, not one usable side.
TEST(RenderTextureSizeTest, MatchesTheImageOnScreen) {
  struct Case {
    Vector2 image, reference;
    int screenW, screenH;
    bool landscape;
    int w, h;
  } cases[] = {
      {{540, 540}, {1080, 1920}, 1080, 1920, false, 540, 540},
      {{540, 270}, {1080, 1920}, 1440, 2560, false, 720, 360},
      {{400, 200}, {1920, 1080}, 3840, 2160, true, 800, 400},
      {{300, 301}, {1920, 1080}, 960, 540, true, 149, 150},  // floors, keeps the aspect
      {{0, 200}, {1920, 1080}, 1920, 1080, true, 0, 0},
      {{200, 0}, {1080, 1920}, 1080, 1920, false, 0, 0},
      {{200, 200}, {1080, 1920}, 0, 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    auto [w, h] = RenderTextureQualityManager::TextureSizeFor(c.image, c.reference, c.screenW, c.screenH, c.landscape);
    EXPECT_EQ(w, c.w) << c.image.x << "x" << c.image.y;
    EXPECT_EQ(h, c.h) << c.image.x << "x" << c.image.y;
  }
}

// Starts every test with a portrait screen and a root canvas of the same size, so one canvas unit
// is one pixel until a test changes either.
class RenderTextureTest : public testing::QualityFixture {
 protected:
  void SetUp() override {
    QualityFixture::SetUp();
    engine::DeviceInfo::SetScreen(1080, 1920, 96);
    canvas = engine::Canvas::CreateRoot("Page", {1080, 1920});
  }
  // Each call makes a separate image and camera. The manager keeps weak pointers to requests, so
  // the returned pointer must stay in the test's scope for the request to remain registered.
  std::shared_ptr<Request> NewRequest(Vector2 imageSize) {
    engine::Node* imageNode = engine::Canvas::CreateRectNode("Image", canvas, imageSize);
    auto* image = imageNode->AddComponent<engine::RawImage>();
    auto* camera = engine::Node::Create("Camera")->AddComponent<engine::Camera>();
    return std::make_shared<Request>(camera, image);
  }
  engine::Node* canvas = nullptr;
};

TEST_F(RenderTextureTest, RenderScaleAppliesOnlyWhenConfiguredAndNotInFullQuality) {
  QualityConfig config;
  config.useRenderScaleForRT = true;
  config.defaultQualityTier = QualityTier::LOWEST;
  config.minRenderScaleLowest = 0.6f;
  // The stored step and the configuration are both set before Make, and the assertion after it
  // pins the scale of 0.6 that the widths below depend on: 500 * 0.6 = 300.
  engine::Prefs::Default().SetInt("CurrentRenderScaleStep", 3);
  Make(config);
  ASSERT_FLOAT_EQ(renderer().renderScale(), 0.6f);

  auto scaled = NewRequest({500, 500});
  auto full = NewRequest({500, 500});
  ASSERT_TRUE(textures->Assign(scaled));
  ASSERT_TRUE(textures->AssignInFullQuality(full));
  EXPECT_EQ(scaled->Width, 300);
  EXPECT_EQ(full->Width, 500);
  EXPECT_EQ(full->Height, 500);
  EXPECT_EQ(scaled->Camera->targetTexture(), scaled->AssignedRenderTexture);
  EXPECT_EQ(scaled->RawImageTarget->texture(), scaled->AssignedRenderTexture);
  EXPECT_EQ(scaled->AssignedRenderTexture->depth(), 16);
  // An update (screen change) keeps the full-quality request in full quality.
  textures->UpdateCurrentRenderTextures();
  EXPECT_EQ(full->Width, 500);
}

// Both requests start at scale 0.7, so 400 becomes 280. After the drop to LOW only the registered
// one follows to 400 * 0.5 = 200.
TEST_F(RenderTextureTest, ReleaseDropsTheTextureEverywhereAndTierChangesSkipIt) {
  QualityConfig config;
  config.useRenderScaleForRT = true;
  config.defaultQualityTier = QualityTier::NORMAL;
  config.minRenderScaleLow = 0.5f;
  engine::Prefs::Default().SetInt("CurrentRenderScaleStep", 3);
  Make(config);
  auto kept = NewRequest({400, 400});
  auto released = NewRequest({400, 400});
  textures->Assign(kept);
  textures->Assign(released);
  int live = engine::RenderTexture::LiveCount();
  // A second handle to the texture, needed because Release clears the one in the request and the
  // test still has to ask whether the texture was freed.
  engine::RenderTexturePtr freed = released->AssignedRenderTexture;

  textures->Release(released);
  EXPECT_EQ(released->AssignedRenderTexture, nullptr);
  EXPECT_EQ(released->Camera->targetTexture(), nullptr);
  EXPECT_EQ(released->RawImageTarget->texture(), nullptr);
  EXPECT_FALSE(freed->IsCreated());
  EXPECT_EQ(engine::RenderTexture::LiveCount(), live - 1);
  textures->Release(released);  // a second release does nothing
  EXPECT_EQ(engine::RenderTexture::LiveCount(), live - 1);

  q->DecreaseQualityTier();  // NORMAL -> LOW: minimum 0.5
  EXPECT_EQ(kept->Width, 200);
  // Release leaves Width at its last value of 280, which is how the test can tell that the tier
  // change passed this request by.
  EXPECT_EQ(released->Width, 400 * 7 / 10);  // untouched since its release
  EXPECT_EQ(textures->CurrentRenderTextureRequestInfos().size(), 1u);
}

TEST_F(RenderTextureTest, ScreenChangesResizeAndAnUnchangedSizeKeepsTheTexture) {
  Make(QualityConfig{});
  // Created while the screen is still 1080x1920, so the first check finds no difference and the
  // later one sees the change to 1440x2560. The image then grows by 4/3, from 540 to 720.
  CameraManager* cameras = engine::Node::Create("GUI")->AddComponent<CameraManager>();
  auto request = NewRequest({540, 540});
  textures->Assign(request);
  engine::RenderTexturePtr first = request->AssignedRenderTexture;
  ASSERT_EQ(first->width(), 540);

  cameras->CheckScreenSize();  // nothing changed since Awake
  EXPECT_EQ(request->AssignedRenderTexture, first);

  engine::DeviceInfo::SetScreen(1440, 2560, 96);
  cameras->CheckScreenSize();
  EXPECT_EQ(request->Width, 720);
  EXPECT_NE(request->AssignedRenderTexture, first);
  EXPECT_FALSE(first->IsCreated());
  EXPECT_EQ(textures->CurrentRenderTextureRequestInfos().size(), 1u);  // registered once

  textures->UpdateCurrentRenderTextures();
  EXPECT_EQ(request->AssignedRenderTexture->width(), 720);
}

// The canvas is given a landscape reference after SetUp made it portrait, and the layout switch
// stays in scope through the assignment. The factor is 2160 / 1080 = 2, so 400x200 becomes
// 800x400.
TEST_F(RenderTextureTest, LandscapeMatchesHeight) {
  Make(QualityConfig{});
  testing::ScopedLayout layout(true);
  engine::DeviceInfo::SetScreen(3840, 2160, 96);
  canvas->GetComponent<engine::Canvas>()->size = {1920, 1080};
  auto request = NewRequest({400, 200});
  ASSERT_TRUE(textures->Assign(request));
  EXPECT_EQ(request->Width, 800);
  EXPECT_EQ(request->Height, 400);
}

TEST_F(RenderTextureTest, ZeroSizedImageIsRefused) {
  Make(QualityConfig{});
  auto request = NewRequest({0, 300});
  // Clears earlier output so that the refusal found below must come from this assignment.
  h.ClearLog();
  EXPECT_FALSE(textures->Assign(request));
  EXPECT_EQ(request->AssignedRenderTexture, nullptr);
  EXPECT_TRUE(textures->CurrentRenderTextureRequestInfos().empty());
  EXPECT_TRUE(h.LogContains("Render texture request refused"));
}

}  // namespace
}  // namespace Skarnvald
