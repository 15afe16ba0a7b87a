#pragma once
// The seat widget of a lobby member: the member's captain icon at full brightness, or the
// empty frame dimmed for a free seat. Icons come from the running catalogue's captain
// pictures (none: the seat keeps no sprite). Main loop only.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "game/model/captain.h"

namespace Skarnvald {

class LobbyUser;

class LobbyUserComponent : public engine::Cloneable<LobbyUserComponent> {
 public:
  // Grey levels on the 0-255 scale.
  static constexpr int COLOR_FILLED = 255;
  static constexpr int COLOR_EMPTY = 108;

  engine::Weak<engine::Image> imageCaptain;

  // A member (or null for an empty seat).
  void Setup(const LobbyUser* user);
  static void SetIcon(engine::Image* image, Captain::CaptainType type);
  // The grey level on all three channels, fully opaque.
  static void SetColor(engine::Image* image, int level);

  void OnCloned(const engine::CloneMap& map) override;
  static void RegisterComponentType();
};

}  // namespace Skarnvald
