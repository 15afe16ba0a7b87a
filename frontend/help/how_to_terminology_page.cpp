/*
 * Fills a glossary page of ten terms, each with a header and an explanation, from the translated
 * texts. As on the rules page, a table of label fields and a table of strings are matched by
 * index, and the first also drives the registration. The tab strip is set up from the current page
 * state, and then the labels are written, all before the show.
 */
#include "frontend/help/how_to_terminology_page.h"

#include "app/pages/gui_manager.h"
#include "app/pages/page_manager.h"
#include "engine/content/component_registry.h"
#include "engine/ui/label.h"
#include "frontend/help/how_to_header_holder.h"
#include "text/translated_term.h"

namespace Skarnvald {

// Must keep the order of Texts(), as only the index joins them: row 2 is dot in both.
const std::array<HowToTerminology_Page::Term, 10>& HowToTerminology_Page::Terms() {
  using P = HowToTerminology_Page;
// The argument is only pasted and turned into a string, so even the keyword break works: it
// becomes breakHeader and breakText.
#define SKV_TERM(name) \
  Term { #name "Header", &P::name##Header, #name "Text", &P::name##Text }
  static const std::array<Term, 10> terms = {
      SKV_TERM(break), SKV_TERM(disarm),  SKV_TERM(dot),  SKV_TERM(hot),  SKV_TERM(hex),
      SKV_TERM(root),  SKV_TERM(silence), SKV_TERM(stun), SKV_TERM(miss), SKV_TERM(crit),
  };
#undef SKV_TERM
  return terms;
}

std::array<std::pair<std::string, std::string>, 10> HowToTerminology_Page::Texts() {
  using T = TranslatedTerm::FlavorTextAndNames;
  return {{
      {T::TerminologyHeaderBreak(), T::TerminologyTextBreak()},
      {T::TerminologyHeaderDisarm(), T::TerminologyTextDisarm()},
      {T::TerminologyHeaderDoT(), T::TerminologyTextDoT()},
      {T::TerminologyHeaderHoT(), T::TerminologyTextHoT()},
      {T::TerminologyHeaderHex(), T::TerminologyTextHex()},
      {T::TerminologyHeaderRoot(), T::TerminologyTextRoot()},
      {T::TerminologyHeaderSilence(), T::TerminologyTextSilence()},
      {T::TerminologyHeaderStun(), T::TerminologyTextStun()},
      {T::TerminologyHeaderMiss(), T::TerminologyTextMiss()},
      {T::TerminologyHeaderCrit(), T::TerminologyTextCrit()},
  }};
}

// Without a header strip or a page manager the strip is left alone, and the labels are still
// filled.
engine::Routine HowToTerminology_Page::OnBeforeShow() {
  if (HowTo_HeaderHolder* header = headerHolder.Get())
    if (PageManager* pages = GUIManager::Page()) header->Setup(pages->CurrentPageInfo().pageState);
  SetLabels();
  co_return;
}

// Both passes use one copy of the strings, and a label that is not bound is skipped without
// shifting the others.
void HowToTerminology_Page::SetLabels() {
  const auto texts = Texts();
  // Headers first, then texts.
  for (std::size_t i = 0; i < texts.size(); ++i)
    if (engine::Label* l = (this->*Terms()[i].header).Get()) l->SetText(texts[i].first);
  for (std::size_t i = 0; i < texts.size(); ++i)
    if (engine::Label* l = (this->*Terms()[i].text).Get()) l->SetText(texts[i].second);
}

void HowToTerminology_Page::RegisterComponentType() {
  RegisterPageType<HowToTerminology_Page>("HowToTerminology_Page");
  auto type = engine::ComponentRegistry::Instance()
                  .Extend<HowToTerminology_Page>("HowToTerminology_Page", "HowToTerminology_Page")
                  .Field("headerHolder", &HowToTerminology_Page::headerHolder);
  // Each term adds two fields named after its members, so a new row in Terms() is registered with
  // no change here.
  for (const Term& t : Terms()) type.Field(t.headerName, t.header).Field(t.textName, t.text);
}

}  // namespace Skarnvald
