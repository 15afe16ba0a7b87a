#include "frontend/loading_page.h"

#include <algorithm>
#include <string>

#include "app/startup/game_manager.h"
#include "engine/core/node.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace Skarnvald {

void Loading_Page::OnEnable() {
  if (engine::Node* init = holderInitUI.Get()) init->SetActive(true);
  if (engine::Node* download = holderDownloadUI.Get()) download->SetActive(false);
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  engine::Weak<Loading_Page> self(this);
  progressHandle_ = gm->OnDownloadProgress.Add([self](std::int64_t downloaded, std::int64_t total) {
    if (Loading_Page* page = self.Get()) page->OnDownloadProgress(downloaded, total);
  });
}

void Loading_Page::OnDisable() { progressHandle_.Reset(); }

void Loading_Page::OnDownloadProgress(std::int64_t downloaded, std::int64_t total) {
  if (engine::Node* init = holderInitUI.Get()) init->SetActive(false);
  if (engine::Node* download = holderDownloadUI.Get()) download->SetActive(true);
  const float fraction = total > 0 ? std::clamp(float(double(downloaded) / double(total)), 0.0f, 1.0f) : 1.0f;
  if (progressBar) progressBar->SetFillAmount(fraction);
  if (progressText) progressText->SetText(std::to_string(int(fraction * 100.0f + 0.5f)) + "%");
}

void Loading_Page::RegisterComponentType() {
  GamePage::RegisterPageType<Loading_Page>("Loading_Page");
  engine::ComponentRegistry::Instance()
      .Extend<Loading_Page>("Loading_Page", "Loading_Page")
      .Field("holderInitUI", &Loading_Page::holderInitUI)
      .Field("holderDownloadUI", &Loading_Page::holderDownloadUI)
      .Field("progressBar", &Loading_Page::progressBar)
      .Field("progressText", &Loading_Page::progressText);
}

}  // namespace Skarnvald
