#include "frontend/loading_page.h"

#include <gtest/gtest.h>

#include "app/startup/game_manager.h"
#include "engine/core/node.h"
#include "engine/testing/headless_harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace Skarnvald {
namespace {

TEST(Loading_Page, FollowsTheDownloadProgressWhileEnabled) {
  engine::HeadlessHarness h;
  GameManager* gm = engine::Node::Create("Game Manager")->AddComponent<GameManager>();
  gm->runStartRoutine = false;

  engine::Node* canvas = engine::Canvas::CreateRoot("Page Canvas");
  engine::Node* pageNode = engine::Canvas::CreateRectNode("Loading", canvas);
  pageNode->SetActive(false);
  engine::Node* init = engine::Canvas::CreateRectNode("Init", pageNode);
  engine::Node* download = engine::Canvas::CreateRectNode("Download", pageNode);
  auto* fill = engine::Canvas::CreateRectNode("Fill", download)->AddComponent<engine::Image>();
  fill->SetType(engine::Image::Type::Filled);
  fill->SetFillAmount(0);
  auto* text = engine::Canvas::CreateRectNode("Percent", download)->AddComponent<engine::Label>();
  auto* page = pageNode->AddComponent<Loading_Page>();
  page->holderInitUI = init;
  page->holderDownloadUI = download;
  page->progressBar = fill;
  page->progressText = text;
  pageNode->SetActive(true);
  h.StepFrame();
  EXPECT_TRUE(init->activeSelf());
  EXPECT_FALSE(download->activeSelf());

  gm->OnDownloadProgress.Invoke(250, 1000);
  EXPECT_FALSE(init->activeSelf());
  EXPECT_TRUE(download->activeSelf());
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.25f);
  EXPECT_EQ(text->text(), "25%");
  gm->OnDownloadProgress.Invoke(1000, 1000);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 1.0f);

  // Disabled pages stop listening.
  pageNode->SetActive(false);
  EXPECT_FALSE(gm->OnDownloadProgress.HasSubscribers());
}

}  // namespace
}  // namespace Skarnvald
