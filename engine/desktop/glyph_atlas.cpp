/*
 * Rasterises glyphs on first use and packs them left to right on shelves in one single-channel
 * texture, remembering where each one went. A glyph that finds no room marks the atlas full, and
 * from then on only glyphs already stored are served. BeginFrame then empties it, so it must run
 * before the frame's first Get, and places kept from before are void once the generation has
 * moved.
 */
#include "engine/desktop/glyph_atlas.h"

#include <algorithm>
#include <vector>

#include <epoxy/gl.h>

#include "engine/text/text_shaper.h"

namespace engine {

namespace {
constexpr int kPadding = 1;
std::uint64_t Key(int face, std::uint32_t glyph, int px) {
  // Glyph in the low 32 bits, pixel size from bit 32, face from bit 56: face 1, size 32, glyph 65
  // gives 0x0100002000000041.
  return (static_cast<std::uint64_t>(face & 0xFF) << 56) | (static_cast<std::uint64_t>(px & 0xFFFF) << 32) | glyph;
}
}  // namespace

GlyphAtlas::GlyphAtlas(int size) : size_(size) {
  glGenTextures(1, &texture_);
  Clear();
}

GlyphAtlas::~GlyphAtlas() {
  if (texture_) glDeleteTextures(1, &texture_);
}

void GlyphAtlas::Clear() {
  std::vector<std::uint8_t> zero(static_cast<std::size_t>(size_) * static_cast<std::size_t>(size_), 0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size_, size_, 0, GL_RED, GL_UNSIGNED_BYTE, zero.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  const std::uint8_t white[9] = {255, 255, 255, 255, 255, 255, 255, 255, 255};
  // The block is 3x3 although one texel is sampled: whiteU and whiteV point at the centre of the
  // middle one, so linear filtering cannot blend in a neighbour.
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 3, 3, GL_RED, GL_UNSIGNED_BYTE, white);
  entries_.clear();
  shelfX_ = 3 + kPadding;
  shelfY_ = 0;
  shelfHeight_ = 3;
  full_ = false;
  ++generation_;
}

void GlyphAtlas::BeginFrame() {
  // Clearing waits for a new frame because quads already built in the current one still point at
  // the old places.
  if (full_) Clear();
}

const GlyphAtlas::Entry& GlyphAtlas::Get(int face, std::uint32_t glyph, int pixelSize) {
  static const Entry kNone;
  const std::uint64_t key = Key(face, glyph, pixelSize);
  if (auto it = entries_.find(key); it != entries_.end()) return it->second;
  if (full_) return kNone;
  GlyphBitmap bm;
  Entry e;
  if (!GlyphRasterizer::Rasterize(face, glyph, pixelSize, bm) || bm.width == 0 || bm.height == 0)
    return entries_[key] = e;  // blank: remembered as nothing to draw
  // Starts a new shelf below the tallest glyph of this one. In a 1024 atlas at x 1000, a 30 wide
  // glyph needs 1031, so it moves down; after a shelf 20 high at y 0 the next begins at y 21.
  if (shelfX_ + bm.width + kPadding > size_) {
    shelfY_ += shelfHeight_ + kPadding;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + bm.height + kPadding > size_ || bm.width + kPadding > size_) {
    full_ = true;
    // Not stored in entries_, so the glyph is tried again after the atlas has been cleared.
    return kNone;
  }
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, shelfX_, shelfY_, bm.width, bm.height, GL_RED, GL_UNSIGNED_BYTE,
                  bm.coverage.data());
  e.valid = true;
  e.width = bm.width;
  e.height = bm.height;
  e.left = bm.left;
  e.top = bm.top;
  const float s = static_cast<float>(size_);
  // Rows were uploaded top first: v0 is the glyph's top.
  e.u0 = static_cast<float>(shelfX_) / s;
  e.v0 = static_cast<float>(shelfY_) / s;
  e.u1 = static_cast<float>(shelfX_ + bm.width) / s;
  e.v1 = static_cast<float>(shelfY_ + bm.height) / s;
  shelfX_ += bm.width + kPadding;
  shelfHeight_ = std::max(shelfHeight_, bm.height);
  return entries_[key] = e;
}

}  // namespace engine
