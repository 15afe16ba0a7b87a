#pragma once
// Draws the world's UI canvases, lowest sorting order first (among equals, the earlier
// one), each tree depth first so later siblings cover earlier ones: images (sprite,
// colour, sliced borders, fills), raw images (render textures), labels (shaped text from
// a glyph atlas), clipped to scroll-view viewports, faded by canvas groups. A canvas of
// size S fills the window: one canvas unit is window / S pixels. Everything goes into one
// UiBatch, so a frame costs one draw call per texture or clip change.
#include <memory>

#include "engine/desktop/glyph_atlas.h"
#include "engine/desktop/render_pass.h"
#include "engine/desktop/ui_batch.h"

namespace engine {

class Canvas;
class Node;
class TextureRegistry;
struct UiPlacement;

class UiRenderPass : public RenderPass {
 public:
  UiRenderPass();
  int order() const override { return kUi; }
  void Render(const RenderFrame& frame, GlRenderer& renderer) override;

  // The two halves of Render, apart for measuring.
  void Build(const RenderFrame& frame, TextureRegistry& textures);
  void Submit() { batch_.Submit(); }

  const UiBatch& batch() const { return batch_; }
  GlyphAtlas& atlas() { return atlas_; }

 private:
  struct Clip;
  void DrawCanvas(Canvas& canvas, const RenderFrame& frame);
  void DrawNode(Node& node, const Clip& clip, bool isRoot);
  void DrawLabel(Node& node, const class Label& label, const UiPlacement& at, float alpha);
  void DrawImage(const class Image& image, const UiPlacement& at, float alpha);

  UiBatch batch_;
  GlyphAtlas atlas_;
  TextureRegistry* textures_ = nullptr;
  float sx_ = 1, sy_ = 1;  // pixels per canvas unit of the canvas being drawn
};

}  // namespace engine
