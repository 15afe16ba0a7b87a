/*
 * Draws the world's canvases as textured triangles and records again only what changed. Build goes
 * through the canvases in draw order; StillDrawn decides whether a canvas's cached mesh still
 * holds, and if not Record walks its node tree, where DrawNode either copies a subtree from the
 * last drawing or draws it anew. Change stamps on nodes catch most edits, and snapshots of plain
 * fields catch the rest. Placements are in canvas units and become window pixels through sx_ and
 * sy_, which Record sets before any drawing. The meshes must outlive the batch's submission, so
 * each stays in its canvas's cache.
 */
#include "engine/desktop/ui_render_pass.h"

#include <algorithm>
#include <cmath>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/desktop/gl_renderer.h"
#include "engine/desktop/texture_registry.h"
#include "engine/text/font_set.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace engine {

// A clip in window pixels; `rect` means something only while `on` is set.
struct UiRenderPass::Clip {
  bool on = false;
  PixelRect rect;
};

namespace {

// Node to part index, open addressing: a recording fills it for every node it meets, and
// the hash map's allocation per entry cost more than the walk it saves.
class NodeIndex {
 public:
  // Keeps the slots allocated, so later recordings of a similar size need not grow again.
  void Clear() {
    std::fill(slots_.begin(), slots_.end(), Slot{});
    used_ = 0;
  }
  // At least half the slots stay free, which is what ends the probing in Find. With 64 slots the
  // 32nd node still fits (32 * 2 = 64); the 33rd grows the table to 128. A node already present
  // only gets its new value.
  void Set(const Node* node, std::uint32_t value) {
    if ((used_ + 1) * 2 > slots_.size()) Grow();
    Slot& s = Find(node);
    if (!s.node) ++used_;
    s = {node, value};
  }
  // The pointer holds until the next Set or Clear. The const_cast merely shares Find, which
  // changes nothing; an empty table returns early because Find needs at least one slot.
  const std::uint32_t* Get(const Node* node) const {
    if (slots_.empty()) return nullptr;
    const Slot& s = const_cast<NodeIndex*>(this)->Find(node);
    return s.node ? &s.value : nullptr;
  }

 private:
  // A null node marks a free slot, so null cannot be a key.
  struct Slot {
    const Node* node = nullptr;
    std::uint32_t value = 0;
  };
  // Returns the node's slot, or the free one where it belongs. The mask works because the size is
  // a power of two: 64, then doubled.
  Slot& Find(const Node* node) {
    const std::size_t mask = slots_.size() - 1;
    // The lowest address bits, much the same for all nodes through alignment, are dropped first;
    // the shift after the multiplication brings better mixed bits under the mask. A collision
    // moves on to the next slot, wrapping at the end.
    std::size_t i = ((reinterpret_cast<std::uintptr_t>(node) >> 4) * 0x9E3779B97F4A7C15ull >> 20) & mask;
    while (slots_[i].node && slots_[i].node != node) i = (i + 1) & mask;
    return slots_[i];
  }
  // Slots depend on the mask, so the nodes are placed again one by one, and Set counts them anew.
  // Set cannot grow again in here, as the table has just doubled.
  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(std::max<std::size_t>(64, old.size() * 2), Slot{});
    used_ = 0;
    for (const Slot& s : old)
      if (s.node) Set(s.node, s.value);
  }
  std::vector<Slot> slots_;
  std::size_t used_ = 0;
};

}  // namespace

// What a canvas's recording made, and the plain fields it read beyond its tree's change stamp.
struct UiRenderPass::Drawing {
  struct RectFields {
    const RectTransform* rect;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    explicit RectFields(const RectTransform& r)
        : rect(&r),
          anchorMin(r.anchorMin),
          anchorMax(r.anchorMax),
          pivot(r.pivot),
          anchoredPosition(r.anchoredPosition),
          sizeDelta(r.sizeDelta) {}
    // Reads through the stored pointer, so the RectTransform must still be alive; see SameFields.
    bool Same() const {
      return rect->anchoredPosition == anchoredPosition && rect->sizeDelta == sizeDelta &&
             rect->anchorMin == anchorMin && rect->anchorMax == anchorMax && rect->pivot == pivot;
    }
  };
  struct LabelFields {
    const Label* label;
    Label::HorizontalAlignment horizontal;
    Label::VerticalAlignment vertical;
    bool wordWrap;
    float bestFitMinSize;
    explicit LabelFields(const Label& l)
        : label(&l),
          horizontal(l.horizontalAlignment),
          vertical(l.verticalAlignment),
          wordWrap(l.wordWrap),
          bestFitMinSize(l.bestFitMinSize) {}
    bool Same() const {
      return label->horizontalAlignment == horizontal && label->verticalAlignment == vertical &&
             label->wordWrap == wordWrap && label->bestFitMinSize == bestFitMinSize;
    }
  };
  struct ScrollFields {
    const ScrollRect* scroll;
    // The id, not the pointer, is compared, so the check does not have to resolve the viewport.
    ObjectId viewport;
  };
  // The recorded mesh has the GL id in its commands and the row order in its texture coordinates,
  // so a change of either calls for a new drawing.
  struct RawFields {
    const RawImage* raw;
    unsigned texture;
    bool topFirst;
  };

