#pragma once
// One achievement tile: frame, background, icon, header and progress bar, in one of the
// display styles of the achievements views. A tile that may be showcased opens the
// inspection dialog when tapped; its feature button leads to the featuring flow of the
// achievements page. Used by the achievements page, the rewards dialog and the battle
// loading screen; pooled. Main loop only.
#include <optional>

#include "app/pages/poolable_ui_object.h"
#include "app/widgets/i_achievement_tile.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/model/achievement.h"

namespace engine {
class CanvasGroup;
class Image;
class Label;
class Node;
}  // namespace engine

namespace Skarnvald {

class AchievementInspection_Modal;
class ButtonClickBehaviour;

class PageElement_Achievement : public engine::Cloneable<PageElement_Achievement, PoolableUIObject>,
                                public IAchievementTile {
 public:
  enum class DisplayStyle {
    FULL = 0,
    NO_TEXT = 1,
    HIDDEN = 2,
    NO_PROGRESS_BAR = 3,
    ONLY_ICON = 4,
    SHADED = 5,
    SHADED_WITH_BAR = 6
  };
  static constexpr float SHADED_ALPHA = 0.8f;

  // Set in the template.
  engine::Weak<engine::Image> backgroundImage, frameImage, barImage, iconImage, progressBarFill;
  engine::Weak<ButtonClickBehaviour> button;
  engine::Weak<engine::Label> achievementHeader;
  engine::Weak<engine::Node> progressBarHolder, blankModeHolder;
  engine::Weak<engine::CanvasGroup> canvasGroup;
  engine::Color normalColor = engine::Color::white();
  engine::Color greyedOut{0, 1, 1, 1};

  // The inspection dialog this tile opened last.
  engine::Weak<AchievementInspection_Modal> achievementModal;
  std::optional<Achievement> CurrentAchievement;

  void Setup(const Achievement& ach, DisplayStyle displayStyle, bool canShowcase);
  // The rewards dialog's and the loading screen's view: the icon alone, no showcase.
  void ShowAchievementIcon(const Achievement& achievement) override {
    Setup(achievement, DisplayStyle::ONLY_ICON, false);
  }
  // Blank: only the blank holder shows (the tile itself shown); otherwise the other way.
  void ToggleBlankMode(bool blank);
  // Opens the inspection dialog for the tile's achievement.
  void OpenInspection();

  // Progress fill of an achievement: current / goal, empty for a goal of 0.
  static float ProgressFill(const Achievement& ach);

  static void RegisterComponentType();

 private:
  void SetColors(engine::Color art, engine::Color bar);
};

}  // namespace Skarnvald
