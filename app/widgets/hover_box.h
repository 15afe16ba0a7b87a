#pragma once
// Base of the information pop-ups and the payload they are filled from.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace Skarnvald {

struct HoverBoxData {
  virtual ~HoverBoxData() = default;
  engine::Vector3 AnchorPoint;  // world position the box is placed at
};

class HoverBox : public engine::Cloneable<HoverBox> {
 public:
  virtual void OnShow(const HoverBoxData& data) { (void)data; }
  virtual void Hide() {}

  void SetAnchoredPosition(engine::Vector3 pos);
  void SetAnchoredPositionLocal(engine::Vector3 pos);
};

}  // namespace Skarnvald
