/*
 * Controls a placement grid and its tile highlight through properties of one material. Show and
 * ShowHighlight compare the wanted mode with the current one, write the colour toggle and start a
 * fade where needed. Grid and tile each have their own tween, so the two fades can overlap without
 * stopping each other. Writes go through CurrentMaterial_, which Awake sets; while it is null they
 * do nothing.
 */
#include "battlefield/placement/placement_grid.h"

#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/scene3d/renderer.h"

namespace Skarnvald {

void PlacementGrid::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<PlacementGrid>("PlacementGrid")
      .Field("gridRenderer", &PlacementGrid::gridRenderer)
      .Field("gridAlphaInTime", &PlacementGrid::gridAlphaInTime)
      .Field("gridAlphaOutTime", &PlacementGrid::gridAlphaOutTime)
      .Field("highlightTileAlphaInTime", &PlacementGrid::highlightTileAlphaInTime)
      .Field("highlightTileAlphaOutTime", &PlacementGrid::highlightTileAlphaOutTime)
      .Field("easeInType", &PlacementGrid::easeInType)
      .Field("easeOutType", &PlacementGrid::easeOutType);
}

void PlacementGrid::OnCloned(const engine::CloneMap& map) { gridRenderer = map.Remap(gridRenderer); }

void PlacementGrid::Awake() {
  // A material set in the template wins over the renderer's own. No copy is made, so the alphas it
  // holds may be left from earlier use, and both are set to their minimum below.
  if (!materialAsset && gridRenderer) materialAsset = gridRenderer->sharedMaterial();
  CurrentMaterial_ = materialAsset;
  if (gridRenderer && CurrentMaterial_) gridRenderer->SetSharedMaterial(CurrentMaterial_);
  SetGridObjectActive(false);
  SetFloat(MATERIAL_GRID_ALPHA, GRID_ALPHA_MIN_VALUE);
  SetFloat(MATERIAL_HIGHLIGHT_TILE_ALPHA, HIGHLIGHT_TILE_ALPHA_MIN_VALUE);
}

void PlacementGrid::OnDestroy() {
  // The tweens run outside this object, so they are stopped by id when it goes.
  engine::Tweens::Cancel(gridFadeID_);
  engine::Tweens::Cancel(tileFadeID_);
}

// The stored id outlives its tween, so it is checked first; 0 means that no fade is running.
engine::TweenId PlacementGrid::gridFadeTweenID() const {
  return engine::Tweens::IsRunning(gridFadeID_) ? gridFadeID_ : 0;
}

engine::TweenId PlacementGrid::tileFadeTweenID() const {
  return engine::Tweens::IsRunning(tileFadeID_) ? tileFadeID_ : 0;
}

void PlacementGrid::SetGridObjectActive(bool active) {
  if (gridRenderer && gridRenderer->node()) gridRenderer->node()->SetActive(active);
}

void PlacementGrid::SetFloat(const char* name, float value) {
  if (CurrentMaterial_) CurrentMaterial_->SetFloat(name, value);
}

void PlacementGrid::SetInt(const char* name, int value) {
  if (CurrentMaterial_) CurrentMaterial_->SetInt(name, value);
}

void PlacementGrid::Show(GridMode mode) {
  // An unchanged mode returns early, so repeated calls during a drag do not restart the fade.
  // While endGameDisable is set no mode gets through, NONE included.
  if (mode == currentGridMode_ || endGameDisable) return;
  switch (mode) {
    case GridMode::NONE:
      // A fade still running would write the alpha back after this.
      engine::Tweens::Cancel(gridFadeID_);
      SetGridObjectActive(false);
      SetInt(MATERIAL_GRID_ALLOW_TOGGLE, 0);
      SetFloat(MATERIAL_GRID_ALPHA, GRID_ALPHA_MIN_VALUE);
      isGridVisible_ = false;
      break;
    case GridMode::OUTLINE_ONLY:
      SetGridObjectActive(true);
      SetInt(MATERIAL_GRID_ALLOW_TOGGLE, 0);
      // isGridVisible_ turns true only when a fade in has finished, so a running fade has to be
      // checked as well. Coming from NONE neither holds: the object is switched on and the grid
      // alpha stays at its minimum.
      if (isGridVisible_ || engine::Tweens::IsRunning(gridFadeID_)) FadeGrid(false);
      break;
    case GridMode::GRID_ALLOWED:
    case GridMode::GRID_DISALLOWED:
      SetGridObjectActive(true);
      // Allowed and forbidden share one shown grid: only the colour switches.
      if (currentGridMode_ != GridMode::GRID_ALLOWED && currentGridMode_ != GridMode::GRID_DISALLOWED) FadeGrid(true);
      // The toggle is 1 for a forbidden placement and 0 for an allowed one. It is written on each
      // change between the two, even when no fade starts.
      SetInt(MATERIAL_GRID_ALLOW_TOGGLE, mode == GridMode::GRID_DISALLOWED ? 1 : 0);
      break;
  }
  currentGridMode_ = mode;
}

