/*
 * Fills the achievement dialog from one achievement and wires its two buttons. Setup writes the
 * texts, chooses the tile's style and installs the click handlers; the feature button then starts
 * its press animation, runs OnProceed and hides the dialog, while the back button only hides it.
 * Widgets are held weakly and each is checked before use, so a template may leave some out.
 * Deferred callbacks also hold weak references, since they can run after their target is gone.
 */
#include "frontend/achievements/achievement_inspection_modal.h"

#include "app/pages/gui_manager.h"
#include "app/pages/modal_manager.h"
#include "app/widgets/button_click_behaviour.h"
#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/core/tween.h"
#include "engine/ui/label.h"
#include "frontend/achievements/page_element_achievement.h"
#include "game/helpers/localize_helper.h"

namespace Skarnvald {

namespace {

// Goes through the modal manager rather than a dialog instance, and does nothing when there is no
// manager.
void HideDialog() {
  if (ModalManager* modals = GUIManager::Modal()) modals->Hide(false);
}

}  // namespace

std::string AchievementInspection_Modal::Description(const Achievement& ach) {
  return ReplaceGoal(LocalizeHelper::GetAchievementDescriptionTEST(ach.Type, ach.TierLevel), ach.GoalValue);
}

std::string AchievementInspection_Modal::ReplaceGoal(std::string text, int goal) {
  const std::string value = std::to_string(goal);
  // The search resumes after the inserted number, so inserted text is not scanned again. For
  // "[X][X]" and 10, the first replacement gives "10[X]", the search continues at index 2, and the
  // result is "1010".
  for (std::size_t at = text.find("[X]"); at != std::string::npos; at = text.find("[X]", at + value.size()))
    text.replace(at, 3, value);
  return text;
}

std::string AchievementInspection_Modal::ProgressText(const Achievement& ach) {
  // Both tests are needed: the goal can be met before the level is raised, as with 10 of 10 at
  // level 1 of 3.
  if (ach.ReachedLevel == ach.MaxLevel || ach.CurrentValue >= ach.GoalValue) return {};
  return std::to_string(ach.CurrentValue) + "/" + std::to_string(ach.GoalValue);
}

void AchievementInspection_Modal::Setup(const Achievement& ach) {
  if (engine::Label* name = nameHeader.Get())
    name->SetText(LocalizeHelper::GetAchievementHeader(ach.Type).value_or(""));
  if (engine::Label* description = descriptionLabel.Get()) description->SetText(Description(ach));
  // With all levels reached the tile shows only its icon.
  const bool allLevels = ach.ReachedLevel == ach.MaxLevel;
  if (PageElement_Achievement* tile = achievementObject.Get())
    tile->Setup(
        ach,
        allLevels ? PageElement_Achievement::DisplayStyle::ONLY_ICON : PageElement_Achievement::DisplayStyle::NO_TEXT,
        false);
  if (engine::Label* progress = progressLabel.Get()) progress->SetText(ProgressText(ach));

  // The handler is stored in the button, so it holds the dialog weakly and does nothing if the
  // dialog has gone.
  engine::Weak<AchievementInspection_Modal> self(this);
  if (ButtonClickBehaviour* feature = featureButton.Get()) {
    // Level 0 means nothing has been reached yet, so there is nothing to feature and the button is
    // hidden.
    feature->node()->SetActive(ach.ReachedLevel != 0);
    feature->OnButtonClick = [self] {
      if (AchievementInspection_Modal* dialog = self.Get()) {
        // The animation starts first because Proceed hides the dialog.
        dialog->AnimateFeatureButton();
        dialog->Proceed();
      }
    };
  }
  if (ButtonClickBehaviour* back = backButton.Get()) back->OnButtonClick = [] { HideDialog(); };
}

void AchievementInspection_Modal::Proceed() {
  // A copy: the handler may replace the dialog, and with it this slot.
  auto proceed = OnProceed;
  // HideDialog touches no member, so it still works if the handler destroyed this dialog. It also
  // runs when no handler is set.
  if (proceed) proceed();
  HideDialog();
}

void AchievementInspection_Modal::AnimateFeatureButton() {
  engine::Node* graphics = featureButtonGraphics.Get();
  if (!graphics) return;
  // The second tween starts only when the first completes, by which time the node may be gone. The
  // press takes 0.1 to shrink and 0.05 to return to full scale.
  engine::Weak<engine::Node> target(graphics);
  const float s = FEATURE_PRESS_SCALE;
  engine::Tweens::Scale(graphics, {s, s, s}, 0.1f).SetEase(engine::Ease::OutCirc).OnComplete([target] {
    if (engine::Node* n = target.Get()) engine::Tweens::Scale(n, {1, 1, 1}, 0.05f);
  });
}

void AchievementInspection_Modal::RegisterComponentType() {
  using M = AchievementInspection_Modal;
  // The modal type is registered before its entry of the same name is extended with the widget
  // fields.
  Modal::RegisterModalType<M>("AchievementInspection_Modal");
  engine::ComponentRegistry::Instance()
      .Extend<M>("AchievementInspection_Modal", "AchievementInspection_Modal")
      .Field("nameHeader", &M::nameHeader)
      .Field("descriptionLabel", &M::descriptionLabel)
      .Field("progressLabel", &M::progressLabel)
      .Field("achievementObject", &M::achievementObject)
      .Field("featureButton", &M::featureButton)
      .Field("backButton", &M::backButton)
      .Field("featureButtonGraphics", &M::featureButtonGraphics);
}

}  // namespace Skarnvald
