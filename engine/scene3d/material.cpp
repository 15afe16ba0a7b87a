/*
 * Stores a material's properties in one map per type and answers reads without inserting anything,
 * so asking for an unset name does not change what HasProperty says. Shader names pass through
 * SetShader, also from the constructor, so shader() is one of the names in shaders::All().
 */
#include "engine/scene3d/material.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

namespace shaders {
const std::vector<std::string_view>& All() {
  static const std::vector<std::string_view> all = {kUnlitColor, kLitColor, kUnlitTexture, kAdditive, kGrid, kSkybox};
  return all;
}
bool IsKnown(std::string_view name) {
  const auto& all = All();
  return std::find(all.begin(), all.end(), name) != all.end();
}
}  // namespace shaders

namespace {
// Searches by string_view without building a string, which the maps' std::less<> comparator
// allows.
template <typename Map, typename V>
V Lookup(const Map& map, std::string_view name, V fallback) {
  auto it = map.find(name);
  return it == map.end() ? fallback : it->second;
}
}  // namespace

// name_ is set before SetShader runs because its error message prints it.
Material::Material(std::string_view shader, std::string name) : name_(std::move(name)) { SetShader(shader); }

void Material::SetShader(std::string_view shader) {
  if (!shaders::IsKnown(shader)) {
    Log::Error("material \"" + name_ + "\": unknown shader \"" + std::string(shader) +
               "\"; drawing it with \"Unlit/Color\". Use one of the renderer's shaders.");
    shader = shaders::kUnlitColor;
  }
  shader_ = std::string(shader);
}

float Material::GetFloat(std::string_view name) const { return Lookup(floats_, name, 0.0f); }
int Material::GetInt(std::string_view name) const { return Lookup(ints_, name, 0); }
Color Material::GetColor(std::string_view name) const { return Lookup(colors_, name, Color::black()); }
Vector4 Material::GetVector(std::string_view name) const { return Lookup(vectors_, name, Vector4{}); }

RenderTexturePtr Material::GetTexture(std::string_view name) const {
  auto it = textures_.find(name);
  // The slot may exist only because a scale or offset was set; its texture is then still null.
  return it == textures_.end() ? nullptr : it->second.texture;
}

Vector2 Material::GetTextureScale(std::string_view name) const {
  auto it = textures_.find(name);
  return it == textures_.end() ? Vector2{1, 1} : it->second.scale;
}

Vector2 Material::GetTextureOffset(std::string_view name) const {
  auto it = textures_.find(name);
  return it == textures_.end() ? Vector2{} : it->second.offset;
}

// A texture name counts as soon as its scale or offset is set, even without a texture.
bool Material::HasProperty(std::string_view name) const {
  return floats_.count(name) || ints_.count(name) || colors_.count(name) || vectors_.count(name) ||
         textures_.count(name);
}

}  // namespace engine
