#include "tools/picture_gen/picture_image.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

namespace Skarnvald::pictures {
namespace {

// A w x h frame as the renderer reads it back (top row first), all key colour but the
// listed pixels in `colour`.
std::vector<std::uint8_t> Frame(int w, int h, std::vector<std::pair<int, int>> marked, std::array<int, 3> colour) {
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < w * h; ++i) bytes.insert(bytes.end(), {255, 0, 255, 255});
  for (auto [x, y] : marked) {
    std::uint8_t* p = &bytes[(static_cast<std::size_t>(y) * w + x) * 4];
    p[0] = std::uint8_t(colour[0]), p[1] = std::uint8_t(colour[1]), p[2] = std::uint8_t(colour[2]);
  }
  return bytes;
}

TEST(PictureImage, TheKeyColourTurnsTransparent) {
  struct Case {
    std::array<int, 3> colour;
    bool kept;
  };
  // Near the key (shading noise) goes; a pink unit colour far enough from it stays.
  for (const Case& c : {Case{{250, 10, 250}, false}, Case{{216, 64, 153}, true}, Case{{20, 200, 40}, true}}) {
    SCOPED_TRACE(testing::Message() << c.colour[0] << "," << c.colour[1] << "," << c.colour[2]);
    const Image img = CutOut(Frame(4, 3, {{1, 0}}, c.colour), 4, 3, {1, 0, 1, 1}, 60);
    EXPECT_EQ(img.at(1, 0).a, c.kept ? 1.0f : 0.0f) << "the marked top-row pixel";
    EXPECT_EQ(img.at(1, 2).a, 0.0f) << "the bottom row is key";
    if (c.kept) {
      EXPECT_NEAR(img.at(1, 0).g, c.colour[1] / 255.0f, 1e-3);
    }
  }
}

TEST(PictureImage, CoveredIsTheSmallestBoxAroundTheModel) {
  const Image img = CutOut(Frame(10, 8, {{2, 1}, {6, 5}, {4, 3}}, {0, 0, 0}), 10, 8, {1, 0, 1, 1}, 60);
  const auto box = Covered(img);
  ASSERT_TRUE(box);
  EXPECT_EQ(box->x0, 2);
  EXPECT_EQ(box->y0, 1);
  EXPECT_EQ(box->x1, 7);
  EXPECT_EQ(box->y1, 6);
  EXPECT_FALSE(Covered(Image(5, 5))) << "nothing filmed: no box";
}

TEST(PictureImage, ResamplingKeepsColourAtTheEdgesAndCoverage) {
  // A 4x4 source, left half opaque red, right half transparent: halving it keeps pure red
  // where it was (no dark fringe from the transparent pixels) at the right coverage.
  Image src(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 2; ++x) src.at(x, y) = {1, 0, 0, 1};
  const Image half = Resample(src, {0, 0, 4, 4}, 2, 2);
  EXPECT_FLOAT_EQ(half.at(0, 0).a, 1);
  EXPECT_FLOAT_EQ(half.at(1, 1).a, 0);
  const Image squeezed = Resample(src, {0, 0, 4, 4}, 1, 1);
  EXPECT_FLOAT_EQ(squeezed.at(0, 0).a, 0.5f);
  EXPECT_FLOAT_EQ(squeezed.at(0, 0).r, 1) << "colour is not darkened by transparent neighbours";
  // A region reaching outside the source is transparent there.
  const Image outside = Resample(src, {-4, 0, 0, 4}, 2, 2);
  EXPECT_FLOAT_EQ(outside.at(0, 0).a, 0);
}

TEST(PictureImage, MasksCutTheCornersAndDrawTheirRim) {
  Image badge(64, 64, {0.2f, 0.2f, 0.2f, 1});
  CircleMask(badge, 1, 4, {1, 1, 0, 1});
  EXPECT_FLOAT_EQ(badge.at(0, 0).a, 0) << "corner outside the circle";
  EXPECT_FLOAT_EQ(badge.at(32, 32).a, 1);
  EXPECT_NEAR(badge.at(32, 32).r, 0.2f, 1e-4) << "the middle keeps its picture";
  EXPECT_NEAR(badge.at(32, 3).g, 1, 0.05f) << "the rim is drawn just inside the edge";

  Image tile(64, 64, {0.2f, 0.2f, 0.2f, 1});
  RoundedMask(tile, 12, 3, {0, 0, 1, 1});
  EXPECT_FLOAT_EQ(tile.at(0, 0).a, 0);
  EXPECT_FLOAT_EQ(tile.at(32, 0).a, 1) << "the straight edge stays";
  EXPECT_NEAR(tile.at(32, 1).b, 1, 0.05f) << "with its border";
}

TEST(PictureImage, OverBlendsSourceOverDestination) {
  Image bottom(1, 1, {0, 0, 1, 1});
  Image top(1, 1, {1, 0, 0, 0.5f});
  Over(bottom, top, 0, 0);
  EXPECT_NEAR(bottom.at(0, 0).r, 0.5f, 1e-5);
  EXPECT_NEAR(bottom.at(0, 0).b, 0.5f, 1e-5);
  EXPECT_FLOAT_EQ(bottom.at(0, 0).a, 1);
  Over(bottom, top, 5, 5);  // off the image: nothing happens, nothing breaks
  EXPECT_NEAR(bottom.at(0, 0).r, 0.5f, 1e-5);
}

}  // namespace
}  // namespace Skarnvald::pictures
