#pragma once
// The placement grid over the primary board: one material draws every tile of the play
// area and a single highlighted tile under the pointer. Both fade in and out and switch
// between the allowed and the forbidden colour through the material's properties; the
// placement input sets the mode and the tile every frame.
//
// Each of the two fades (all tiles, the highlighted tile) runs under one tween id: a new
// fade cancels the running one first, so a quick second drag never leaves two tweens
// writing the same property. The renderer's node is switched off while the mode is NONE.
// Lives with the battle scene; main loop only.
#include "engine/core/component.h"
#include "engine/core/ease.h"
#include "engine/core/math.h"
#include "engine/core/tween.h"
#include "engine/scene3d/material.h"

namespace engine {
class Renderer;
}

namespace Skarnvald {

class PlacementGrid : public engine::Cloneable<PlacementGrid> {
 public:
  enum class GridMode { NONE = 0, OUTLINE_ONLY = 1, GRID_ALLOWED = 2, GRID_DISALLOWED = 3 };
  enum class HighlightTileMode { NONE = 0, ALLOWED = 1, DISALLOWED = 2 };

  static constexpr const char* MATERIAL_GRID_ALPHA = "_TilesAllAlpha";
  static constexpr const char* MATERIAL_GRID_ALLOW_TOGGLE = "_TilesAllYesNo";
  static constexpr const char* MATERIAL_HIGHLIGHT_TILE_POSITION = "_TilePlaceCoordinates";
  static constexpr const char* MATERIAL_HIGHLIGHT_TILE_ALPHA = "_TileAlpha";
  static constexpr const char* MATERIAL_HIGHLIGHT_TILE_ALLOW_TOGGLE = "_TileYesNo";
  static constexpr float GRID_ALPHA_MIN_VALUE = 0;
  static constexpr float GRID_ALPHA_MAX_VALUE = 1;
  static constexpr float HIGHLIGHT_TILE_ALPHA_MIN_VALUE = 0;
  static constexpr float HIGHLIGHT_TILE_ALPHA_MAX_VALUE = 1;

  // Settings of the scene. Without a material asset the renderer's shared one is taken.
  engine::MaterialPtr materialAsset;
  engine::Renderer* gridRenderer = nullptr;
  float gridAlphaInTime = 0.1f;
  float gridAlphaOutTime = 0.2f;
  float highlightTileAlphaInTime = 0.05f;
  float highlightTileAlphaOutTime = 0.2f;
  engine::Ease easeInType = engine::Ease::InQuad;
  engine::Ease easeOutType = engine::Ease::OutQuad;

  // Set while the interface's state ends placing: Show is then ignored.
  bool endGameDisable = false;

  engine::Material* CurrentMaterial() const { return CurrentMaterial_.get(); }
  GridMode currentGridMode() const { return currentGridMode_; }
  bool isGridVisible() const { return isGridVisible_; }
  HighlightTileMode currentHighlightTileMode() const { return currentHighlightTileMode_; }
  // The running fades' tween ids (0 when none runs).
  engine::TweenId gridFadeTweenID() const;
  engine::TweenId tileFadeTweenID() const;

  void Show(GridMode mode);
  void ShowHighlight(HighlightTileMode mode) { ShowHighlight(mode, {0, 0}); }
  // The tile follows `position` (board coordinates) even while the mode stays.
  void ShowHighlight(HighlightTileMode mode, engine::Vector2 position);

  static void RegisterComponentType();

 protected:
  void Awake() override;
  void OnDestroy() override;
  void OnCloned(const engine::CloneMap& map) override;

 private:
  void SetGridObjectActive(bool active);
  void FadeGrid(bool in);
  void FadeTile(bool in);
  void SetFloat(const char* name, float value);
  void SetInt(const char* name, int value);

  engine::MaterialPtr CurrentMaterial_;
  GridMode currentGridMode_ = GridMode::NONE;
  bool isGridVisible_ = false;
  HighlightTileMode currentHighlightTileMode_ = HighlightTileMode::NONE;
  engine::TweenId gridFadeID_ = 0;
  engine::TweenId tileFadeID_ = 0;
};

}  // namespace Skarnvald
