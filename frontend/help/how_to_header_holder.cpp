/*
 * Sizes, wires and highlights the tab strip shared by the help sub-pages. Setup is given the page
 * being shown and does the work in a fixed order: texts and widths, one layout pass, a reset of
 * all tabs, click handlers, and finally the highlight of the current tab. Tabs gathers the
 * separately bound widgets into an array whose order must match TAB_PAGES and the titles in Setup,
 * because all three are read with the same index.
 */
#include "frontend/help/how_to_header_holder.h"

#include "app/pages/gui_manager.h"
#include "app/pages/page_manager.h"
#include "app/widgets/button_click_behaviour.h"
#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "text/translated_term.h"

namespace Skarnvald {

// Resolves the weak references to plain pointers, which may be null and are meant for immediate
// use only. Do not store the result; the click handlers below capture just the target page for
// that reason.
std::array<HowTo_HeaderHolder::Tab, 4> HowTo_HeaderHolder::Tabs() const {
  return {
      Tab{rulesButton.Get(), rulesButtonRect.Get(), rulesIndicator.Get(), rulesLabel.Get()},
      Tab{unitsButton.Get(), unitsButtonRect.Get(), unitsIndicator.Get(), unitsLabel.Get()},
      Tab{synergiesButton.Get(), synergiesButtonRect.Get(), synergiesIndicator.Get(), synergiesLabel.Get()},
      Tab{terminologyButton.Get(), terminologyButtonRect.Get(), terminologyIndicator.Get(), terminologyLabel.Get()}};
}

void HowTo_HeaderHolder::Setup(PageState pageState) {
  const std::array<std::string, 4> titles = {TranslatedTerm::Common::Rules(), TranslatedTerm::Common::Units(),
                                             TranslatedTerm::Common::Synergies(),
                                             TranslatedTerm::Common::Terminology()};
  const auto tabs = Tabs();
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    const Tab& tab = tabs[i];
    // Without a label there is no width to measure, so this tab's button and underline keep the
    // sizes from the template.
    if (!tab.label) continue;
    tab.label->SetText(titles[i]);
    // Measured after the text is set, because the width depends on the translated title. A title
    // 120 wide gives a button of 120 and an underline of 170.
    const float width = tab.label->preferredWidth();
    if (tab.rect) tab.rect->sizeDelta.x = width;
    if (tab.indicator) tab.indicator->sizeDelta.x = width + INDICATOR_EXTRA_WIDTH;
  }
  // Arranges after the loop, when every label has its final text.
  if (engine::LayoutGroup* group = layoutGroup.Get()) group->Arrange();
  // Puts all tabs into the unselected look first, so that a repeated Setup leaves no earlier tab
  // highlighted.
  HideAllStates();
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    if (!tabs[i].button) continue;
    const PageState target = TAB_PAGES[i];
    tabs[i].button->OnButtonClick = [target] {
      // The false here is what keeps tab switches out of the back history; GoToMainMenu passes
      // true.
      if (PageManager* pages = GUIManager::Page()) pages->Show(target, false);
    };
  }
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    // A page state that is not among the four tabs matches nothing, and the strip then stays
    // entirely unselected.
    if (TAB_PAGES[i] != pageState) continue;
    if (tabs[i].indicator) tabs[i].indicator->node()->SetActive(true);
    if (tabs[i].label) tabs[i].label->SetColor(engine::Color::white());
  }
  // The sizes set above stay: the group would lay the tabs out from their preferred sizes.
  if (engine::LayoutGroup* group = layoutGroup.Get()) group->SetEnabled(false);
}

void HowTo_HeaderHolder::HideAllStates() {
  for (const Tab& tab : Tabs()) {
    if (tab.indicator) tab.indicator->node()->SetActive(false);
    // The unselected colour comes from basicColor, which content can override, while the selected
    // one is fixed to white in Setup.
    if (tab.label) tab.label->SetColor(basicColor);
  }
}

void HowTo_HeaderHolder::GoToMainMenu() {
  if (PageManager* pages = GUIManager::Page()) pages->Show(PageState::MAIN, true);
}

void HowTo_HeaderHolder::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<HowTo_HeaderHolder>("HowTo_HeaderHolder")
      .Field("rulesButton", &HowTo_HeaderHolder::rulesButton)
      .Field("unitsButton", &HowTo_HeaderHolder::unitsButton)
      .Field("synergiesButton", &HowTo_HeaderHolder::synergiesButton)
      .Field("terminologyButton", &HowTo_HeaderHolder::terminologyButton)
      .Field("rulesButtonRect", &HowTo_HeaderHolder::rulesButtonRect)
      .Field("unitsButtonRect", &HowTo_HeaderHolder::unitsButtonRect)
      .Field("synergiesButtonRect", &HowTo_HeaderHolder::synergiesButtonRect)
      .Field("terminologyButtonRect", &HowTo_HeaderHolder::terminologyButtonRect)
      .Field("layoutHolder", &HowTo_HeaderHolder::layoutHolder)
      .Field("layoutGroup", &HowTo_HeaderHolder::layoutGroup)
      .Field("rulesIndicator", &HowTo_HeaderHolder::rulesIndicator)
      .Field("unitsIndicator", &HowTo_HeaderHolder::unitsIndicator)
      .Field("synergiesIndicator", &HowTo_HeaderHolder::synergiesIndicator)
      .Field("terminologyIndicator", &HowTo_HeaderHolder::terminologyIndicator)
      .Field("rulesLabel", &HowTo_HeaderHolder::rulesLabel)
      .Field("unitsLabel", &HowTo_HeaderHolder::unitsLabel)
      .Field("synergiesLabel", &HowTo_HeaderHolder::synergiesLabel)
      .Field("terminologyLabel", &HowTo_HeaderHolder::terminologyLabel)
      .Field("basicColor", &HowTo_HeaderHolder::basicColor)
      .Field("normalFontMaterial", &HowTo_HeaderHolder::normalFontMaterial)
      .Field("glowFontMaterial", &HowTo_HeaderHolder::glowFontMaterial);
}

}  // namespace Skarnvald