void PlacementGrid::FadeGrid(bool in) {
  // The former fade is stopped first, or two tweens would write the same alpha. The new one runs
  // the whole range from one end to the other, whatever the alpha is at this moment.
  engine::Tweens::Cancel(gridFadeID_);
  const float from = in ? GRID_ALPHA_MIN_VALUE : GRID_ALPHA_MAX_VALUE;
  const float to = in ? GRID_ALPHA_MAX_VALUE : GRID_ALPHA_MIN_VALUE;
  // The callbacks run in later frames, so they hold the grid weakly and do nothing once it is
  // gone.
  engine::Weak<PlacementGrid> self(this);
  gridFadeID_ = engine::Tweens::Value(this, from, to, in ? gridAlphaInTime : gridAlphaOutTime)
                    .SetEase(in ? easeInType : easeOutType)
                    .OnUpdate([self](float v) {
                      if (PlacementGrid* me = self.Get()) me->SetFloat(MATERIAL_GRID_ALPHA, v);
                    })
                    .OnComplete([self, in] {
                      // The flag changes at the end of the fade; until then it keeps its former
                      // value, which Show allows for.
                      if (PlacementGrid* me = self.Get()) me->isGridVisible_ = in;
                    })
                    .id();
}

void PlacementGrid::ShowHighlight(HighlightTileMode mode, engine::Vector2 position) {
  // The position is written before the mode check, so the highlight moves from tile to tile under
  // an unchanged mode without a new fade. NONE keeps the last position.
  if (mode != HighlightTileMode::NONE && CurrentMaterial_)
    CurrentMaterial_->SetVector(MATERIAL_HIGHLIGHT_TILE_POSITION, {position.x, position.y, 0, 0});
  if (mode == currentHighlightTileMode_) return;
  switch (mode) {
    case HighlightTileMode::ALLOWED:
    case HighlightTileMode::DISALLOWED:
      SetInt(MATERIAL_HIGHLIGHT_TILE_ALLOW_TOGGLE, mode == HighlightTileMode::DISALLOWED ? 1 : 0);
      // Unlike the grid, the tile fades in again when the mode switches between allowed and
      // disallowed.
      FadeTile(true);
      break;
    case HighlightTileMode::NONE:
      SetFloat(MATERIAL_HIGHLIGHT_TILE_ALPHA, HIGHLIGHT_TILE_ALPHA_MIN_VALUE);
      FadeTile(false);
      break;
  }
  currentHighlightTileMode_ = mode;
}

// Works as FadeGrid does but has no completion step, since no flag records whether the tile is
// visible.
void PlacementGrid::FadeTile(bool in) {
  engine::Tweens::Cancel(tileFadeID_);
  const float from = in ? HIGHLIGHT_TILE_ALPHA_MIN_VALUE : HIGHLIGHT_TILE_ALPHA_MAX_VALUE;
  const float to = in ? HIGHLIGHT_TILE_ALPHA_MAX_VALUE : HIGHLIGHT_TILE_ALPHA_MIN_VALUE;
  engine::Weak<PlacementGrid> self(this);
  tileFadeID_ = engine::Tweens::Value(this, from, to, in ? highlightTileAlphaInTime : highlightTileAlphaOutTime)
                    .SetEase(in ? easeInType : easeOutType)
                    .OnUpdate([self](float v) {
                      if (PlacementGrid* me = self.Get()) me->SetFloat(MATERIAL_HIGHLIGHT_TILE_ALPHA, v);
                    })
                    .id();
}

}  // namespace Skarnvald