  // One node's part of a drawing, and what it was drawn from beyond its subtree.
  struct NodePart {
    const Node* node;
    // The placement, alpha and clip handed down by the parent. They are not part of the node's own
    // stamp, so CopyPrevious compares them one by one.
    UiPlacement parentAt;
    float parentAlpha;
    Clip clip;
    bool clippedByParent;
    std::uint32_t firstPart;  // its subtree's parts come just before it
    std::uint32_t firstVertex, vertexCount;
    // Each pair is begin and end, the end not included, and covers the whole subtree.
    std::uint32_t rects[2], labels[2], scrolls[2], raws[2];  // ranges of the lists below
  };
  UiMesh mesh;
  std::vector<RectFields> rects;
  std::vector<LabelFields> labels;
  std::vector<ScrollFields> scrolls;
  std::vector<RawFields> raws;
  std::vector<NodePart> parts;  // children before their parent
  // Index into `parts` by node, for finding a subtree again at the next recording.
  NodeIndex partOf;
  // mesh.Clear() also gives the mesh a new version, which makes the batch upload it. The lists
  // keep their memory for the next recording.
  void Clear() {
    mesh.Clear();
    rects.clear();
    labels.clear();
    scrolls.clear();
    raws.clear();
    parts.clear();
    partOf.Clear();
  }
};

// Built once per canvas and held by pointer, so the address of its mesh stays put while the list
// of caches grows.
struct UiRenderPass::CanvasCache {
  Canvas* canvas = nullptr;
  bool drawn = false;  // `drawing` holds what the fields below describe
  bool seen = false;   // drawn in the current frame
  // The root node's stamp at the last recording; CopyPrevious measures every node of the tree
  // against it.
  std::uint64_t revision = 0;
  std::uint64_t atlasGeneration = 0;
  int width = 0, height = 0;
  Vector2 size;
  bool fonts = false;
  float alpha = 1;  // the root's, from the groups above it too
  UiPlacement rootAt;
  Drawing drawing;
};

// The canvases of one scene root, as its change stamp last saw them.
struct UiRenderPass::RootCanvases {
  Node* root;
  std::uint64_t revision;
  std::vector<Canvas*> canvases;
};

namespace {

// Multiplies the colour's own alpha by `alpha`, so callers that already have the combined value
// set c.a to 1 first. Channels are clamped, then rounded: 0.5 becomes 128.
Color32 Tint(Color c, float alpha) {
  auto b = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a * alpha)};
}

// The corners run counter-clockwise from the bottom left, as Quad expects. uvMin belongs to `min`
// and may be the larger one in v when the texture is stored top row first.
void Rect(UiMesh& mesh, Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, Color32 c) {
  const Vector2 p[4] = {{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}};
  const Vector2 uv[4] = {{uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}, {uvMin.x, uvMax.y}};
  mesh.Quad(p, uv, c);
}

// Texture coordinates of the point (fx, fy) of a texture, 0..1 from the bottom left.
Vector2 Uv(const GlTexture& t, float fx, float fy) { return {fx, t.topFirst ? 1 - fy : fy}; }

// Exact comparison on purpose: the slightest difference costs a new drawing but never leaves an
// old picture standing.
bool SamePlacement(const UiPlacement& a, const UiPlacement& b) {
  return a.rect.min == b.rect.min && a.rect.max == b.rect.max && a.scale == b.scale && a.offset == b.offset &&
         a.layoutMin == b.layoutMin && a.layoutSize == b.layoutSize;
}

}  // namespace

// Constructor and destructor are defined here because CanvasCache and Drawing are complete only in
// this place, and the unique_ptrs holding them need that to delete them.
UiRenderPass::UiRenderPass() = default;
UiRenderPass::~UiRenderPass() = default;

void UiRenderPass::Render(const RenderFrame& frame, GlRenderer& renderer) {
  Build(frame, renderer.textures());
  Submit();
}

// The first match wins, so a class derived from one of these gets its base's kind. DrawNodeAnew
// relies on the answer for its static_casts.
UiRenderPass::Kind UiRenderPass::KindOf(const Component& c) {
  // One dynamic_cast chain per component type, not per component and frame.
  const std::type_info* type = &typeid(c);
  if (auto it = kinds_.find(type); it != kinds_.end()) return it->second;
  Kind k = Kind::Other;
  if (dynamic_cast<const Image*>(&c))
    k = Kind::Image;
  else if (dynamic_cast<const RawImage*>(&c))
    k = Kind::RawImage;
  else if (dynamic_cast<const Label*>(&c))
    k = Kind::Label;
  else if (dynamic_cast<const Canvas*>(&c))
    k = Kind::Canvas;
  else if (dynamic_cast<const RectTransform*>(&c))
    k = Kind::Rect;
  else if (dynamic_cast<const CanvasGroup*>(&c))
    k = Kind::Group;
  else if (dynamic_cast<const ScrollRect*>(&c))
    k = Kind::Scroll;
  kinds_.emplace(type, k);
  return k;
}

