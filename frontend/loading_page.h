#pragma once
// The page shown during start-up: the start-up content until the remote-content
// download reports, then the download content with its progress bar and the logo's pulse.
#include <cstdint>

#include "app/pages/game_page.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/tween.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace Skarnvald {

class Loading_Page : public engine::Cloneable<Loading_Page, GamePage> {
 public:
  engine::Weak<engine::Node> holderInitUI;
  engine::Weak<engine::Node> holderDownloadUI;
  // The bar's fill (its fill amount is the downloaded fraction) and its text.
  engine::Image* progressBar = nullptr;
  engine::Label* progressText = nullptr;
  // Pulses while the download runs.
  engine::Image* logoGlow = nullptr;
  engine::TweenId glowScaleTweenID = 0;

  void OnDownloadProgress(std::int64_t downloaded, std::int64_t total);
  // Whole percents of `total`, rounded down, 0..100; 0 when the total is unknown (0).
  static int ProgressPercent(std::int64_t downloaded, std::int64_t total);
  static void RegisterComponentType();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Subscription progressHandle_;
};

}  // namespace Skarnvald
