/*
 * Shows or hides the tile mark and the drag line by visual style, and stretches the line to its
 * target late in the frame. SetVisualStyle applies a style and passes it to the owner; ShowLine
 * and HideLine turn the stretching on and off for LateUpdate. The order of calls matters: a change
 * to NONE or to a selection style hides the line, so ShowLine has to come after it, whereas a drag
 * style may come before or after.
 */
#include "battlefield/placement/board_placer_highlighter.h"

#include <algorithm>

#include "battle/battle_config.h"
#include "battlefield/battle_board.h"
#include "battlefield/board_unit.h"
#include "engine/content/component_registry.h"
#include "engine/core/node.h"
#include "engine/scene3d/renderer.h"
#include "game/helpers/util.h"

namespace Skarnvald {

void BoardPlacerHighlighter::RegisterComponentType() {
  engine::ComponentRegistry::Instance()
      .Register<BoardPlacerHighlighter>("BoardPlacerHighlighter")
      .Field("tileHighlight", &BoardPlacerHighlighter::tileHighlight)
      .Field("tileRenderer", &BoardPlacerHighlighter::tileRenderer)
      .Field("lineRenderer", &BoardPlacerHighlighter::lineRenderer)
      .Field("placerLineObject", &BoardPlacerHighlighter::placerLineObject);
}

void BoardPlacerHighlighter::OnCloned(const engine::CloneMap& map) {
  tileHighlight = map.Remap(tileHighlight);
  tileRenderer = map.Remap(tileRenderer);
  lineRenderer = map.Remap(lineRenderer);
  placerLineObject = map.Remap(placerLineObject);
}

bool BoardPlacerHighlighter::IsBenchStyle(VisualStyle style) {
  return style == VisualStyle::HIGHLIGHT_SELECTED_UNIT_ON_BENCH || style == VisualStyle::DRAG_MOVE_TO_BENCH ||
         style == VisualStyle::DRAG_MOVE_TO_BENCH_NOT_ALLOWED;
}

void BoardPlacerHighlighter::Awake() {
  // Materials set in the template win over those found on the renderers. This runs before the tile
  // and line are hidden, and the line material is used without a copy, so UpdateLine writes its
  // tiling into the asset itself.
  if (!lineMaterialAsset && lineRenderer) lineMaterialAsset = lineRenderer->sharedMaterial();
  if (!matTileHighlight && tileRenderer) matTileHighlight = tileRenderer->sharedMaterial();
  CurrentLineMaterial_ = lineMaterialAsset;
  if (lineRenderer && CurrentLineMaterial_) lineRenderer->SetSharedMaterial(CurrentLineMaterial_);
  ToggleTileVisibility(false);
  currentStyle_ = VisualStyle::NONE;
  HideLine();
}

void BoardPlacerHighlighter::SetVisualStyle(VisualStyle style) {
  // Only a change restyles, so repeating a selection style does not hide a line that was shown in
  // between.
  if (style != currentStyle_) {
    currentStyle_ = style;
    Restyle();
  }
  // Bench styles are passed on at every call, even unchanged ones. A change to a bench style
  // therefore reaches the owner twice, once from Restyle and once from here.
  if (IsBenchStyle(style) && PlacementController_) PlacementController_->BenchVisualsController(style);
}

void BoardPlacerHighlighter::Restyle() {
  // Styles that are not for the bench are sent too, so the owner also hears when a bench style
  // ends.
  if (PlacementController_) PlacementController_->BenchVisualsController(currentStyle_);
  switch (currentStyle_) {
    case VisualStyle::NONE:
    case VisualStyle::HIGHLIGHT_SELECTED_UNIT_ON_BENCH:
      ToggleTileVisibility(false);
      HideLine();
      break;
    case VisualStyle::HIGHLIGHT_SELECTED_UNIT_ON_BOARD:
      if (tileRenderer && matTileHighlight) tileRenderer->SetSharedMaterial(matTileHighlight);
      ToggleTileVisibility(true);
      HideLine();
      break;
    default:
      // The drag styles leave the line as it is.
      ToggleTileVisibility(false);
      break;
  }
}

void BoardPlacerHighlighter::ToggleTileVisibility(bool visible) {
  if (tileHighlight) tileHighlight->SetActive(visible);
}

// This stores the ends and turns the stretching on; the line keeps its former shape until the next
// LateUpdate. The target is held weakly because it may be destroyed during the drag.
void BoardPlacerHighlighter::ShowLine(engine::Vector3 start, engine::Node* target) {
  lineStartPosition_ = start;
  lineTargetTransform_ = engine::Weak<engine::Node>(target);
  if (placerLineObject) placerLineObject->SetActive(true);
  updatePlacerLine_ = true;
}

void BoardPlacerHighlighter::HideLine() {
  updatePlacerLine_ = false;
  if (placerLineObject) placerLineObject->SetActive(false);
}

// Board y becomes local z and the height is set to 0. The position is relative to the parent, so
// under a unit it is an offset from that unit.
void BoardPlacerHighlighter::Move(float x, float y) { node()->SetLocalPosition({x, 0, y}); }

void BoardPlacerHighlighter::Parent(BoardUnit* unit) {
  if (!unit || !unit->node()) return;
  engine::Node* n = node();
  n->SetParent(unit->node(), false);
  // The local pose is reset so that nothing remains from an earlier parent or from Move.
  n->SetLocalPosition(engine::Vector3::zero());
  n->SetLocalRotation(engine::Quaternion::identity());
  n->SetLocalScale(engine::Vector3::one());
  Util::ChangeLayersRecursively(n, BattleConfig::LAYER_BATTLE_BOARD);
}

void BoardPlacerHighlighter::LateUpdate() {
  if (updatePlacerLine_) UpdateLine();
}

void BoardPlacerHighlighter::UpdateLine() {
  engine::Node* target = lineTargetTransform_.Get();
  if (!placerLineObject || !target) return;
  const engine::Vector3 end = target->position();
  const float d = engine::Vector3::Distance(lineStartPosition_, end);
  placerLineObject->SetActive(d > 0.1f);
  const engine::Vector3 scale = placerLineObject->localScale();
  // The z scale is the full length, since LookAt turns the forward axis to the target. The y scale
  // is half of it but at least 1: length 1 gives 1, length 4 gives 2. The x scale is kept.
  placerLineObject->SetLocalScale({scale.x, std::max(1.0f, d * 0.5f), d});
  placerLineObject->SetPosition(lineStartPosition_);
  // With both ends on one point there is no direction to turn to, so the last rotation stays.
  if (d > 0) placerLineObject->LookAt(end);
  if (CurrentLineMaterial_) CurrentLineMaterial_->SetFloat(LINE_MATERIAL_PROP_Y_TILING, d);
}

}  // namespace Skarnvald
