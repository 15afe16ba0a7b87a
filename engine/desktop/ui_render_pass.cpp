#include "engine/desktop/ui_render_pass.h"

#include <algorithm>
#include <cmath>

#include "engine/core/node.h"
#include "engine/desktop/gl_renderer.h"
#include "engine/desktop/texture_registry.h"
#include "engine/text/font_set.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/scroll_rect.h"

namespace engine {

struct UiRenderPass::Clip {
  bool on = false;
  PixelRect rect;
};

namespace {

Color32 Tint(Color c, float alpha) {
  auto b = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a * alpha)};
}

void Rect(UiBatch& batch, Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, Color32 c) {
  const Vector2 p[4] = {{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}};
  const Vector2 uv[4] = {{uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}, {uvMin.x, uvMax.y}};
  batch.Quad(p, uv, c);
}

// Texture coordinates of the point (fx, fy) of a texture, 0..1 from the bottom left.
Vector2 Uv(const GlTexture& t, float fx, float fy) { return {fx, t.topFirst ? 1 - fy : fy}; }

bool ClipsChildren(const Node& node) {
  for (ScrollRect* s : node.GetComponents<ScrollRect>()) {
    if (!s->isActiveAndEnabled()) continue;
    Node* vp = s->viewport.Get();
    if (!vp || vp == &node) return true;
  }
  // A scroll view's separate viewport node.
  if (Node* p = node.parent())
    for (ScrollRect* s : p->GetComponents<ScrollRect>())
      if (s->isActiveAndEnabled() && s->viewport.Get() == &node) return true;
  return false;
}

}  // namespace

UiRenderPass::UiRenderPass() = default;

void UiRenderPass::Render(const RenderFrame& frame, GlRenderer& renderer) {
  Build(frame, renderer.textures());
  Submit();
}

void UiRenderPass::Build(const RenderFrame& frame, TextureRegistry& textures) {
  textures_ = &textures;
  atlas_.BeginFrame();
  batch_.Begin(frame.width, frame.height);
  std::vector<Canvas*> canvases = PointerRouter::CanvasesTopFirst();
  std::reverse(canvases.begin(), canvases.end());
  for (Canvas* c : canvases) DrawCanvas(*c, frame);
}

void UiRenderPass::DrawCanvas(Canvas& canvas, const RenderFrame& frame) {
  if (canvas.size.x <= 0 || canvas.size.y <= 0) return;
  sx_ = static_cast<float>(frame.width) / canvas.size.x;
  sy_ = static_cast<float>(frame.height) / canvas.size.y;
  DrawNode(*canvas.node(), Clip{}, true);
}

void UiRenderPass::DrawNode(Node& node, const Clip& clip, bool isRoot) {
  if (!node.activeInHierarchy()) return;
  if (!isRoot && node.GetComponent<Canvas>()) return;  // nested canvases draw on their own
  const float groupAlpha = CanvasGroup::EffectiveAlpha(node);
  if (groupAlpha <= 0) return;  // nothing below shows either
  const UiPlacement at = PointerRouter::Place(node);
  batch_.SetClip(clip.on ? &clip.rect : nullptr);
  for (int i = 0; i < node.componentCount(); ++i) {
    auto* g = dynamic_cast<Graphic*>(node.GetComponentAt(i));
    if (!g || !g->isActiveAndEnabled()) continue;
    const float alpha = g->EffectiveAlpha();
    if (alpha <= 0) continue;
    if (auto* img = dynamic_cast<Image*>(g)) {
      DrawImage(*img, at, alpha);
    } else if (auto* raw = dynamic_cast<RawImage*>(g)) {
      const GlTexture& t = textures_->Texture(raw->texture());
      batch_.SetTexture(t.id, false);
      Color c = raw->color();
      c.a = 1;  // EffectiveAlpha holds the colour's alpha
      const RawImage::UvRect& uv = raw->uvRect();
      Rect(batch_, {at.rect.min.x * sx_, at.rect.min.y * sy_}, {at.rect.max.x * sx_, at.rect.max.y * sy_},
           Uv(t, uv.x, uv.y), Uv(t, uv.x + uv.width, uv.y + uv.height), Tint(c, alpha));
    } else if (auto* label = dynamic_cast<Label*>(g)) {
      DrawLabel(node, *label, at, alpha);
    }
  }
  Clip inner = clip;
  if (ClipsChildren(node)) {
    PixelRect r{static_cast<int>(std::floor(at.rect.min.x * sx_)), static_cast<int>(std::floor(at.rect.min.y * sy_)), 0,
                0};
    int x1 = static_cast<int>(std::ceil(at.rect.max.x * sx_)), y1 = static_cast<int>(std::ceil(at.rect.max.y * sy_));
    if (clip.on) {
      r.x = std::max(r.x, clip.rect.x);
      r.y = std::max(r.y, clip.rect.y);
      x1 = std::min(x1, clip.rect.x + clip.rect.width);
      y1 = std::min(y1, clip.rect.y + clip.rect.height);
    }
    r.width = std::max(0, x1 - r.x);
    r.height = std::max(0, y1 - r.y);
    inner = {true, r};
  }
  for (int i = 0; i < node.childCount(); ++i) DrawNode(*node.GetChild(i), inner, false);
}

