/*
 * Fills a page of nine headed sections with translated text and then freezes its layout. Two
 * tables of equal length drive it: one names the label fields, the other gives their strings, and
 * a section is tied to its text only by its index. The label table also serves to register the
 * fields, so labels and registration cannot drift apart. Texts go in before the show, and the
 * layout groups are arranged and switched off when the show begins.
 */
#include "frontend/help/how_to_rules_page.h"

#include "app/pages/gui_manager.h"
#include "app/pages/page_manager.h"
#include "engine/content/component_registry.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_group.h"
#include "frontend/help/how_to_header_holder.h"
#include "text/translated_term.h"

namespace Skarnvald {

// The order here must match Texts(): entry 3, recruitUnit, receives the recruit header and text. A
// row moved in one table alone puts words under the wrong heading.
const std::array<HowToRules_Page::Section, 9>& HowToRules_Page::Sections() {
  using P = HowToRules_Page;
// SKV_SECTION(winning) yields "winningHeader", &P::winningHeader, "winningText" and
// &P::winningText, so a section's two members must share one stem and end in Header and Text.
#define SKV_SECTION(name) \
  Section { #name "Header", &P::name##Header, #name "Text", &P::name##Text }
  static const std::array<Section, 9> sections = {
      SKV_SECTION(winning),     SKV_SECTION(chooseCaptain), SKV_SECTION(buildYourArmy),
      SKV_SECTION(recruitUnit), SKV_SECTION(reroll),        SKV_SECTION(armySize),
      SKV_SECTION(stronger),    SKV_SECTION(upgrade),       SKV_SECTION(synergies),
  };
#undef SKV_SECTION
  return sections;
}

// Built anew on each call, unlike the table of fields. The winning and army sections each join two
// terms with a single space.
std::array<std::pair<std::string, std::string>, 9> HowToRules_Page::Texts() {
  using T = TranslatedTerm::FlavorTextAndNames;
  return {{
      {T::RulesHeaderWinning(), T::RulesTextWinning1() + " " + T::RulesTextWinning2()},
      {T::RulesHeaderCaptain(), T::RulesTextCaptain()},
      {T::RulesHeaderArmy(), T::RulesTextArmy1() + " " + T::RulesTextArmy2()},
      {T::RulesHeaderRecruit(), T::RulesTextRecruit()},
      {T::RulesHeaderRerolls(), T::RulesTextReroll()},
      {T::RulesHeaderArmySize(), T::RulesTextArmySize()},
      {T::RulesHeaderStronger(), T::RulesTextStronger()},
      {T::RulesHeaderUpgrading(), T::RulesTextUpgrading()},
      {T::RulesHeaderSynergies(), T::RulesTextSynergies()},
  }};
}

engine::Routine HowToRules_Page::OnBeforeShow() {
  if (HowTo_HeaderHolder* header = headerHolder.Get())
    if (PageManager* pages = GUIManager::Page()) header->Setup(pages->CurrentPageInfo().pageState);
  SetLabels();
  co_return;
}

engine::Routine HowToRules_Page::OnShow() {
  // The sections keep the layout they were built with.
  for (const auto* group : {&scrollerLayout, &winningLayout, &captainLayout, &armyLayout, &strongerLayout})
    if (engine::LayoutGroup* g = group->Get()) {
      // Arranging comes before switching off, so the positions that stay are computed with the new
      // texts in the labels.
      g->Arrange();
      g->SetEnabled(false);
    }
  // With no co_return here this is a plain function: the loop runs at the call itself, and the
  // base class's routine is handed back to the caller.
  return GamePage::OnShow();
}

void HowToRules_Page::SetLabels() {
  const auto texts = Texts();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // The member pointer picks this page's own label; one that is not bound is skipped without
    // shifting the rest.
    if (engine::Label* l = (this->*Sections()[i].header).Get()) l->SetText(texts[i].first);
    if (engine::Label* l = (this->*Sections()[i].text).Get()) l->SetText(texts[i].second);
  }
}

void HowToRules_Page::RegisterComponentType() {
  RegisterPageType<HowToRules_Page>("HowToRules_Page");
  auto type = engine::ComponentRegistry::Instance()
                  .Extend<HowToRules_Page>("HowToRules_Page", "HowToRules_Page")
                  .Field("headerHolder", &HowToRules_Page::headerHolder)
                  .Field("scrollerLayout", &HowToRules_Page::scrollerLayout)
                  .Field("winningLayout", &HowToRules_Page::winningLayout)
                  .Field("captainLayout", &HowToRules_Page::captainLayout)
                  .Field("armyLayout", &HowToRules_Page::armyLayout)
                  .Field("strongerLayout", &HowToRules_Page::strongerLayout);
  // Field names come from the table, so a new section needs its members, a row there and a row in
  // Texts(), but no line here.
  for (const Section& s : Sections()) type.Field(s.headerName, s.header).Field(s.textName, s.text);
}

}  // namespace Skarnvald
