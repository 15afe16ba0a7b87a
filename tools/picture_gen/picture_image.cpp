/*
 * Turns 8-bit frames into float RGBA images, then trims, scales, tints, masks and stacks them, and
 * turns them back into bytes. Colours stay straight between steps, so Resample and Over weight
 * each colour by its alpha while summing and divide the total alpha out again. Shapes are measured
 * from pixel centres (x + 0.5), with edges fading over one pixel. CutOut, Resample and
 * VerticalGradient return new images, while Over, the masks and Glow change the image they are
 * given.
 */
#include "tools/picture_gen/picture_image.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Skarnvald::pictures {

namespace {
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Clamping comes first because an out-of-range value would wrap in the 8-bit cast; 0.5 gives
// 127.5, which rounds to 128.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f)); }
}  // namespace

std::vector<std::uint8_t> Image::Bytes() const {
  std::vector<std::uint8_t> out;
  out.reserve(px.size() * 4);
  for (const Rgba& p : px) {
    out.push_back(Byte(p.r));
    out.push_back(Byte(p.g));
    out.push_back(Byte(p.b));
    out.push_back(Byte(p.a));
  }
  return out;
}

Image CutOut(const std::vector<std::uint8_t>& bytes, int width, int height, Rgba key, int tolerance) {
  Image out(width, height);
  // A buffer that is too short gives a fully transparent image of the requested size instead of a
  // read past its end. The cast comes first so the product is worked out in size_t, not int.
  if (bytes.size() < static_cast<std::size_t>(width) * height * 4) return out;
  const int kr = Byte(key.r), kg = Byte(key.g), kb = Byte(key.b);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = &bytes[static_cast<std::size_t>(y) * width * 4];
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* p = row + x * 4;
      // For the key 255,0,255 the pixel 250,10,250 scores 5 + 10 + 5 = 20 and goes at tolerance
      // 60, while 216,64,153 scores 39 + 64 + 102 = 205 and stays.
      const int distance = std::abs(p[0] - kr) + std::abs(p[1] - kg) + std::abs(p[2] - kb);
      if (distance <= tolerance) continue;
      out.at(x, y) = {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
    }
  }
  return out;
}

std::optional<Box> Covered(const Image& image) {
  // Starts inside out so the first covered pixel sets all four sides; if none is found, x1 stays 0
  // and the test below returns no box.
  Box b{image.width, image.height, 0, 0};
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (image.at(x, y).a > 0.5f) {
        b.x0 = std::min(b.x0, x);
        b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x + 1);
        b.y1 = std::max(b.y1, y + 1);
      }
  if (b.x1 <= b.x0 || b.y1 <= b.y0) return std::nullopt;
  return b;
}

Image Resample(const Image& source, Box from, int w, int h) {
  Image out(w, h);
  if (from.width() <= 0 || from.height() <= 0) return out;
  const float sx = float(from.width()) / w, sy = float(from.height()) / h;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Average the source pixels under this one (premultiplied, so edges do not darken).
      const float fx0 = from.x0 + x * sx, fy0 = from.y0 + y * sy;
      const int ix0 = int(std::floor(fx0)), iy0 = int(std::floor(fy0));
      // Takes at least one source pixel per axis, so enlarging works too: 2 pixels scaled to 4
      // give sx = 0.5, and x = 1 reads the range 0 to 1. A partly touched source pixel counts in
      // full.
      const int ix1 = std::max(ix0 + 1, int(std::ceil(fx0 + sx))), iy1 = std::max(iy0 + 1, int(std::ceil(fy0 + sy)));
      float r = 0, g = 0, b = 0, a = 0;
      int n = 0;
      for (int yy = iy0; yy < iy1; ++yy)
        for (int xx = ix0; xx < ix1; ++xx, ++n) {
          // The loop header still counts a skipped pixel in n, which is how the area outside the
          // source lowers the alpha.
          if (xx < 0 || yy < 0 || xx >= source.width || yy >= source.height) continue;
          const Rgba& p = source.at(xx, yy);
          r += p.r * p.a;
          g += p.g * p.a;
          b += p.b * p.a;
          a += p.a;
        }
      if (n == 0 || a <= 0) continue;
      // Colour is divided by alpha and alpha by the pixel count. With 8 opaque red pixels out of
      // 16, red is 8 / 8 = 1 and alpha 8 / 16 = 0.5.
      out.at(x, y) = {r / a, g / a, b / a, a / n};
    }
  }
  return out;
}

