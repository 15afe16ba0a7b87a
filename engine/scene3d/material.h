#pragma once
// A material: a shader by name and named properties (floats, ints, colours, vectors,
// textures with their scale and offset) that the shader reads. Renderers share a material
// by pointer; a renderer's own copy (Renderer::material()) is a separate object, so what is
// set on it leaves the shared one alone. Reading a property that was never set gives the
// shader's default (0, black, no texture, scale 1, offset 0). Main loop only.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/media/render_texture.h"

namespace engine {

// The shaders the renderer has: what they draw and the properties they read.
//   "Unlit/Color"          _Color x vertex colour, no lighting
//   "Lit/Color"            _Color x vertex colour under one directional light
//   "Unlit/Texture"        _MainTex (scale/offset) x _Color
//   "Particles/Additive"   _TintColor x vertex colour, added to what is behind (effects)
//   "Board/Grid"           the placement grid: _TilesAllAlpha, _TilesAllYesNo,
//                          _TilePlaceCoordinates, _TileAlpha, _TileYesNo, _GridSize
//                          (columns), _GridRows (rows; _GridSize when unset),
//                          _AllowedColor, _ForbiddenColor, _OutlineColor
//   "Skybox/Gradient"      _SkyColor over _HorizonColor over _GroundColor
namespace shaders {
inline constexpr std::string_view kUnlitColor = "Unlit/Color";
inline constexpr std::string_view kLitColor = "Lit/Color";
inline constexpr std::string_view kUnlitTexture = "Unlit/Texture";
inline constexpr std::string_view kAdditive = "Particles/Additive";
inline constexpr std::string_view kGrid = "Board/Grid";
inline constexpr std::string_view kSkybox = "Skybox/Gradient";
bool IsKnown(std::string_view name);
const std::vector<std::string_view>& All();
}  // namespace shaders

class Material {
 public:
  // An unknown shader name is logged and falls back to "Unlit/Color".
  explicit Material(std::string_view shader = shaders::kLitColor, std::string name = "Material");
  Material(const Material&) = default;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& shader() const { return shader_; }
  void SetShader(std::string_view shader);
  // Draw order among transparent things: higher draws later.
  int renderQueue = 2000;

  void SetFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }
  float GetFloat(std::string_view name) const;
  void SetInt(std::string_view name, int value) { ints_[std::string(name)] = value; }
  int GetInt(std::string_view name) const;
  void SetColor(std::string_view name, Color value) { colors_[std::string(name)] = value; }
  Color GetColor(std::string_view name) const;
  void SetVector(std::string_view name, Vector4 value) { vectors_[std::string(name)] = value; }
  Vector4 GetVector(std::string_view name) const;
  void SetTexture(std::string_view name, RenderTexturePtr texture) {
    textures_[std::string(name)].texture = std::move(texture);
  }
  RenderTexturePtr GetTexture(std::string_view name) const;
  void SetTextureScale(std::string_view name, Vector2 scale) { textures_[std::string(name)].scale = scale; }
  Vector2 GetTextureScale(std::string_view name) const;
  void SetTextureOffset(std::string_view name, Vector2 offset) { textures_[std::string(name)].offset = offset; }
  Vector2 GetTextureOffset(std::string_view name) const;
  bool HasProperty(std::string_view name) const;

  // "_Color" (white until set) and "_MainTex".
  Color color() const { return HasProperty("_Color") ? GetColor("_Color") : Color::white(); }
  void SetColor(Color c) { SetColor("_Color", c); }
  Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
  void SetMainTextureScale(Vector2 s) { SetTextureScale("_MainTex", s); }

 private:
  struct TextureSlot {
    RenderTexturePtr texture;
    Vector2 scale{1, 1};
    Vector2 offset;
  };
  std::string name_;
  std::string shader_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, int, std::less<>> ints_;
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, Vector4, std::less<>> vectors_;
  std::map<std::string, TextureSlot, std::less<>> textures_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
