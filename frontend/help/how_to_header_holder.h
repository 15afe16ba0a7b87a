#pragma once
// The tab strip of the four help sub-pages (rules, units, synergies, terminology): tabs
// sized to their labels, the current page's tab underlined and lit. Switching tabs leaves
// the back history as it is, so back always returns to where the help was opened from.
#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/helpers/page_state.h"

namespace engine {
class Label;
class LayoutGroup;
class Node;
class RectTransform;
}  // namespace engine

namespace Skarnvald {

class ButtonClickBehaviour;

class HowTo_HeaderHolder : public engine::Cloneable<HowTo_HeaderHolder> {
 public:
  // Extra width of an underline beyond its label.
  static constexpr float INDICATOR_EXTRA_WIDTH = 50;
  // The tabs in strip order.
  static constexpr std::array<PageState, 4> TAB_PAGES = {PageState::HOW_TO_RULES, PageState::HOW_TO_UNITS,
                                                         PageState::HOW_TO_SYNERGIES, PageState::HOW_TO_TERMINOLOGY};

  engine::Weak<ButtonClickBehaviour> rulesButton, unitsButton, synergiesButton, terminologyButton;
  engine::Weak<engine::RectTransform> rulesButtonRect, unitsButtonRect, synergiesButtonRect, terminologyButtonRect;
  engine::Weak<engine::Node> layoutHolder;
  engine::Weak<engine::LayoutGroup> layoutGroup;
  engine::Weak<engine::RectTransform> rulesIndicator, unitsIndicator, synergiesIndicator, terminologyIndicator;
  engine::Weak<engine::Label> rulesLabel, unitsLabel, synergiesLabel, terminologyLabel;
  engine::Color basicColor{0.6f, 0.6f, 0.6f, 1};
  // Names of the label looks; the renderer draws labels in their colour alone.
  std::string normalFontMaterial, glowFontMaterial;

  void Setup(PageState pageState);
  void HideAllStates();
  void GoToMainMenu();

  static void RegisterComponentType();

 private:
  struct Tab {
    ButtonClickBehaviour* button;
    engine::RectTransform* rect;
    engine::RectTransform* indicator;
    engine::Label* label;
  };
  std::array<Tab, 4> Tabs() const;
};

}  // namespace Skarnvald
