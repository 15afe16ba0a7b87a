#pragma once
// One entry of the global-buff strip: a name and an icon drawn at random when it is set
// up; pointing at it shows the info box beside it, moving away hides the box.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/pointer_event_data.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace Skarnvald {

class BattleUI_InfoBoxGlobalBuff;

class BattleUI_GlobalBuffObject : public engine::Cloneable<BattleUI_GlobalBuffObject>,
                                  public engine::PointerEnterHandler,
                                  public engine::PointerExitHandler {
 public:
  static constexpr float POPUP_OFFSET = 1.0f;
  static constexpr const char* BUFF_NAMES[] = {"Ostrel Realm",  "Devastation", "Majesty",
                                               "Powerful Aura", "Chaos Realm", "Blaze of Glory"};

  engine::Weak<engine::Label> nameLabel;
  engine::Weak<engine::Image> iconImage;
  std::vector<std::string> icons;  // sprites to draw from
  std::string buffName, buffIcon;

  void Setup(BattleUI_InfoBoxGlobalBuff* infoBox);
  void OnPointerEnter(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;

  static void RegisterComponentType();

 private:
  engine::Weak<BattleUI_InfoBoxGlobalBuff> infoBox_;
};

}  // namespace Skarnvald
