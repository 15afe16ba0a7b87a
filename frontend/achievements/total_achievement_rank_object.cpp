/*
 * Writes a score on the badge's label and animates gains. CountUpEvent starts two tweens with the
 * same delay and duration, one for the number and one for the badge's scale, so the swell peaks as
 * the count ends.
 */
#include "frontend/achievements/total_achievement_rank_object.h"

#include <cmath>

#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/core/tween.h"
#include "engine/ui/label.h"

namespace Skarnvald {

std::string TotalAchievementRankObject::FormatN0(long long value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // Counts the digits still to come: in "12345" three remain at index 2, giving "12,345". The
    // test for i > 0 keeps "123" from starting with a comma.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return value < 0 ? "-" + out : out;
}

void TotalAchievementRankObject::Setup(int rank) {
  if (engine::Label* label = rankLabel.Get()) label->SetText(std::to_string(rank));
}

void TotalAchievementRankObject::CountUpEvent(int currentRank, int gainedRanks, bool /*doFireWorks*/) {
  const float duration = static_cast<float>(gainedRanks) * SECONDS_PER_POINT;
  // The tween may outlive the label, so the callback holds it weakly.
  engine::Weak<engine::Label> label = rankLabel;
  engine::Tweens::Value(this, static_cast<float>(currentRank), static_cast<float>(currentRank + gainedRanks), duration)
      .SetDelay(COUNT_UP_DELAY)
      .OnUpdate([label](float v) {
        if (engine::Label* l = label.Get()) l->SetText(FormatN0(std::llround(v)));
      });
  engine::Weak<engine::Node> badge(node());
  const float s = SWELL_SCALE;
  engine::Tweens::Scale(node(), {s, s, s}, duration).SetDelay(COUNT_UP_DELAY).OnComplete([badge] {
    if (engine::Node* n = badge.Get()) engine::Tweens::Scale(n, {1, 1, 1}, SHRINK_SECONDS);
  });
}

void TotalAchievementRankObject::RegisterComponentType() {
  using R = TotalAchievementRankObject;
  engine::ComponentRegistry::Instance()
      .Register<R>("TotalAchievementRankObject")
      .Field("rankLabel", &R::rankLabel)
      .Field("backgroundImage", &R::backgroundImage)
      .Field("frameImage", &R::frameImage);
}

}  // namespace Skarnvald
