/*
 * Turns the game manager's download reports into a whole percent on a bar and a label while the
 * page is enabled. The first report after enabling swaps the two content holders and starts the
 * logo's pulse; later ones only move the numbers. Disabling ends both the subscription and the
 * pulse, so the next enabling starts over.
 */
#include "frontend/loading_page.h"

#include <algorithm>
#include <limits>
#include <string>

#include "app/startup/game_manager.h"
#include "engine/core/node.h"
#include "engine/core/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace Skarnvald {

void Loading_Page::OnEnable() {
  if (engine::Node* init = holderInitUI.Get()) init->SetActive(true);
  if (engine::Node* download = holderDownloadUI.Get()) download->SetActive(false);
  GameManager* gm = GameManager::Instance();
  // Without a game manager the page stays on its start-up content, as nothing subscribes later
  // until it is enabled again.
  if (!gm) return;
  engine::Weak<Loading_Page> self(this);
  progressHandle_ = gm->OnDownloadProgress.Add([self](std::int64_t downloaded, std::int64_t total) {
    if (Loading_Page* page = self.Get()) page->OnDownloadProgress(downloaded, total);
  });
}

void Loading_Page::OnDisable() {
  progressHandle_.Reset();
  engine::Tweens::Cancel(glowScaleTweenID);
  // Zero means no pulse is running; OnDownloadProgress starts a new one only in that state.
  glowScaleTweenID = 0;
}

int Loading_Page::ProgressPercent(std::int64_t downloaded, std::int64_t total) {
  if (total <= 0) return 0;
  // Whole percents rounded down: 999 of 1000 is not done yet.
  const std::int64_t clamped = std::clamp<std::int64_t>(downloaded, 0, total);
  // Above this bound clamped * 100 would overflow, so total is divided by 100 first. It is at
  // least clamped there, so the divisor can't be zero: 2^60 of 2^61 gives 50.
  constexpr std::int64_t kMaxExact = std::numeric_limits<std::int64_t>::max() / 100;
  return static_cast<int>(clamped <= kMaxExact ? clamped * 100 / total : clamped / (total / 100));
}

void Loading_Page::OnDownloadProgress(std::int64_t downloaded, std::int64_t total) {
  engine::Node* download = holderDownloadUI.Get();
  // The holder's active state marks the first report, so no separate flag is needed.
  if (download && !download->activeSelf()) {
    if (engine::Node* init = holderInitUI.Get()) init->SetActive(false);
    download->SetActive(true);
    if (engine::Image* glow = logoGlow; glow && glowScaleTweenID == 0)
      glowScaleTweenID = engine::Tweens::Scale(glow->node(), {1.02f, 1.02f, 1.02f}, 3.0f)
                             .SetEase(engine::Ease::OutSine)
                             .SetLoops(-1, engine::LoopType::PingPong)
                             .id();
  }
  const int percent = ProgressPercent(downloaded, total);
  if (progressBar) progressBar->SetFillAmount(static_cast<float>(percent) / 100.0f);
  if (progressText) progressText->SetText(std::to_string(percent) + "%");
}

void Loading_Page::RegisterComponentType() {
  GamePage::RegisterPageType<Loading_Page>("Loading_Page");
  engine::ComponentRegistry::Instance()
      .Extend<Loading_Page>("Loading_Page", "Loading_Page")
      .Field("holderInitUI", &Loading_Page::holderInitUI)
      .Field("holderDownloadUI", &Loading_Page::holderDownloadUI)
      .Field("progressBar", &Loading_Page::progressBar)
      .Field("progressText", &Loading_Page::progressText)
      .Field("logoGlow", &Loading_Page::logoGlow);
}

}  // namespace Skarnvald