const std::vector<Canvas*>& UiRenderPass::CanvasesInOrder() {
  // The order PointerRouter::CanvasesTopFirst gives, bottom first; a root's canvases are
  // looked for again only when its change stamp moved.
  World* w = World::Current();
  std::vector<RootCanvases> next;
  if (w) {
    Node* scene = w->sceneRoot();
    next.reserve(static_cast<std::size_t>(scene->childCount()));
    for (int i = 0; i < scene->childCount(); ++i) {
      Node* root = scene->GetChild(i);
      // Root and stamp must both match; a root whose stamp moved gets a fresh list below.
      auto known = std::find_if(roots_.begin(), roots_.end(), [&](const RootCanvases& r) {
        return r.root == root && r.revision == root->revision();
      });
      if (known != roots_.end()) {
        next.push_back(std::move(*known));
        continue;
      }
      // Whether a canvas is active and enabled is tested only while its list is made, so the kept
      // list relies on the root's stamp moving when that changes.
      next.push_back({root, root->revision(), {}});
      for (Canvas* c : root->GetComponentsInChildren<Canvas>(false))
        if (c->isActiveAndEnabled()) next.back().canvases.push_back(c);
    }
  }
  // Roots that left the scene drop out here, as only the ones met above were carried over.
  roots_ = std::move(next);
  ordered_.clear();
  for (const RootCanvases& r : roots_) ordered_.insert(ordered_.end(), r.canvases.begin(), r.canvases.end());
  // The two reversals around a descending stable sort give ascending order with ties in tree
  // order. A(0), B(0), C(-1) turns into C, B, A, then B, A, C, and ends as C, A, B. sortingOrder
  // is read at every call, so changing it needs no stamp.
  std::reverse(ordered_.begin(), ordered_.end());
  std::stable_sort(ordered_.begin(), ordered_.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder > b->sortingOrder; });
  std::reverse(ordered_.begin(), ordered_.end());
  return ordered_;
}

void UiRenderPass::Build(const RenderFrame& frame, TextureRegistry& textures) {
  textures_ = &textures;
  // Comes before any canvas is checked, because StillDrawn compares the atlas generation valid for
  // this frame.
  atlas_.BeginFrame();
  batch_.Begin(frame.width, frame.height);
  rebuiltCanvases_ = 0;
  rebuiltNodes_ = 0;
  for (auto& c : caches_) c->seen = false;
  for (Canvas* canvas : CanvasesInOrder()) {
    // Record divides by both sizes, so an empty canvas must not get there.
    if (canvas->size.x <= 0 || canvas->size.y <= 0) continue;
    auto it = std::find_if(caches_.begin(), caches_.end(), [&](const auto& c) { return c->canvas == canvas; });
    if (it == caches_.end()) {
      caches_.push_back(std::make_unique<CanvasCache>());
      caches_.back()->canvas = canvas;
      it = caches_.end() - 1;
    }
    CanvasCache& cache = **it;
    // A canvas listed twice draws twice, as it always did; its second turn reuses the first.
    if (!cache.seen && !StillDrawn(cache, *canvas, frame)) Record(cache, *canvas, frame);
    cache.seen = true;
    // The batch keeps only a pointer to the mesh. The cleanup below removes caches not seen in
    // this frame, so none that was added here.
    batch_.Add(cache.drawing.mesh);
  }
  // Canvases that no longer draw give their memory back.
  std::erase_if(caches_, [](const auto& c) { return !c->seen; });
}

// The ranges are begin and end pairs: the whole drawing for StillDrawn, one subtree for
// CopyPrevious.
bool UiRenderPass::SameFields(const Drawing& d, const std::uint32_t rects[2], const std::uint32_t labels[2],
                              const std::uint32_t scrolls[2], const std::uint32_t raws[2]) {
  // Only called while the tree's stamp says nothing was removed: these still live.
  for (std::uint32_t i = rects[0]; i < rects[1]; ++i)
    if (!d.rects[i].Same()) return false;
  for (std::uint32_t i = labels[0]; i < labels[1]; ++i)
    if (!d.labels[i].Same()) return false;
  for (std::uint32_t i = scrolls[0]; i < scrolls[1]; ++i)
    if (d.scrolls[i].scroll->viewport.id() != d.scrolls[i].viewport) return false;
  // The result is gathered instead of returned at the first difference, so that each raw image in
  // the range is asked for its texture. The early returns above lose nothing, as the new drawing
  // asks for the textures itself.
  bool same = true;
  for (std::uint32_t i = raws[0]; i < raws[1]; ++i) {
    // Asked every frame: this is also where a video's new pixels go up.
    const GlTexture& t = textures_->Texture(d.raws[i].raw->texture());
    same = same && t.id == d.raws[i].texture && t.topFirst == d.raws[i].topFirst;
  }
  return same;
}

