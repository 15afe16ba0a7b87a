/*
 * Multiplies the colour's alpha by that of the canvas groups; without a node the result is 0.
 */
#include "engine/ui/graphic.h"

#include "engine/core/node.h"
#include "engine/ui/canvas_group.h"

namespace engine {

float Graphic::EffectiveAlpha() const { return node() ? color_.a * CanvasGroup::EffectiveAlpha(*node()) : 0.0f; }

bool Graphic::IsVisible() const { return isActiveAndEnabled() && EffectiveAlpha() > 0.0f; }

}  // namespace engine