void Over(Image& bottom, const Image& top, int x, int y) {
  for (int ty = 0; ty < top.height; ++ty)
    for (int tx = 0; tx < top.width; ++tx) {
      const int bx = x + tx, by = y + ty;
      if (bx < 0 || by < 0 || bx >= bottom.width || by >= bottom.height) continue;
      const Rgba& s = top.at(tx, ty);
      if (s.a <= 0) continue;
      Rgba& d = bottom.at(bx, by);
      const float a = s.a + d.a * (1 - s.a);
      if (a <= 0) continue;
      // Half-transparent red over opaque blue gives a = 0.5 + 1 * 0.5 = 1, with red and blue at
      // 0.5 each.
      d = {(s.r * s.a + d.r * d.a * (1 - s.a)) / a, (s.g * s.a + d.g * d.a * (1 - s.a)) / a,
           (s.b * s.a + d.b * d.a * (1 - s.a)) / a, a};
    }
}

Image VerticalGradient(int w, int h, Rgba top, Rgba bottom) {
  Image out(w, h);
  for (int y = 0; y < h; ++y) {
    // Dividing by h - 1 lets the last row reach the bottom colour; a single row takes the top
    // colour and avoids dividing by zero.
    const Rgba c = Mix(top, bottom, h > 1 ? float(y) / (h - 1) : 0);
    for (int x = 0; x < w; ++x) out.at(x, y) = c;
  }
  return out;
}

void CircleMask(Image& image, float inset, float ring, Rgba ringColor) {
  const float cx = image.width * 0.5f, cy = image.height * 0.5f;
  const float radius = std::min(cx, cy) - inset;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      Rgba& p = image.at(x, y);
      if (ring > 0) {
        // In a 64 pixel image with inset 1 and ring 4 the radius is 31, so the ring fades in
        // between distances 26.5 and 27.5.
        const float inRing = Clamp01(d - (radius - ring) + 0.5f);
        // Raising alpha makes the ring show over transparent pixels as well, so the outer cut has
        // to follow it.
        if (inRing > 0) p = Mix(p, ringColor, inRing), p.a = std::max(p.a, inRing);
      }
      p.a *= Clamp01(radius - d + 0.5f);
    }
}

void RoundedMask(Image& image, float radius, float border, Rgba borderColor) {
  const float w = float(image.width), h = float(image.height);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      // Distance inside the rounded square (negative outside).
      const float qx = std::max(radius - px, px - (w - radius)), qy = std::max(radius - py, py - (h - radius));
      float inside;
      if (qx > 0 && qy > 0)
        inside = radius - std::hypot(qx, qy);
      else
        inside = std::min({px, py, w - px, h - py});
      Rgba& p = image.at(x, y);
      if (border > 0) {
        const float inBorder = Clamp01(border - inside + 0.5f);
        if (inBorder > 0) p = Mix(p, borderColor, inBorder), p.a = std::max(p.a, inBorder);
      }
      p.a *= Clamp01(inside + 0.5f);
    }
}

void Glow(Image& image, Rgba color, float radius) {
  const float cx = image.width * 0.5f, cy = image.height * 0.5f;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / radius;
      const float t = Clamp01(1 - d);
      Rgba& p = image.at(x, y);
      // Squaring t softens the falloff: halfway to the radius the weight is a quarter of the
      // colour's alpha. The mix moves the pixel's alpha too.
      p = Mix(p, color, t * t * color.a);
    }
}

Rgba Scaled(Rgba c, float f) { return {Clamp01(c.r * f), Clamp01(c.g * f), Clamp01(c.b * f), c.a}; }

Rgba Mix(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace Skarnvald::pictures