// The cheap comparisons come first, the walk through the saved fields last. A new atlas generation
// makes recorded glyph coordinates stale, and labels recorded while no font was loaded drew
// nothing, so both force a recording.
bool UiRenderPass::StillDrawn(CanvasCache& c, Canvas& canvas, const RenderFrame& frame) {
  Node& root = *canvas.node();
  if (!c.drawn || c.revision != root.revision() || c.width != frame.width || c.height != frame.height ||
      !(c.size == canvas.size) || c.atlasGeneration != atlas_.generation() || c.fonts != TextShaper::HasFonts())
    return false;
  // The stamp covers the tree; the groups above it and the rectangles it sits in do not.
  if (c.alpha != CanvasGroup::EffectiveAlpha(root) || !SamePlacement(c.rootAt, PointerRouter::Place(root)))
    return false;
  const Drawing& d = c.drawing;
  const std::uint32_t rects[2] = {0, static_cast<std::uint32_t>(d.rects.size())};
  const std::uint32_t labels[2] = {0, static_cast<std::uint32_t>(d.labels.size())};
  const std::uint32_t scrolls[2] = {0, static_cast<std::uint32_t>(d.scrolls.size())};
  const std::uint32_t raws[2] = {0, static_cast<std::uint32_t>(d.raws.size())};
  return SameFields(d, rects, labels, scrolls, raws);
}

// Draws the canvas into its cache, using the last drawing as a source for copies. It also stores
// everything StillDrawn will compare at the next frame.
void UiRenderPass::Record(CanvasCache& c, Canvas& canvas, const RenderFrame& frame) {
  Node& root = *canvas.node();
  ++rebuiltCanvases_;
  // Subtrees drawn the same way as last time are copied from the last drawing.
  const bool reuse = c.drawn && c.width == frame.width && c.height == frame.height && c.size == canvas.size &&
                     c.atlasGeneration == atlas_.generation() && c.fonts == TextShaper::HasFonts();
  if (!spare_) spare_ = std::make_unique<Drawing>();
  // The last drawing moves to spare_, and the cache takes over the spare's buffers. One spare
  // serves all canvases, since it is needed only until this recording ends.
  std::swap(*spare_, c.drawing);
  previous_ = reuse ? spare_.get() : nullptr;
  // Must be read before c.revision is overwritten below; otherwise every changed node would look
  // unchanged.
  previousRevision_ = c.revision;
  c.drawing.Clear();
  c.drawn = true;
  c.revision = root.revision();
  c.width = frame.width;
  c.height = frame.height;
  c.size = canvas.size;
  c.fonts = TextShaper::HasFonts();
  // Pixels per canvas unit: a 1920 wide frame over a 960 wide canvas gives 2.
  sx_ = static_cast<float>(frame.width) / canvas.size.x;
  sy_ = static_cast<float>(frame.height) / canvas.size.y;
  recording_ = &c;
  c.alpha = CanvasGroup::EffectiveAlpha(root);
  c.rootAt = PointerRouter::Place(root);
  DrawNode(root, c.rootAt, c.alpha, Clip{}, {}, true);
  recording_ = nullptr;
  previous_ = nullptr;
  // Glyphs met in this recording may have filled the atlas: it starts over next frame.
  c.atlasGeneration = atlas_.generation();
}

// Needs previous_ to be set. On false the new drawing is untouched and the caller draws the node
// itself; on true the whole subtree is in place, vertices, saved fields and parts.
bool UiRenderPass::CopyPrevious(Node& node, const UiPlacement& parentAt, float parentAlpha, const Clip& clip,
                                bool clippedByParent) {
  const Drawing& old = *previous_;
  // Stamps only grow: a subtree not stamped since the last drawing did not change.
  if (node.revision() > previousRevision_) return false;
  // Null when the last drawing never reached this node, for instance below an inactive or fully
  // transparent parent.
  const std::uint32_t* index = old.partOf.Get(&node);
  if (!index) return false;
  const Drawing::NodePart& p = old.parts[*index];
  if (p.parentAlpha != parentAlpha || p.clippedByParent != clippedByParent || p.clip.on != clip.on ||
      (clip.on && !(p.clip.rect == clip.rect)) || !SamePlacement(p.parentAt, parentAt) ||
      !SameFields(old, p.rects, p.labels, p.scrolls, p.raws))
    return false;
  Drawing& d = recording_->drawing;
  // Unsigned and allowed to wrap: moving from vertex 10 to 4 gives a huge number, yet adding it to
  // 12 wraps back to 6.
  const auto vertexShift = static_cast<std::uint32_t>(d.mesh.vertices().size()) - p.firstVertex;
  d.mesh.Append(old.mesh, p.firstVertex, p.vertexCount);
  // Moves a range from the old lists to the new ones: 6..8 in a subtree that began at 5 and now
  // begins at 2 becomes 3..5.
  auto shift = [](std::uint32_t(&range)[2], std::uint32_t from, std::uint32_t to) {
    range[0] = range[0] - from + to;
    range[1] = range[1] - from + to;
  };
  // Taken before the inserts below, which change these sizes.
  const auto rectShift = static_cast<std::uint32_t>(d.rects.size()),
             labelShift = static_cast<std::uint32_t>(d.labels.size()),
             scrollShift = static_cast<std::uint32_t>(d.scrolls.size()),
             rawShift = static_cast<std::uint32_t>(d.raws.size()),
             partShift = static_cast<std::uint32_t>(d.parts.size());
  // The old snapshots can be copied as they are, because SameFields has just found them equal to
  // the live values.
  d.rects.insert(d.rects.end(), old.rects.begin() + p.rects[0], old.rects.begin() + p.rects[1]);
  d.labels.insert(d.labels.end(), old.labels.begin() + p.labels[0], old.labels.begin() + p.labels[1]);
  d.scrolls.insert(d.scrolls.end(), old.scrolls.begin() + p.scrolls[0], old.scrolls.begin() + p.scrolls[1]);
  d.raws.insert(d.raws.end(), old.raws.begin() + p.raws[0], old.raws.begin() + p.raws[1]);
  // The subtree's parts too, so a later change deeper down can still copy the rest.
  for (std::uint32_t i = p.firstPart; i <= *index; ++i) {
    Drawing::NodePart q = old.parts[i];
    q.firstPart = q.firstPart - p.firstPart + partShift;
    q.firstVertex += vertexShift;
    shift(q.rects, p.rects[0], rectShift);
    shift(q.labels, p.labels[0], labelShift);
    shift(q.scrolls, p.scrolls[0], scrollShift);
    shift(q.raws, p.raws[0], rawShift);
    d.partOf.Set(q.node, static_cast<std::uint32_t>(d.parts.size()));
    d.parts.push_back(q);
  }
  return true;
}