void UiRenderPass::DrawImage(const Image& image, const UiPlacement& at, float alpha) {
  const bool plain = image.sprite().empty();
  const GlTexture& t = plain ? textures_->White() : textures_->Sprite(image.sprite());
  if (plain)
    batch_.SetTexture(atlas_.texture(), true);  // the atlas's white texel: batches with text
  else
    batch_.SetTexture(t.id, false);
  // EffectiveAlpha already holds the colour's alpha.
  Color c = image.color();
  c.a = 1;
  const Color32 col = Tint(c, alpha);
  const Vector2 min{at.rect.min.x * sx_, at.rect.min.y * sy_}, max{at.rect.max.x * sx_, at.rect.max.y * sy_};
  const bool sliced = image.type() == Image::Type::Sliced &&
                      (t.border[0] > 0 || t.border[1] > 0 || t.border[2] > 0 || t.border[3] > 0) && t.width > 0;
  if (sliced) {
    // Borders keep their size (one sprite pixel per canvas unit, as placed), the middle stretches.
    const float w = max.x - min.x, h = max.y - min.y;
    float l = t.border[0] * sx_ * at.scale.x, b = t.border[1] * sy_ * at.scale.y;
    float r = t.border[2] * sx_ * at.scale.x, tp = t.border[3] * sy_ * at.scale.y;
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
    const float us[4] = {0, t.border[0] / static_cast<float>(t.width), 1 - t.border[2] / static_cast<float>(t.width),
                         1};
    const float vs[4] = {0, t.border[1] / static_cast<float>(t.height), 1 - t.border[3] / static_cast<float>(t.height),
                         1};
    for (int yi = 0; yi < 3; ++yi)
      for (int xi = 0; xi < 3; ++xi)
        if (xs[xi + 1] > xs[xi] && ys[yi + 1] > ys[yi])
          Rect(batch_, {xs[xi], ys[yi]}, {xs[xi + 1], ys[yi + 1]}, Uv(t, us[xi], vs[yi]), Uv(t, us[xi + 1], vs[yi + 1]),
               col);
    return;
  }
  const float f = image.type() == Image::Type::Filled ? image.fillAmount() : 1.0f;
  if (f <= 0) return;
  if (plain) {
    const Vector2 w{atlas_.whiteU(), atlas_.whiteV()};
    if (image.type() != Image::Type::Filled || image.fillMethod() != Image::FillMethod::Radial360 || f >= 1) {
      const bool vertical = image.fillMethod() == Image::FillMethod::Vertical;
      const Vector2 end{vertical ? max.x : min.x + (max.x - min.x) * f, vertical ? min.y + (max.y - min.y) * f : max.y};
      Rect(batch_, min, end, w, w, col);
      return;
    }
  }
  if (f >= 1 || image.fillMethod() == Image::FillMethod::Horizontal) {
    Rect(batch_, min, {min.x + (max.x - min.x) * f, max.y}, Uv(t, 0, 0), Uv(t, f, 1), col);
  } else if (image.fillMethod() == Image::FillMethod::Vertical) {
    Rect(batch_, min, {max.x, min.y + (max.y - min.y) * f}, Uv(t, 0, 0), Uv(t, 1, f), col);
  } else {
    // A clockwise sweep from the top, as a fan of thin triangles from the centre.
    const Vector2 c0{(min.x + max.x) / 2, (min.y + max.y) / 2};
    const Vector2 half{(max.x - min.x) / 2, (max.y - min.y) / 2};
    const int steps = std::max(1, static_cast<int>(std::ceil(f * 64)));
    auto point = [&](float a, Vector2& uv) {
      // On the rectangle's edge in the direction of angle a (0 = up, clockwise).
      const float dx = std::sin(a), dy = std::cos(a);
      const float k = 1 / std::max(std::abs(dx), std::abs(dy));
      uv = Uv(t, 0.5f + dx * k / 2, 0.5f + dy * k / 2);
      return Vector2{c0.x + dx * k * half.x, c0.y + dy * k * half.y};
    };
    for (int i = 0; i < steps; ++i) {
      const float a0 = 6.2831853f * f * static_cast<float>(i) / static_cast<float>(steps);
      const float a1 = 6.2831853f * f * static_cast<float>(i + 1) / static_cast<float>(steps);
      Vector2 uv[3];
      uv[0] = Uv(t, 0.5f, 0.5f);
      const Vector2 p[3] = {c0, point(a1, uv[1]), point(a0, uv[2])};
      if (plain) uv[0] = uv[1] = uv[2] = {atlas_.whiteU(), atlas_.whiteV()};
      batch_.Triangle(p, uv, col);
    }
  }
}

