#pragma once
// Base of the information pop-ups and the payload they are filled from.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace Skarnvald {

struct HoverBoxData {
  virtual ~HoverBoxData() = default;
  // Where the box is placed: for a box on a canvas the screen point (canvas units, y up)
  // its pivot goes to, else a world position.
  engine::Vector3 AnchorPoint;
};

class HoverBox : public engine::Cloneable<HoverBox> {
 public:
  virtual void OnShow(const HoverBoxData& data) { (void)data; }
  virtual void Hide() {}

  void SetAnchoredPosition(engine::Vector3 pos);
  void SetAnchoredPositionLocal(engine::Vector3 pos);
};

}  // namespace Skarnvald