// Wraps the drawing of a node with the bookkeeping that lets it be copied next time. The part is
// stored even when the node drew nothing, so an unchanged hidden node is skipped quickly too.
void UiRenderPass::DrawNode(Node& node, const UiPlacement& parentAt, float parentAlpha, const Clip& clip,
                            const std::vector<const ScrollRect*>& parentScrolls, bool isRoot) {
  // A scroll view on the parent may name this node as its viewport; then this node does the
  // clipping for its children. Only direct children are asked.
  bool clippedByParent = false;
  for (const ScrollRect* s : parentScrolls)
    clippedByParent = clippedByParent || (s->isActiveAndEnabled() && s->viewport.Get() == &node);
  if (!isRoot && previous_ && CopyPrevious(node, parentAt, parentAlpha, clip, clippedByParent)) return;
  Drawing& d = recording_->drawing;
  // Start positions are taken now and the ends after the subtree is drawn. It stays a local until
  // then, because the recursion adds parts to the same list.
  Drawing::NodePart part{&node,
                         parentAt,
                         parentAlpha,
                         clip,
                         clippedByParent,
                         static_cast<std::uint32_t>(d.parts.size()),
                         static_cast<std::uint32_t>(d.mesh.vertices().size()),
                         0,
                         {static_cast<std::uint32_t>(d.rects.size()), 0},
                         {static_cast<std::uint32_t>(d.labels.size()), 0},
                         {static_cast<std::uint32_t>(d.scrolls.size()), 0},
                         {static_cast<std::uint32_t>(d.raws.size()), 0}};
  DrawNodeAnew(node, parentAt, parentAlpha, clip, clippedByParent, isRoot);
  part.vertexCount = static_cast<std::uint32_t>(d.mesh.vertices().size()) - part.firstVertex;
  part.rects[1] = static_cast<std::uint32_t>(d.rects.size());
  part.labels[1] = static_cast<std::uint32_t>(d.labels.size());
  part.scrolls[1] = static_cast<std::uint32_t>(d.scrolls.size());
  part.raws[1] = static_cast<std::uint32_t>(d.raws.size());
  // The index this part gets from the push_back on the next line.
  d.partOf.Set(&node, static_cast<std::uint32_t>(d.parts.size()));
  d.parts.push_back(part);
}

