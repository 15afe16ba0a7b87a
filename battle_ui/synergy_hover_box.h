#pragma once
// The hover box that explains one synergy: title, description, the tier values (on the
// battle page the value of the tier whose threshold equals the count is highlighted) and,
// on the battle page, every catalogue unit of the synergy with the player's own lit.
#include <memory>
#include <string>
#include <vector>

#include "app/widgets/hover_box.h"
#include "battle/model/synergy.h"
#include "engine/core/object.h"

namespace engine {
class Image;
class Label;
class Node;
}  // namespace engine

namespace Skarnvald {

class Synergy_HoverBox : public engine::Cloneable<Synergy_HoverBox, HoverBox> {
 public:
  struct Synergy_HoverBoxData : HoverBoxData {
    std::shared_ptr<const Synergy> synergy;
    int currentVal = 0;  // 0 when the sender has no count
  };

  engine::Weak<engine::Label> headerMain, descriptiveText, synergyEffectText;
  engine::Weak<engine::Image> iconHolder;
  engine::Weak<engine::Node> unitListHolder;
  engine::Weak<engine::Image> unitImage;  // template of one unit picture

  int currentValLevel = 0;
  int combinedValue = 0;
  int highestReachedLevel = -2;  // -2: no tier highlighted
  std::vector<engine::Weak<engine::Image>> instatiatedUnitPics;

  void OnShow(const HoverBoxData& data) override;

  // The tier values separated by "/", the highlighted one wrapped in white bold.
  static std::string ValuesText(const Synergy& synergy, int highlighted);
  // The tier whose cumulative threshold equals `count` exactly; -2 for none.
  static int ReachedTier(const Synergy& synergy, int count);

  static void RegisterComponentType();

 private:
  void ShowUnits(const Synergy& synergy);
};

}  // namespace Skarnvald
