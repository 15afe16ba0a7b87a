#pragma once
// The rules page (page state HOW_TO_RULES): nine translated sections under the help tab
// strip; also opened by the top bar's help button. Made fresh on every show.
#include <array>
#include <string>

#include "app/pages/game_page.h"
#include "engine/core/object.h"

namespace engine {
class Label;
class LayoutGroup;
}  // namespace engine

namespace Skarnvald {

class HowTo_HeaderHolder;

class HowToRules_Page : public engine::Cloneable<HowToRules_Page, GamePage> {
 public:
  using LabelField = engine::Weak<engine::Label> HowToRules_Page::*;
  struct Section {
    const char* headerName;
    LabelField header;
    const char* textName;
    LabelField text;
  };
  static const std::array<Section, 9>& Sections();
  // Each section's translated header and text, in page order.
  static std::array<std::pair<std::string, std::string>, 9> Texts();

  engine::Weak<HowTo_HeaderHolder> headerHolder;
  engine::Weak<engine::Label> winningHeader, winningText, chooseCaptainHeader, chooseCaptainText, buildYourArmyHeader,
      buildYourArmyText, recruitUnitHeader, recruitUnitText, rerollHeader, rerollText, armySizeHeader, armySizeText,
      strongerHeader, strongerText, upgradeHeader, upgradeText, synergiesHeader, synergiesText;
  engine::Weak<engine::LayoutGroup> scrollerLayout, winningLayout, captainLayout, armyLayout, strongerLayout;

  engine::Routine OnBeforeShow() override;
  engine::Routine OnShow() override;
  void SetLabels();

  static void RegisterComponentType();
};

}  // namespace Skarnvald
