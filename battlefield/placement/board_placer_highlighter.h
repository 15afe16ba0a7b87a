#pragma once
// The marks of the placement input on the primary board: a tile mark under the selected
// board unit and, during a drag, a line stretched from the unit's origin (tile or bench
// slot) to the dragged unit. It also tells the bench which slot highlight a style asks for.
//
// One instance per match, made from its template at the battlefield's set-up; it stays
// under the last selected board unit. The placement controller sits above the battlefield
// and reaches it through Owner. Main loop only.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene3d/material.h"

namespace engine {
class Node;
class Renderer;
}  // namespace engine

namespace Skarnvald {

class BoardUnit;

class BoardPlacerHighlighter : public engine::Cloneable<BoardPlacerHighlighter> {
 public:
  enum class VisualStyle {
    NONE = 0,
    HIGHLIGHT_SELECTED_UNIT_ON_BOARD = 1,
    HIGHLIGHT_SELECTED_UNIT_ON_BENCH = 2,
    DRAG_NO_PLACEMENT = 3,
    DRAG_MOVE_TO_BOARD = 4,
    DRAG_MOVE_TO_BOARD_NOT_ALLOWED = 5,
    DRAG_MOVE_TO_BENCH = 6,
    DRAG_MOVE_TO_BENCH_NOT_ALLOWED = 7
  };

  // What the highlighter asks of the placement controller (the battle interface's).
  class Owner {
   public:
    virtual ~Owner() = default;
    // The bench slots' highlight for a style.
    virtual void BenchVisualsController(VisualStyle style) = 0;
  };

  static constexpr const char* LINE_MATERIAL_PROP_Y_TILING = "Y_Tiling";

  // Settings of the template. Without assets the renderers' shared materials are taken.
  engine::Node* tileHighlight = nullptr;
  engine::Renderer* tileRenderer = nullptr;
  engine::MaterialPtr matTileHighlight;
  engine::Renderer* lineRenderer = nullptr;
  engine::MaterialPtr lineMaterialAsset;
  engine::Node* placerLineObject = nullptr;

  static bool IsBenchStyle(VisualStyle style);

  Owner* PlacementController() const { return PlacementController_; }
  engine::Material* CurrentLineMaterial() const { return CurrentLineMaterial_.get(); }
  VisualStyle currentStyle() const { return currentStyle_; }
  bool updatePlacerLine() const { return updatePlacerLine_; }

  void Init(Owner* controller) { PlacementController_ = controller; }
  void SetVisualStyle(VisualStyle style);
  void ShowLine(engine::Vector3 start, engine::Node* target);
  void HideLine();
  void MovePerformed() { HideLine(); }
  void Move(float x, float y);
  // Under the unit at its origin, on the board layer: the mark moves with it.
  void Parent(BoardUnit* unit);
  void ToggleTileVisibility(bool visible);
  // Stretches the line from its start to its target; run late in every frame.
  void UpdateLine();

  static void RegisterComponentType();

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnCloned(const engine::CloneMap& map) override;

 private:
  void Restyle();

  Owner* PlacementController_ = nullptr;
  engine::MaterialPtr CurrentLineMaterial_;
  bool updatePlacerLine_ = false;
  engine::Vector3 lineStartPosition_;
  engine::Weak<engine::Node> lineTargetTransform_;
  VisualStyle currentStyle_ = VisualStyle::NONE;
};

}  // namespace Skarnvald
