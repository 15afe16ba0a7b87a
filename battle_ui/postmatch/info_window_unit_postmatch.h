#pragma once
// The small unit card of the post-match page, shown by the hover-box manager when a
// roster cell is tapped: the unit's name and its illustration (the name's initial on a
// plain plate where the illustration has no picture). The card opens above the cell, or
// below it where above would leave the screen, and moves in from a side edge. Main
// loop only.
#include <memory>

#include "app/widgets/hover_box.h"
#include "engine/core/object.h"

namespace engine {
class Image;
class Label;
class RectTransform;
}  // namespace engine

namespace Skarnvald {

class Unit;
class UnitPictureConfig;

class InfoWindowUnit_Postmatch : public engine::Cloneable<InfoWindowUnit_Postmatch, HoverBox> {
 public:
  struct Unit_HoverBoxData : HoverBoxData {
    std::shared_ptr<const Unit> unitInfo;
    const UnitPictureConfig* pictures = nullptr;
    float cellHeight = 0;  // the anchor is the cell's top edge
  };
  static constexpr float GAP = 8.0f;  // between the cell and the card

  engine::Weak<engine::Label> unitNameLabel;
  engine::Weak<engine::Image> unitImage;
  engine::Weak<engine::Label> unitInitialLabel;  // over the image when it has no picture
  engine::Weak<engine::RectTransform> frame;     // the card's visible rectangle
  bool opensBelow = false;
  std::shared_ptr<const Unit> unitInfoHolder;

  void OnShow(const HoverBoxData& data) override;
  // The manager clones the box from its template: the parts follow into the copy.
  void OnCloned(const engine::CloneMap& map) override;

  static void RegisterComponentType();
};

}  // namespace Skarnvald