void UiRenderPass::DrawLabel(Node&, const Label& label, const UiPlacement& at, float alpha) {
  if (label.text().empty() || !TextShaper::HasFonts()) return;
  const FontSet& fonts = FontSet::Instance();
  const Vector2 size = at.layoutSize;
  const float boxHeight = label.bestFitMinSize > 0 ? size.y : 0;
  Color base = label.color();
  base.a = alpha;  // the graphic's effective alpha: its own and its groups'
  const ArrangedText text = TextLayout::Arrange(label.text(), Tint(base, 1), label.fontSize(),
                                                label.wordWrap ? size.x : 0, boxHeight, label.bestFitMinSize);
  batch_.SetTexture(atlas_.texture(), true);
  // Layout units to pixels: the node's scale, then the canvas's.
  const float kx = at.scale.x * sx_, ky = at.scale.y * sy_;
  const float ascender = fonts.face(fonts.Primary(false)).ascender;
  const float descender = fonts.face(fonts.Primary(false)).descender;
  float top = at.rect.max.y * sy_;
  const float boxH = (at.rect.max.y - at.rect.min.y) * sy_;
  const float textH = text.height * ky;
  if (label.verticalAlignment == Label::VerticalAlignment::Middle) top -= (boxH - textH) / 2;
  if (label.verticalAlignment == Label::VerticalAlignment::Bottom) top -= boxH - textH;
  for (const ArrangedLine& line : text.lines) {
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
      const int px = std::max(1, static_cast<int>(std::lround(g.size * ky)));
      const GlyphAtlas::Entry& e = atlas_.Get(g.face, g.glyph, px);
      if (!e.valid) continue;
      // Glyph rasters are at `px`; the pen position is exact, the raster snapped to pixels.
      const float gx = std::round(x0 + g.x * kx) + static_cast<float>(e.left);
      const float gy = std::round(baseline + g.y * ky) + static_cast<float>(e.top);
      const Color32 c = g.cluster >= 0 && static_cast<std::size_t>(g.cluster) < line.colors.size()
                            ? line.colors[static_cast<std::size_t>(g.cluster)]
                            : Tint(base, 1);
      Rect(batch_, {gx, gy - static_cast<float>(e.height)}, {gx + static_cast<float>(e.width), gy}, {e.u0, e.v1},
           {e.u1, e.v0}, c);
    }
  }
}

}  // namespace engine