// Draws the node's own graphics in component order, then its children over them. The first pass
// over the components gathers placement, groups and scroll views, which the second needs complete
// before it draws.
void UiRenderPass::DrawNodeAnew(Node& node, const UiPlacement& parentAt, float parentAlpha, const Clip& clip,
                                bool clippedByParent, bool isRoot) {
  // Walked top down from an active root: active in hierarchy is active here.
  if (!node.activeSelf()) return;
  const int n = node.componentCount();
  // Up to 16 components need no allocation; a node with more uses the vector.
  Kind local[16];
  std::vector<Kind> many;
  Kind* kinds = local;
  if (n > 16) {
    many.resize(static_cast<std::size_t>(n));
    kinds = many.data();
  }
  const RectTransform* rect = nullptr;
  float groups = 1;
  bool ignoreParents = false;
  std::vector<const ScrollRect*> scrolls;
  for (int i = 0; i < n; ++i) {
    Component* comp = node.GetComponentAt(i);
    const Kind k = kinds[i] = KindOf(*comp);
    if (k == Kind::Canvas && !isRoot) return;  // nested canvases draw on their own
    if (k == Kind::Rect && !rect) {
      rect = static_cast<const RectTransform*>(comp);
    } else if (k == Kind::Group) {
      const auto* g = static_cast<const CanvasGroup*>(comp);
      // A disabled group neither fades the node nor cuts it off from the groups above.
      if (!g->enabled()) continue;
      groups *= g->alpha();
      ignoreParents = ignoreParents || g->ignoreParentGroups();
    } else if (k == Kind::Scroll) {
      scrolls.push_back(static_cast<const ScrollRect*>(comp));
    }
  }
  ++rebuiltNodes_;
  Drawing& d = recording_->drawing;
  // The root's parentAlpha already includes its own groups, so multiplying here would count them
  // twice. Elsewhere a group of 0.5 under a parent of 0.8 gives 0.4, or 0.5 when it ignores its
  // parents.
  const float groupAlpha = isRoot ? parentAlpha : ignoreParents ? groups : groups * parentAlpha;
  if (rect) d.rects.emplace_back(*rect);
  for (const ScrollRect* s : scrolls) d.scrolls.push_back({s, s->viewport.id()});
  if (groupAlpha <= 0) return;  // nothing below shows either
  const UiPlacement at = isRoot ? parentAt : PointerRouter::PlaceIn(parentAt, node, rect);
  UiMesh& mesh = d.mesh;
  // The inherited clip applies to the node's own graphics; the one it sets up itself, `inner`,
  // reaches only its children.
  mesh.SetClip(clip.on ? &clip.rect : nullptr);
  for (int i = 0; i < n; ++i) {
    const Kind k = kinds[i];
    if (k != Kind::Image && k != Kind::RawImage && k != Kind::Label) continue;
    auto* g = static_cast<Graphic*>(node.GetComponentAt(i));
    // Saved before the enabled test, so the label's fields are watched even while it draws
    // nothing.
    if (k == Kind::Label) d.labels.emplace_back(*static_cast<const Label*>(g));
    if (!g->isActiveAndEnabled()) continue;
    // The graphic's effective alpha: its colour's and its groups'.
    const float alpha = g->color().a * groupAlpha;
    if (k == Kind::RawImage) {
      const auto* raw = static_cast<const RawImage*>(g);
      const GlTexture& t = textures_->Texture(raw->texture());
      // Saved before the alpha test: a raw image that is faded out stays on the list, and
      // SameFields keeps asking for its texture.
      d.raws.push_back({raw, t.id, t.topFirst});
      if (alpha <= 0) continue;
      mesh.SetTexture(t.id, false);
      Color col = raw->color();
      col.a = 1;  // alpha holds the colour's alpha
      // For a texture stored top row first, y = 0 and height = 1 become v = 1 at the bottom edge
      // and 0 at the top, which sets the picture upright.
      const RawImage::UvRect& uv = raw->uvRect();
      Rect(mesh, {at.rect.min.x * sx_, at.rect.min.y * sy_}, {at.rect.max.x * sx_, at.rect.max.y * sy_},
           Uv(t, uv.x, uv.y), Uv(t, uv.x + uv.width, uv.y + uv.height), Tint(col, alpha));
      continue;
    }
    if (alpha <= 0) continue;
    if (k == Kind::Image)
      DrawImage(*static_cast<const Image*>(g), at, alpha);
    else
      DrawLabel(*static_cast<const Label*>(g), at, alpha);
  }
  // A scroll view clips to its own rectangle, or to its separate viewport child.
  bool clips = clippedByParent;
  for (const ScrollRect* s : scrolls)
    if (s->isActiveAndEnabled()) {
      // With no viewport, or with the node itself as viewport, the node's own rectangle is the
      // clip. With a separate one the child clips instead, through clippedByParent.
      const Node* vp = s->viewport.Get();
      clips = clips || !vp || vp == &node;
    }
  Clip inner = clip;
  if (clips) {
    // Rounded outwards so that partly covered edge pixels stay visible: 10.4 to 20.2 becomes x =
    // 10 and x1 = 21, width 11.
    PixelRect r{static_cast<int>(std::floor(at.rect.min.x * sx_)), static_cast<int>(std::floor(at.rect.min.y * sy_)), 0,
                0};
    int x1 = static_cast<int>(std::ceil(at.rect.max.x * sx_)), y1 = static_cast<int>(std::ceil(at.rect.max.y * sy_));
    // Intersected with the inherited clip, so nested scroll views can only narrow the visible
    // area.
    if (clip.on) {
      r.x = std::max(r.x, clip.rect.x);
      r.y = std::max(r.y, clip.rect.y);
      x1 = std::min(x1, clip.rect.x + clip.rect.width);
      y1 = std::min(y1, clip.rect.y + clip.rect.height);
    }
    // Clips that do not overlap would give a negative size; 0 with `on` set hides the children
    // completely.
    r.width = std::max(0, x1 - r.x);
    r.height = std::max(0, y1 - r.y);
    inner = {true, r};
  }
  // Later children cover earlier ones. The scroll views go down one level only, to find their
  // viewport.
  for (int i = 0; i < node.childCount(); ++i) DrawNode(*node.GetChild(i), at, groupAlpha, inner, scrolls, false);
}

