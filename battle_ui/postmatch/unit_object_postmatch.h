#pragma once
// One cell of a post-match roster: the unit's icon (its name where the icon has no
// picture), one star per level, and a tap that opens the unit card as a hover box
// anchored at the cell. Made from the roster-cell template by its row; main loop only.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Image;
class Label;
class Node;
}  // namespace engine

namespace Skarnvald {

class ButtonClickBehaviour;
class PostMatch_Page;
class Unit;
class UnitPictureConfig;

class UnitObjectPostmatch : public engine::Cloneable<UnitObjectPostmatch> {
 public:
  engine::Weak<engine::Image> unitIcon;
  engine::Weak<engine::Label> unitNameLabel;           // stands in for a missing icon picture
  std::vector<engine::Weak<engine::Node>> starHolder;  // element i: the star of level i + 1
  engine::Weak<ButtonClickBehaviour> buttonClickBehaviour;
  std::shared_ptr<const Unit> unitHolder;
  int unitRankHolder = 0;
  engine::Weak<PostMatch_Page> mainPostMatchPage;
  const UnitPictureConfig* pictures = nullptr;  // none: no icon pictures
  bool isMouseOverDisable = false;

  void SetupUnit(std::shared_ptr<const Unit> unitInfo, int unitRank);
  void ButtonClickActivate();
  void ShowHoverBox();

  static void RegisterComponentType();

 private:
  bool Landscape() const;
};

}  // namespace Skarnvald
