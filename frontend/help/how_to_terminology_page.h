#pragma once
// The terminology page (page state HOW_TO_TERMINOLOGY): ten translated battle terms under
// the help tab strip. Made fresh on every show.
#include <array>
#include <string>

#include "app/pages/game_page.h"
#include "engine/core/object.h"

namespace engine {
class Label;
}

namespace Skarnvald {

class HowTo_HeaderHolder;

class HowToTerminology_Page : public engine::Cloneable<HowToTerminology_Page, GamePage> {
 public:
  using LabelField = engine::Weak<engine::Label> HowToTerminology_Page::*;
  struct Term {
    const char* headerName;
    LabelField header;
    const char* textName;
    LabelField text;
  };
  static const std::array<Term, 10>& Terms();
  // Each term's translated header and text, in page order.
  static std::array<std::pair<std::string, std::string>, 10> Texts();

  engine::Weak<HowTo_HeaderHolder> headerHolder;
  engine::Weak<engine::Label> breakHeader, breakText, disarmHeader, disarmText, dotHeader, dotText, hotHeader, hotText,
      hexHeader, hexText, rootHeader, rootText, silenceHeader, silenceText, stunHeader, stunText, missHeader, missText,
      critHeader, critText;

  engine::Routine OnBeforeShow() override;
  void SetLabels();

  static void RegisterComponentType();
};

}  // namespace Skarnvald
