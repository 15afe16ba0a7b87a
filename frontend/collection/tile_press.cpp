/*
 * Makes a button run its action only after the tile's press animation, or at once when there is no
 * tile.
 */
#include "frontend/collection/tile_press.h"

#include "engine/core/node.h"
#include "engine/core/tween.h"
#include "engine/ui/button.h"

namespace Skarnvald {

void TilePress::Wire(const engine::Weak<engine::Button>& button, const engine::Weak<engine::Node>& tile,
                     std::function<void()> action) {
  engine::Button* b = button.Get();
  if (!b) return;
  b->onClick = [tile, action] {
    engine::Node* t = tile.Get();
    if (!t) {
      if (action) action();
      return;
    }
    // Scales to 0.9 in 0.1 s, then back to 1 in 0.05 s, so the action follows roughly 0.15 s after
    // the click. A tile gone by the first completion ends the chain without the action.
    engine::Tweens::Scale(t, {PRESS_SCALE, PRESS_SCALE, PRESS_SCALE}, 0.1f)
        .SetEase(engine::Ease::OutCubic)
        .OnComplete([tile, action] {
          if (engine::Node* n = tile.Get())
            engine::Tweens::Scale(n, {1, 1, 1}, 0.05f).OnComplete([action] {
              if (action) action();
            });
        });
  };
}

}  // namespace Skarnvald