// Takes one of three ways: up to nine rectangles for a sliced sprite, one rectangle for a whole or
// straight fill, or a fan of triangles for a partial radial fill.
void UiRenderPass::DrawImage(const Image& image, const UiPlacement& at, float alpha) {
  UiMesh& mesh = recording_->drawing.mesh;
  const bool plain = image.sprite().empty();
  const GlTexture& t = plain ? textures_->White() : textures_->Sprite(image.sprite());
  if (plain)
    mesh.SetTexture(atlas_.texture(), true);  // the atlas's white texel: batches with text
  else
    mesh.SetTexture(t.id, false);
  // EffectiveAlpha already holds the colour's alpha.
  Color c = image.color();
  c.a = 1;
  const Color32 col = Tint(c, alpha);
  const Vector2 min{at.rect.min.x * sx_, at.rect.min.y * sy_}, max{at.rect.max.x * sx_, at.rect.max.y * sy_};
  // A sliced image whose sprite has no borders falls through and is drawn as one stretched
  // rectangle.
  const bool sliced = image.type() == Image::Type::Sliced &&
                      (t.border[0] > 0 || t.border[1] > 0 || t.border[2] > 0 || t.border[3] > 0) && t.width > 0;
  if (sliced) {
    // Borders keep their size (one sprite pixel per canvas unit, as placed), the middle stretches.
    const float w = max.x - min.x, h = max.y - min.y;
    float l = t.border[0] * sx_ * at.scale.x, b = t.border[1] * sy_ * at.scale.y;
    float r = t.border[2] * sx_ * at.scale.x, tp = t.border[3] * sy_ * at.scale.y;
    // Borders wider than the box shrink in proportion: 30 and 10 in a width of 20 get k = 0.5 and
    // become 15 and 5, leaving no middle.
    if (l + r > w && l + r > 0) {
      const float k = w / (l + r);
      l *= k;
      r *= k;
    }
    if (b + tp > h && b + tp > 0) {
      const float k = h / (b + tp);
      b *= k;
      tp *= k;
    }
    const float xs[4] = {min.x, min.x + l, max.x - r, max.x};
    const float ys[4] = {min.y, min.y + b, max.y - tp, max.y};
    // Taken from the unscaled borders, so a shrunk border still shows all of its part of the
    // sprite: 16 pixels of 64 end at u = 0.25.
    const float us[4] = {0, t.border[0] / static_cast<float>(t.width), 1 - t.border[2] / static_cast<float>(t.width),
                         1};
    const float vs[4] = {0, t.border[1] / static_cast<float>(t.height), 1 - t.border[3] / static_cast<float>(t.height),
                         1};
    // Rows run from the bottom up. Slices without width or height, such as a squeezed-out middle,
    // add no vertices.
    for (int yi = 0; yi < 3; ++yi)
      for (int xi = 0; xi < 3; ++xi)
        if (xs[xi + 1] > xs[xi] && ys[yi + 1] > ys[yi])
          Rect(mesh, {xs[xi], ys[yi]}, {xs[xi + 1], ys[yi + 1]}, Uv(t, us[xi], vs[yi]), Uv(t, us[xi + 1], vs[yi + 1]),
               col);
    return;
  }
  // fillAmount counts only for the Filled type; any other image is drawn whole.
  const float f = image.type() == Image::Type::Filled ? image.fillAmount() : 1.0f;
  if (f <= 0) return;
  if (plain) {
    const Vector2 w{atlas_.whiteU(), atlas_.whiteV()};
    // Takes every plain image except a partial radial one, which needs the fan below. For types
    // other than Filled f is 1, so the fill method makes no difference.
    if (image.type() != Image::Type::Filled || image.fillMethod() != Image::FillMethod::Radial360 || f >= 1) {
      const bool vertical = image.fillMethod() == Image::FillMethod::Vertical;
      // From x = 100 to 300 with f = 0.25 a horizontal fill ends at 150, at full height.
      const Vector2 end{vertical ? max.x : min.x + (max.x - min.x) * f, vertical ? min.y + (max.y - min.y) * f : max.y};
      Rect(mesh, min, end, w, w, col);
      return;
    }
  }
  // The texture is cut together with the rectangle, u running only to f, so the sprite is
  // uncovered and not squeezed.
  if (f >= 1 || image.fillMethod() == Image::FillMethod::Horizontal) {
    Rect(mesh, min, {min.x + (max.x - min.x) * f, max.y}, Uv(t, 0, 0), Uv(t, f, 1), col);
  } else if (image.fillMethod() == Image::FillMethod::Vertical) {
    Rect(mesh, min, {max.x, min.y + (max.y - min.y) * f}, Uv(t, 0, 0), Uv(t, 1, f), col);
  } else {
    // A clockwise sweep from the top, as a fan of thin triangles from the centre.
    const Vector2 c0{(min.x + max.x) / 2, (min.y + max.y) / 2};
    const Vector2 half{(max.x - min.x) / 2, (max.y - min.y) / 2};
    // 64 steps would make a full turn; a quarter fill takes 16.
    const int steps = std::max(1, static_cast<int>(std::ceil(f * 64)));
    auto point = [&](float a, Vector2& uv) {
      // On the rectangle's edge in the direction of angle a (0 = up, clockwise).
      const float dx = std::sin(a), dy = std::cos(a);
      // Stretches the direction until its longer component is 1, which puts it on the edge of a
      // square. At 45 degrees both are 0.707, k is 1.414 and the point is the top right corner;
      // `half` then fits it to the rectangle.
      const float k = 1 / std::max(std::abs(dx), std::abs(dy));
      uv = Uv(t, 0.5f + dx * k / 2, 0.5f + dy * k / 2);
      return Vector2{c0.x + dx * k * half.x, c0.y + dy * k * half.y};
    };
    for (int i = 0; i < steps; ++i) {
      const float a0 = 6.2831853f * f * static_cast<float>(i) / static_cast<float>(steps);
      const float a1 = 6.2831853f * f * static_cast<float>(i + 1) / static_cast<float>(steps);
      Vector2 uv[3];
      uv[0] = Uv(t, 0.5f, 0.5f);
      // a1 comes before a0, so the clockwise sweep still gives counter-clockwise triangles.
      const Vector2 p[3] = {c0, point(a1, uv[1]), point(a0, uv[2])};
      // All three corners read the atlas's white texel, as this mesh part uses the atlas texture
      // and not the sprite's coordinates.
      if (plain) uv[0] = uv[1] = uv[2] = {atlas_.whiteU(), atlas_.whiteV()};
      mesh.Triangle(p, uv, col);
    }
  }
}

