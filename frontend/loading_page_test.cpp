/*
 * Tests the loading page in a headless engine: two tests build a small page by hand and send
 * reports through the game manager's event, and one checks the percent arithmetic from a table.
 * Both page tests keep the page node inactive until its references are assigned, because OnEnable
 * reads the holders and must find them set.
 */
#include "frontend/loading_page.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/startup/game_manager.h"
#include "engine/core/node.h"
#include "engine/core/tween.h"
#include "engine/testing/headless_harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace Skarnvald {
namespace {

TEST(Loading_Page, FollowsTheDownloadProgressWhileEnabled) {
  engine::HeadlessHarness h;
  GameManager* gm = engine::Node::Create("Game Manager")->AddComponent<GameManager>();
  // With the start routine off, the reports the page sees are the ones this test invokes.
  gm->runStartRoutine = false;

  engine::Node* canvas = engine::Canvas::CreateRoot("Page Canvas");
  engine::Node* pageNode = engine::Canvas::CreateRectNode("Loading", canvas);
  pageNode->SetActive(false);
  engine::Node* init = engine::Canvas::CreateRectNode("Init", pageNode);
  engine::Node* download = engine::Canvas::CreateRectNode("Download", pageNode);
  auto* fill = engine::Canvas::CreateRectNode("Fill", download)->AddComponent<engine::Image>();
  fill->SetType(engine::Image::Type::Filled);
  // Starting from an empty bar, the later 0.25 can only come from the report.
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

  // 250 * 100 / 1000 is 25, which gives the text 25% and a fill of 0.25. This first report also
  // swaps the holders.
  gm->OnDownloadProgress.Invoke(250, 1000);
  EXPECT_FALSE(init->activeSelf());
  EXPECT_TRUE(download->activeSelf());
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.25f);
  EXPECT_EQ(text->text(), "25%");
  gm->OnDownloadProgress.Invoke(1000, 1000);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 1.0f);

  // Disabled pages stop listening.
  pageNode->SetActive(false);
  // The page was the sole listener, so its released subscription leaves the event empty.
  EXPECT_FALSE(gm->OnDownloadProgress.HasSubscribers());
}

TEST(Loading_Page, PercentIsWholeAndRoundedDown) {
  struct Case {
    std::int64_t downloaded, total;
    int percent;
  };
  // The rows cover an unknown total (0 whatever was downloaded), rounding down (99.9 becomes 99),
  // clamping at both ends (2000 of 1000 is 100, -5 is 0), and a size whose product with 100 would
  // overflow 64 bits.
  const Case cases[] = {
      {0, 0, 0},         {5, 0, 0},    {999, 1000, 99},
      {1000, 1000, 100}, {1, 3, 33},   {2000, 1000, 100},
      {-5, 1000, 0},     {0, 1000, 0}, {std::int64_t(1) << 60, std::int64_t(1) << 61, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.downloaded) + " of " + std::to_string(c.total));
    EXPECT_EQ(Loading_Page::ProgressPercent(c.downloaded, c.total), c.percent);
  }
}

// What the player sees: a download of unknown size is not shown done, nor one a byte short.
TEST(Loading_Page, BarAndTextShowTheWholePercentAndTheLogoPulses) {
  engine::HeadlessHarness h;
  GameManager* gm = engine::Node::Create("Game Manager")->AddComponent<GameManager>();
  gm->runStartRoutine = false;
  engine::Node* canvas = engine::Canvas::CreateRoot("Page Canvas");
  engine::Node* pageNode = engine::Canvas::CreateRectNode("Loading", canvas);
  pageNode->SetActive(false);
  engine::Node* download = engine::Canvas::CreateRectNode("Download", pageNode);
  download->SetActive(false);
  auto* fill = engine::Canvas::CreateRectNode("Fill", download)->AddComponent<engine::Image>();
  fill->SetType(engine::Image::Type::Filled);
  auto* text = engine::Canvas::CreateRectNode("Percent", download)->AddComponent<engine::Label>();
  auto* glow = engine::Canvas::CreateRectNode("Glow", download)->AddComponent<engine::Image>();
  auto* page = pageNode->AddComponent<Loading_Page>();
  page->holderDownloadUI = download;
  page->progressBar = fill;
  page->progressText = text;
  page->logoGlow = glow;
  pageNode->SetActive(true);
  h.StepFrame();

  // A report without a known total still opens the download content and starts the pulse; only the
  // percent stays at 0.
  gm->OnDownloadProgress.Invoke(0, 0);
  EXPECT_EQ(text->text(), "0%");
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.0f);
  gm->OnDownloadProgress.Invoke(999, 1000);
  EXPECT_EQ(text->text(), "99%");
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.99f);

  const engine::TweenId pulse = page->glowScaleTweenID;
  ASSERT_NE(pulse, 0);
  EXPECT_TRUE(engine::Tweens::IsRunning(pulse));
  // One leg of the pulse lasts 3 seconds, so halfway through it the scale lies strictly between 1
  // and 1.02. The bounds leave room for the easing curve.
  h.StepSeconds(1.5f);
  const float mid = glow->node()->localScale().x;
  EXPECT_GT(mid, 1.0f);
  EXPECT_LT(mid, 1.02f);
  // Back and forth, forever.
  h.StepSeconds(9.0f);
  // 10.5 seconds have passed, more than three legs, so a pulse with a finite small loop count
  // would have ended.
  EXPECT_TRUE(engine::Tweens::IsRunning(pulse));
  // A second report keeps the one pulse.
  gm->OnDownloadProgress.Invoke(1000, 1000);
  // The download holder is already active, so this report skips the block that starts the tween
  // and the id stays the same.
  EXPECT_EQ(page->glowScaleTweenID, pulse);
  pageNode->SetActive(false);
  EXPECT_FALSE(engine::Tweens::IsRunning(pulse));
}

}  // namespace
}  // namespace Skarnvald
