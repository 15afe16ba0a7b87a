/*
 * Turns JSON descriptions into shared materials keyed by name. FromJson resolves a plain string or
 * an already known name through Find; otherwise it builds a material, fills it with Apply and
 * stores it with Add only after all of that succeeded, so a bad description leaves no entry
 * behind.
 */
#include "engine/scene3d/material_library.h"

namespace engine {

namespace {

// Elements missing from a shorter array keep what the caller preset: [1, 0, 0] read into {0, 0, 0,
// 1} gives red with alpha 1. On failure the elements before the bad one are already written.
bool ReadFloats(const Json& v, float* out, std::size_t min, std::size_t max) {
  if (!v.IsArray() || v.size() < min || v.size() > max) return false;
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (!v[i].IsNumber()) return false;
    out[i] = v[i].GetFloat();
  }
  return true;
}

}  // namespace

MaterialPtr MaterialLibrary::Find(std::string_view name) const {
  auto it = materials_.find(name);
  return it == materials_.end() ? nullptr : it->second;
}

// Replaces an entry of the same name; whoever holds the old pointer keeps the old material. Null
// is ignored.
void MaterialLibrary::Add(MaterialPtr material) {
  if (material) materials_[material->name()] = std::move(material);
}

// Writes each property as it is read, so after a false return the ones before the bad entry are
// already set on the material.
bool MaterialLibrary::Apply(Material& m, const Json& d, std::string& error) {
  const std::string where = "material \"" + m.name() + "\"";
  if (d.Has("renderQueue")) m.renderQueue = d["renderQueue"].GetInt(m.renderQueue);
  if (d.Has("color")) {
    float c[4] = {0, 0, 0, 1};
    if (!ReadFloats(d["color"], c, 3, 4)) return error = where + ": \"color\" must be [r, g, b] or [r, g, b, a]", false;
    m.SetColor({c[0], c[1], c[2], c[3]});
  }
  for (const auto& [name, v] : d["floats"].Members()) {
    if (!v.IsNumber()) return error = where + ": float \"" + name + "\" must be a number", false;
    m.SetFloat(name, v.GetFloat());
  }
  for (const auto& [name, v] : d["ints"].Members()) {
    if (!v.IsInt()) return error = where + ": int \"" + name + "\" must be a whole number", false;
    m.SetInt(name, v.GetInt());
  }
  // Runs after "color", so a "_Color" entry here overrides that one.
  for (const auto& [name, v] : d["colors"].Members()) {
    float c[4] = {0, 0, 0, 1};
    if (!ReadFloats(v, c, 3, 4)) return error = where + ": colour \"" + name + "\" must be [r, g, b(, a)]", false;
    m.SetColor(name, {c[0], c[1], c[2], c[3]});
  }
  for (const auto& [name, v] : d["vectors"].Members()) {
    float c[4] = {0, 0, 0, 0};
    if (!ReadFloats(v, c, 2, 4)) return error = where + ": vector \"" + name + "\" must have 2 to 4 numbers", false;
    m.SetVector(name, {c[0], c[1], c[2], c[3]});
  }
  for (const auto& [name, v] : d["textureScales"].Members()) {
    float c[2] = {1, 1};
    if (!ReadFloats(v, c, 2, 2)) return error = where + ": texture scale \"" + name + "\" must be [x, y]", false;
    m.SetTextureScale(name, {c[0], c[1]});
  }
  for (const auto& [name, v] : d["textureOffsets"].Members()) {
    float c[2] = {0, 0};
    if (!ReadFloats(v, c, 2, 2)) return error = where + ": texture offset \"" + name + "\" must be [x, y]", false;
    m.SetTextureOffset(name, {c[0], c[1]});
  }
  return true;
}

MaterialPtr MaterialLibrary::FromJson(const Json& d, std::string& error) {
  if (d.IsString()) {
    if (MaterialPtr m = Find(d.GetStringView())) return m;
    error = "no material named \"" + d.GetString() + "\" was described before";
    return nullptr;
  }
  if (!d.IsObject()) {
    error = "expected a material description or a material name";
    return nullptr;
  }
  const std::string name = d["name"].GetString();
  if (name.empty()) {
    error = "a material needs a \"name\" (materials are shared by name)";
    return nullptr;
  }
  // A known name wins over the rest of the description: a different shader or other properties
  // given here are ignored.
  if (MaterialPtr m = Find(name)) return m;
  const std::string shader = d["shader"].GetString(std::string(shaders::kLitColor));
  // Checked before construction because the Material constructor would log the name and fall back
  // to another shader instead of failing.
  if (!shaders::IsKnown(shader)) {
    error = "material \"" + name + "\": unknown shader \"" + shader + "\"";
    return nullptr;
  }
  auto m = std::make_shared<Material>(shader, name);
  // Set before Apply so that a "renderQueue" in the description can still override it.
  if (shader == shaders::kAdditive || shader == shaders::kGrid) m->renderQueue = 3000;
  if (!Apply(*m, d, error)) return nullptr;
  Add(m);
  return m;
}

}  // namespace engine
