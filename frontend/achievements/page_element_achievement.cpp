/*
 * Fills an achievement tile from an achievement and a display style, and opens the inspection
 * dialog when the tile is tapped. Setup first leaves blank mode, which shows the parts again, and
 * then hides or shades what the style asks for, so that order matters. A tap runs OpenInspection,
 * which requests the dialog and fills it in a callback; the dialog's proceed action leads on to
 * featuring. Weak references are checked before use, so a template may leave parts unbound.
 */
#include "frontend/achievements/page_element_achievement.h"

#include "app/pages/gui_manager.h"
#include "app/pages/modal_manager.h"
#include "app/widgets/button_click_behaviour.h"
#include "engine/content/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "frontend/achievements/achievement_inspection_modal.h"
#include "frontend/achievements/achievement_manager.h"
#include "frontend/achievements/achievements_page.h"
#include "game/helpers/localize_helper.h"

namespace Skarnvald {

namespace {

// Ignores a null node, so callers can pass an unbound part.
void SetShown(engine::Node* node, bool shown) {
  if (node) node->SetActive(shown);
}

template <typename C>
void SetShown(const engine::Weak<C>& c, bool shown) {
  if (C* comp = c.Get()) comp->node()->SetActive(shown);
}

void SetColor(const engine::Weak<engine::Image>& image, engine::Color color) {
  if (engine::Image* i = image.Get()) i->SetColor(color);
}

void SetSprite(const engine::Weak<engine::Image>& image, const std::string& sprite) {
  if (engine::Image* i = image.Get()) i->SetSprite(sprite);
}

}  // namespace

float PageElement_Achievement::ProgressFill(const Achievement& ach) {
  // Avoids dividing by zero. Otherwise 2 of 5 gives 0.4, and a value above the goal gives more
  // than 1, as nothing is clamped here.
  if (ach.GoalValue == 0) return 0;
  return static_cast<float>(ach.CurrentValue) / static_cast<float>(ach.GoalValue);
}

void PageElement_Achievement::Setup(const Achievement& ach, DisplayStyle displayStyle, bool canShowcase) {
  // Must come before the style switch, because it shows the header and the bar that a style may
  // then hide.
  ToggleBlankMode(false);
  CurrentAchievement = ach;
  if (ButtonClickBehaviour* b = button.Get()) {
    b->isInteractable(canShowcase);
    // The handler holds a weak reference, so a click after the tile is destroyed does nothing.
    engine::Weak<PageElement_Achievement> self(this);
    b->OnButtonClick = [self, canShowcase] {
      if (PageElement_Achievement* tile = self.Get(); tile && canShowcase) tile->OpenInspection();
    };
  }

  // The achievement manager must exist by now, as its result is used unchecked.
  const AchievementConfig& config = AchievementManager::Get()->config;
  SetSprite(iconImage, config.GetIconFromType(ach.Type));
  SetSprite(barImage, config.GetBarFromType(ach));
  SetSprite(frameImage, config.GetBorderFromType(ach));
  SetSprite(backgroundImage, config.GetBackgroundFromType(ach.Type));
  if (engine::Image* fill = progressBarFill.Get()) fill->SetFillAmount(ProgressFill(ach));
  if (engine::Label* header = achievementHeader.Get())
    header->SetText(LocalizeHelper::GetAchievementHeader(ach.Type).value_or(""));

  auto alpha = [this](float a) {
    if (engine::CanvasGroup* g = canvasGroup.Get()) g->SetAlpha(a);
  };
  switch (displayStyle) {
    case DisplayStyle::FULL:
    case DisplayStyle::NO_TEXT:
    case DisplayStyle::NO_PROGRESS_BAR:
    case DisplayStyle::ONLY_ICON: {
      const bool header = displayStyle == DisplayStyle::FULL || displayStyle == DisplayStyle::NO_PROGRESS_BAR;
      const bool bar = displayStyle == DisplayStyle::FULL || displayStyle == DisplayStyle::NO_TEXT;
      alpha(1);
      SetShown(achievementHeader, header);
      SetShown(progressBarHolder.Get(), bar);
      break;
    }
    case DisplayStyle::SHADED:
    case DisplayStyle::SHADED_WITH_BAR:
      alpha(SHADED_ALPHA);
      SetShown(achievementHeader, true);
      SetShown(progressBarHolder.Get(), true);
      // Both shaded styles grey the art; only the one with a bar keeps the bar in its normal
      // colour.
      SetColors(greyedOut, displayStyle == DisplayStyle::SHADED ? greyedOut : normalColor);
      break;
    // Leaves the parts as ToggleBlankMode(false) showed them, bar and header included.
    case DisplayStyle::HIDDEN: break;
  }
  node()->SetActive(true);
}

void PageElement_Achievement::SetColors(engine::Color art, engine::Color bar) {
  SetColor(backgroundImage, art);
  SetColor(frameImage, art);
  SetColor(iconImage, art);
  SetColor(barImage, bar);
  SetColor(progressBarFill, bar);
}

void PageElement_Achievement::ToggleBlankMode(bool blank) {
  SetShown(blankModeHolder.Get(), blank);
  SetShown(backgroundImage, !blank);
  SetShown(frameImage, !blank);
  SetShown(iconImage, !blank);
  SetShown(achievementHeader, !blank);
  SetShown(progressBarHolder.Get(), !blank);
  // Setup shows the tile itself as its last step, but blank mode is used without Setup and so has
  // to do it here.
  if (blank) node()->SetActive(true);
}

void PageElement_Achievement::OpenInspection() {
  if (!CurrentAchievement) return;
  ModalManager* modals = GUIManager::Modal();
  if (!modals) {
    engine::Log::Error("PageElement_Achievement: no dialog host; the achievement cannot be inspected");
    return;
  }
  engine::Weak<PageElement_Achievement> self(this);
  // The callback may run after this tile is gone or shows something else, so it carries its own
  // copy of the achievement.
  Achievement ach = *CurrentAchievement;
  modals->Instantiate(ModalType::ACHIEVEMENT_INSPECTION, [self, ach](Modal* modal) {
    auto* inspection = dynamic_cast<AchievementInspection_Modal*>(modal);
    // A null dialog or one of another type ends here, before anything is set.
    if (!inspection) return;
    if (PageElement_Achievement* tile = self.Get())
      tile->achievementModal = engine::Weak<AchievementInspection_Modal>(inspection);
    // Needs no tile, since the copied achievement is enough to start featuring.
    inspection->OnProceed = [ach] { Achievements_Page::StartFeaturing(ach); };
    inspection->Setup(ach);
    inspection->Show();
  });
}

// The strings are separate from the C++ names, so renaming a member does not change the name that
// content binds by.
void PageElement_Achievement::RegisterComponentType() {
  using P = PageElement_Achievement;
  engine::ComponentRegistry::Instance()
      .Register<P>("PageElement_Achievement")
      .Field("backgroundImage", &P::backgroundImage)
      .Field("frameImage", &P::frameImage)
      .Field("barImage", &P::barImage)
      .Field("iconImage", &P::iconImage)
      .Field("progressBarFill", &P::progressBarFill)
      .Field("button", &P::button)
      .Field("achievementHeader", &P::achievementHeader)
      .Field("progressBarHolder", &P::progressBarHolder)
      .Field("blankModeHolder", &P::blankModeHolder)
      .Field("canvasGroup", &P::canvasGroup)
      .Field("normalColor", &P::normalColor)
      .Field("greyedOut", &P::greyedOut);
  engine::ComponentRegistry::Instance().Extend<P>("PageElement_Achievement", "PoolableUIObject");
}

}  // namespace Skarnvald
