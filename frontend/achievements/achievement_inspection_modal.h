#pragma once
// The achievement inspection dialog: the achievement's name, description and progress
// beside its tile; a reached achievement offers the feature button, which runs OnProceed
// (the page's featuring flow) and closes the dialog. Main loop only.
#include <functional>
#include <string>

#include "app/pages/modal.h"
#include "engine/core/object.h"
#include "game/model/achievement.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace Skarnvald {

class ButtonClickBehaviour;
class PageElement_Achievement;

class AchievementInspection_Modal : public engine::Cloneable<AchievementInspection_Modal, Modal> {
 public:
  static constexpr float FEATURE_PRESS_SCALE = 0.93f;

  // Set in the template.
  engine::Weak<engine::Label> nameHeader, descriptionLabel, progressLabel;
  engine::Weak<PageElement_Achievement> achievementObject;
  engine::Weak<ButtonClickBehaviour> featureButton, backButton;
  engine::Weak<engine::Node> featureButtonGraphics;

  std::function<void()> OnProceed;

  void Setup(const Achievement& ach);
  // Raises OnProceed, then hides the dialog.
  void Proceed();

  // The tier's description with every "[X]" replaced by the goal.
  static std::string Description(const Achievement& ach);
  static std::string ReplaceGoal(std::string text, int goal);
  // "current/goal" while levels remain and the goal is not met, else empty.
  static std::string ProgressText(const Achievement& ach);

  static void RegisterComponentType();

 private:
  void AnimateFeatureButton();
};

}  // namespace Skarnvald
