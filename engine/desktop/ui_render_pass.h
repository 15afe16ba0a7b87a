#pragma once
// Draws the world's UI canvases, lowest sorting order first (among equals, the earlier
// one), each tree depth first so later siblings cover earlier ones: images (sprite,
// colour, sliced borders, fills), raw images (render textures), labels (shaped text from
// a glyph atlas), clipped to scroll-view viewports, faded by canvas groups. A canvas of
// size S fills the window: one canvas unit is window / S pixels. Everything goes into one
// UiBatch, so a frame costs one draw call per texture or clip change.
//
// Each canvas keeps the vertices it was last drawn with, and is walked again only when
// something it shows changed: a change stamp of its tree (Node::revision: activity,
// order, scale, components, the widgets' setters), or one of the plain fields it read
// (rectangles, label alignment, scroll viewports, the canvas's size), the glyph atlas or
// a render texture's GL texture. A frame where nothing moved only compares.
#include <cstdint>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/desktop/glyph_atlas.h"
#include "engine/desktop/render_pass.h"
#include "engine/desktop/ui_batch.h"

namespace engine {

class Canvas;
class Component;
class Node;
class TextureRegistry;
struct UiPlacement;

class UiRenderPass : public RenderPass {
 public:
  UiRenderPass();
  ~UiRenderPass() override;
  int order() const override { return kUi; }
  void Render(const RenderFrame& frame, GlRenderer& renderer) override;

  // The two halves of Render, apart for measuring.
  void Build(const RenderFrame& frame, TextureRegistry& textures);
  void Submit() { batch_.Submit(); }

  const UiBatch& batch() const { return batch_; }
  GlyphAtlas& atlas() { return atlas_; }
  // Of the last Build: the canvases drawn anew (the others kept their vertices) and the
  // nodes walked to draw them.
  int rebuiltCanvases() const { return rebuiltCanvases_; }
  int rebuiltNodes() const { return rebuiltNodes_; }

 private:
  struct Clip;
  struct CanvasCache;
  struct Drawing;
  struct RootCanvases;
  enum class Kind : std::uint8_t { Other, Image, RawImage, Label, Canvas, Rect, Group, Scroll };

  Kind KindOf(const Component& c);
  const std::vector<Canvas*>& CanvasesInOrder();
  bool StillDrawn(CanvasCache& cache, Canvas& canvas, const RenderFrame& frame);
  bool SameFields(const Drawing& drawing, const std::uint32_t rects[2], const std::uint32_t labels[2],
                  const std::uint32_t scrolls[2], const std::uint32_t raws[2]);
  void Record(CanvasCache& cache, Canvas& canvas, const RenderFrame& frame);
  // Draws the node's subtree: copied from the last drawing when nothing of it changed,
  // else walked anew.
  void DrawNode(Node& node, const UiPlacement& parentAt, float parentAlpha, const Clip& clip,
                const std::vector<const class ScrollRect*>& parentScrolls, bool isRoot);
  bool CopyPrevious(Node& node, const UiPlacement& parentAt, float parentAlpha, const Clip& clip, bool clippedByParent);
  void DrawNodeAnew(Node& node, const UiPlacement& parentAt, float parentAlpha, const Clip& clip, bool clippedByParent,
                    bool isRoot);
  void DrawLabel(const class Label& label, const UiPlacement& at, float alpha);
  void DrawImage(const class Image& image, const UiPlacement& at, float alpha);

  UiBatch batch_;
  GlyphAtlas atlas_;
  TextureRegistry* textures_ = nullptr;
  float sx_ = 1, sy_ = 1;  // pixels per canvas unit of the canvas being drawn
  CanvasCache* recording_ = nullptr;
  const Drawing* previous_ = nullptr;  // while recording: the last drawing, if usable
  std::uint64_t previousRevision_ = 0;
  std::unique_ptr<Drawing> spare_;  // holds the last drawing while a canvas records anew
  std::vector<std::unique_ptr<CanvasCache>> caches_;
  std::vector<RootCanvases> roots_;
  std::vector<Canvas*> ordered_;
  std::unordered_map<const std::type_info*, Kind> kinds_;
  int rebuiltCanvases_ = 0, rebuiltNodes_ = 0;
};

}  // namespace engine