// Lays the text out in layout units and places it line by line from the top. Glyphs come from the
// atlas and are rastered at their final pixel size.
void UiRenderPass::DrawLabel(const Label& label, const UiPlacement& at, float alpha) {
  if (label.text().empty() || !TextShaper::HasFonts()) return;
  const FontSet& fonts = FontSet::Instance();
  const Vector2 size = at.layoutSize;
  // The height limits the layout only when best fit is on; otherwise 0 is passed, as it is for the
  // width without word wrap.
  const float boxHeight = label.bestFitMinSize > 0 ? size.y : 0;
  Color base = label.color();
  base.a = alpha;  // the graphic's effective alpha: its own and its groups'
  const ArrangedText& text = label.Arranged(Tint(base, 1), label.wordWrap ? size.x : 0, boxHeight);
  UiMesh& mesh = recording_->drawing.mesh;
  mesh.SetTexture(atlas_.texture(), true);
  // Layout units to pixels: the node's scale, then the canvas's.
  const float kx = at.scale.x * sx_, ky = at.scale.y * sy_;
  // Taken from the primary font for all lines, so a glyph from another face does not move the
  // baseline.
  const float ascender = fonts.face(fonts.Primary(false)).ascender;
  const float descender = fonts.face(fonts.Primary(false)).descender;
  float top = at.rect.max.y * sy_;
  const float boxH = (at.rect.max.y - at.rect.min.y) * sy_;
  const float textH = text.height * ky;
  // A box of 100 with 40 of text moves the start down by 30, or by 60 for Bottom. Text taller than
  // the box gives a negative shift and sticks out above.
  if (label.verticalAlignment == Label::VerticalAlignment::Middle) top -= (boxH - textH) / 2;
  if (label.verticalAlignment == Label::VerticalAlignment::Bottom) top -= boxH - textH;
  for (const ArrangedLine& line : text.lines) {
    // The metrics are fractions of the font size, the descender counted as positive. With 0.8 and
    // 0.2, size 20, ky 1 and a line height of 24, the spare 4 is split and the baseline lies 2 +
    // 16 = 18 below `top`.
    const float lineH = line.size * TextLayout::kLineSpacing * ky;
    // The glyphs' ascent and descent centred in the line's height.
    const float baseline = top - (lineH - (ascender + descender) * line.size * ky) / 2 - ascender * line.size * ky;
    top -= lineH;
    const float w = line.shaped.width * kx;
    float x0 = at.rect.min.x * sx_;
    const float boxW = (at.rect.max.x - at.rect.min.x) * sx_;
    if (label.horizontalAlignment == Label::HorizontalAlignment::Center) x0 += (boxW - w) / 2;
    if (label.horizontalAlignment == Label::HorizontalAlignment::Right) x0 += boxW - w;
    for (const ShapedGlyph& g : line.shaped.glyphs) {
      // Whole pixel sizes let glyphs share rasters: size 14 at ky 1.5 is rastered at 21. At least
      // 1, so tiny text still asks for a valid size.
      const int px = std::max(1, static_cast<int>(std::lround(g.size * ky)));
      const GlyphAtlas::Entry& e = atlas_.Get(g.face, g.glyph, px);
      // A glyph without a raster leaves its gap; the others keep their place, as g.x counts from
      // the start of the line.
      if (!e.valid) continue;
      // Glyph rasters are at `px`; the pen position is exact, the raster snapped to pixels.
      const float gx = std::round(x0 + g.x * kx) + static_cast<float>(e.left);
      // The top edge of the quad, which reaches down by the raster's height: baseline 100, top 12
      // and height 15 cover 97 to 112.
      const float gy = std::round(baseline + g.y * ky) + static_cast<float>(e.top);
      // A colour of its own when the glyph's cluster has an entry in the line's list, else the
      // label's colour with the combined alpha.
      const Color32 c = g.cluster >= 0 && static_cast<std::size_t>(g.cluster) < line.colors.size()
                            ? line.colors[static_cast<std::size_t>(g.cluster)]
                            : Tint(base, 1);
      Rect(mesh, {gx, gy - static_cast<float>(e.height)}, {gx + static_cast<float>(e.width), gy}, {e.u0, e.v1},
           {e.u1, e.v0}, c);
    }
  }
}

}  // namespace engine
