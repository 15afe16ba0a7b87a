#pragma once
// One R8 GL texture holding rasterised glyphs (face, glyph, pixel size), packed in
// shelves. When it is full it starts over at the next frame's BeginFrame (glyphs of that
// frame that did not fit are skipped, and drawn from the next frame on). Needs the GL
// context current; main loop only.
#include <cstdint>
#include <unordered_map>

namespace engine {

class GlyphAtlas {
 public:
  struct Entry {
    bool valid = false;
    int width = 0, height = 0, left = 0, top = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  };

  explicit GlyphAtlas(int size = 1024);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  void BeginFrame();
  // The glyph's place, rasterised on first use; invalid for blank glyphs or a full atlas.
  const Entry& Get(int face, std::uint32_t glyph, int pixelSize);
  unsigned texture() const { return texture_; }
  // A fully covered texel: plain-coloured quads sample it, so they batch with text.
  float whiteU() const { return 1.5f / static_cast<float>(size_); }
  float whiteV() const { return 1.5f / static_cast<float>(size_); }
  std::size_t glyphCount() const { return entries_.size(); }
  // Moves on whenever the atlas starts over: places handed out before are gone.
  std::uint64_t generation() const { return generation_; }

 private:
  void Clear();

  int size_;
  unsigned texture_ = 0;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  bool full_ = false;
  std::uint64_t generation_ = 0;
  std::unordered_map<std::uint64_t, Entry> entries_;
};

}  // namespace engine
