/*
 * Shifts a hover box sideways when it would cross a screen edge, taking the position and width
 * from the node and its rectangle and the limit from the device's screen width.
 */
#include "app/widgets/hoverbox_helper.h"

#include "engine/core/device_info.h"
#include "engine/core/node.h"
#include "engine/ui/rect_transform.h"
#include "game/helpers/util.h"

namespace Skarnvald {

engine::Vector3 HoverboxHelper::CheckHoverboxVisibility(engine::Vector3 local, float W, float S) {
  float shift = 0;
  // With S = 1000 and W = 300, x = 800 reaches 1100 and is moved by -100 to 700, while x = 100 is
  // moved by 200 to 300.
  if (local.x + W > S)
    shift = S - (local.x + W);
  else if (local.x - W < 0)
    shift = W - local.x;  // onto the left edge, not past the screen
  const engine::Vector3 out{local.x + shift, local.y, local.z};
  Util::Log("Hoverbox check: screen ", S, ", x ", local.x, ", width ", W, " -> x ", out.x);
  return out;
}

engine::Vector3 HoverboxHelper::CheckHoverboxVisibility(const engine::Node& hoverbox,
                                                        const engine::RectTransform& rect) {
  return CheckHoverboxVisibility(hoverbox.localPosition(), rect.size().x,
                                 static_cast<float>(engine::DeviceInfo::ScreenWidth()));
}

}  // namespace Skarnvald
