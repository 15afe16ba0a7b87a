#pragma once
// Rows and grids of widgets are arranged for the one frame after a change and stay off in
// between: LayOutOnce arranges the group now and once more at the end of the frame (after
// every change of the frame), then switches it off. Run it as a routine of the widget
// that changed; a group gone by then is left alone. Main loop only.
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Component;
class LayoutGroup;
}  // namespace engine

namespace Skarnvald {

engine::Routine LayOutOnce(engine::Weak<engine::LayoutGroup> group);

// LayOutOnce as a routine of `owner`; under a hidden node (the closed shop) the group is only
// switched on, so it is arranged as it shows again.
void LayOutOnceOrWhenShown(engine::Component& owner, engine::Weak<engine::LayoutGroup> group);

}  // namespace Skarnvald
