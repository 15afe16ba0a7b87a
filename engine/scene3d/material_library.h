#pragma once
// The shared materials of a world by name, as content names them: the first description
// of a name makes the material and every later use of that name (other instances of a
// template, other templates) shares it, as renderers share a material asset.
//
//   { "name": "Grid", "shader": "Board/Grid", "renderQueue": 3000,
//     "color": [1, 1, 1], "floats": { "_TilesAllAlpha": 0 }, "ints": { "_TileYesNo": 0 },
//     "colors": { "_AllowedColor": [0, 1, 0, 0.5] }, "vectors": { "_TilePlaceCoordinates": [0, 0, 0, 0] },
//     "textureScales": { "_MainTex": [1, 1] }, "textureOffsets": { "_MainTex": [0, 0] } }
#include <map>
#include <string>
#include <string_view>

#include "engine/core/world.h"
#include "engine/data/json.h"
#include "engine/scene3d/material.h"

namespace engine {

class MaterialLibrary : public WorldService {
 public:
  explicit MaterialLibrary(World&) {}
  static MaterialLibrary& Of(World& world) { return world.Service<MaterialLibrary>(); }

  MaterialPtr Find(std::string_view name) const;
  void Add(MaterialPtr material);
  // The material of that name, made from the description the first time; null with
  // `error` for a bad description.
  MaterialPtr FromJson(const Json& description, std::string& error);

  // Sets the described properties on a material.
  static bool Apply(Material& material, const Json& description, std::string& error);

 private:
  std::map<std::string, MaterialPtr, std::less<>> materials_;
};

}  // namespace engine
