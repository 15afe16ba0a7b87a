#pragma once
// A placeholder buff tile of the global-buff page: icon, name, description and effects
// drawn independently from built-in lists when the tile starts; pointing at it shows the
// page's pop-up over it.
#include <array>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace Skarnvald {

class ButtonClickBehaviour;
class HowToGlobalBuffs_Page;

class HowToGlobalBuffObject : public engine::Cloneable<HowToGlobalBuffObject> {
 public:
  static constexpr std::array<const char*, 6> possibleNames = {"Ostrel Realm",  "Devastation", "Majesty",
                                                               "Powerful Aura", "Chaos Realm", "Blaze of Glory"};
  static constexpr std::array<const char*, 6> possibleDescriptions = {
      "Extra fire damage",
      "Heal hp",
      "You gain a massive amount of coins",
      "20% more damage in melee. BLOOD FOR THE REDSIRE!",
      "All units only have 1 hp!",
      "Mana recharges twice as fast!"};
  // Written with a literal backslash-n after each line, as the lists were authored.
  static constexpr std::array<const char*, 3> possibleEffects = {"+2% fire dmg\\n+4% fire dmg\\n+6% fire dmg\\n",
                                                                 "+2% heal\\n+4% heal\\n+6% heal\\n",
                                                                 "+2% hp\\n+4% hp\\n+6% hp\\n"};

  engine::Weak<engine::Image> icon;
  engine::Weak<engine::Label> buffNameLabel;
  engine::Weak<ButtonClickBehaviour> buttonBehavoir;
  std::vector<std::string> icons;

  // Runtime state.
  engine::Weak<HowToGlobalBuffs_Page> pageHolder;
  std::string buffDescription, buffEffects;

  // Every literal backslash-n pair becomes a line break.
  static std::string WithLineBreaks(const std::string& text);
  void ShowPopUp();
  void HidePopUp();

  void OnCloned(const engine::CloneMap& map) override;
  static void RegisterComponentType();

 protected:
  void Start() override;
};

}  // namespace Skarnvald
