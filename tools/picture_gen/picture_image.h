#pragma once
// The picture work of the content generator that films the placeholder models: a frame
// filmed over a key colour becomes a cut-out (the key turns transparent), is trimmed to
// what the model covers and is laid onto a card, a badge or a tile. Plain pixels, no GL.
#include <cstdint>
#include <optional>
#include <vector>

namespace Skarnvald::pictures {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};

// Straight (not premultiplied) RGBA, rows top first.
struct Image {
  int width = 0, height = 0;
  std::vector<Rgba> px;

  Image() = default;
  Image(int w, int h, Rgba fill = {}) : width(w), height(h), px(static_cast<std::size_t>(w) * h, fill) {}
  Rgba& at(int x, int y) { return px[static_cast<std::size_t>(y) * width + x]; }
  const Rgba& at(int x, int y) const { return px[static_cast<std::size_t>(y) * width + x]; }
  // 8-bit RGBA rows, for the PNG writer.
  std::vector<std::uint8_t> Bytes() const;
};

struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 exclusive
  int width() const { return x1 - x0; }
  int height() const { return y1 - y0; }
};

// `bytes`: 8-bit RGBA rows, top first, as the renderer reads them back. Pixels within `tolerance`
// (0-255 per channel, summed) of `key` become transparent.
Image CutOut(const std::vector<std::uint8_t>& bytes, int width, int height, Rgba key, int tolerance);

// The smallest box holding every pixel with alpha above a half; none for an empty image.
std::optional<Box> Covered(const Image& image);

// The region `from` of `source` (it may reach outside: transparent there) scaled to
// w x h with an area filter.
Image Resample(const Image& source, Box from, int w, int h);

// `top` drawn over `bottom` at (x, y) (source-over).
void Over(Image& bottom, const Image& top, int x, int y);

// Backgrounds.
Image VerticalGradient(int w, int h, Rgba top, Rgba bottom);
// Keeps what lies inside the circle through the image's middle (radius: half the smaller
// side, minus `inset`), with an antialiased edge; a ring of `ring` pixels in `ringColor`.
void CircleMask(Image& image, float inset, float ring, Rgba ringColor);
// Keeps what lies inside a square with rounded corners, with a border.
void RoundedMask(Image& image, float radius, float border, Rgba borderColor);
// A soft light spot behind the middle.
void Glow(Image& image, Rgba color, float radius);

// Picture colours from the faction colour of a model.
Rgba Scaled(Rgba c, float f);
Rgba Mix(Rgba a, Rgba b, float t);

}  // namespace Skarnvald::pictures
