#pragma once
// Paints every vertex of its mesh renderer's own mesh with one colour, again whenever the
// colour changes. A setting of the effect template; lives with its instance. Main loop only.
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class MeshRenderer;
}

namespace Skarnvald {

class Mesh_SetVertexColor : public engine::Cloneable<Mesh_SetVertexColor> {
 public:
  // Read as a colour, applied as 8 bits a channel.
  engine::Color color = engine::Color::white();

  static void RegisterComponentType();

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Weak<engine::MeshRenderer> renderer_;
  std::vector<engine::Color32> colors_;
  std::optional<engine::Color32> applied_;
};

}  // namespace Skarnvald
