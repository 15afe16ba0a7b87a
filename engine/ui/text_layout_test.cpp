/*
 * Checks tag parsing, per-character records, measured widths, shaping and wrapping, mostly by
 * calling the static functions of TextLayout directly. Expected widths come from other
 * measurements, not fixed numbers, so they do not depend on one font's metrics. One test drives a
 * Label under the headless harness to see when its character records are rebuilt. Another requires
 * installed fonts, while the Arabic test is skipped without them.
 */
#include "engine/ui/text_layout.h"

#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "engine/testing/headless_harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"

namespace engine {
namespace {

TEST(TextLayout, TagsComeOutAndUnknownOnesStay) {
  struct Case {
    const char* rich;
    const char* plain;
  };
  // The rejected colour stays as text while its closing tag is still taken out. "1 < 2 and <3" has
  // no '>', so neither '<' can open a tag. In the last case </b> comes before </color>, which
  // works because bold and colour are tracked separately.
  const Case cases[] = {
      {"<color=red>Fire</color> hits", "Fire hits"},
      {"<size=40>big<b>bold</b>", "bigbold"},  // size left open
      {"a<br>b\nc", "a\nb\nc"},
      {"</color>stray", "stray"},
      {"<color=nonsense>x</color>", "<color=nonsense>x"},
      {"1 < 2 and <3", "1 < 2 and <3"},
      {"<b><color=#FF000080>mis</b>nested</color>", "misnested"},
  };
  for (const auto& c : cases) EXPECT_EQ(TextLayout::PlainText(c.rich), c.plain) << c.rich;
}

TEST(TextLayout, AClosingTagThatNamesItsColourEndsTheSpan) {
  const Color32 base{10, 20, 30, 255};
  TextInfo info = TextLayout::Layout("a<color=white>b</color=white>c", base, 20);
  ASSERT_EQ(info.characterCount(), 3);
  EXPECT_EQ(info.characterInfo[1].vertexColors[0], (Color32{255, 255, 255, 255}));
  // The name in the closing tag is not applied: c returns to the base colour, not to white.
  EXPECT_EQ(info.characterInfo[2].vertexColors[0], base);
  EXPECT_EQ(TextLayout::PlainText("[<color=white>x</color=white>]"), "[x]");
}

TEST(TextLayout, CharactersCarryTheirColoursAndWidthsFollowTheMetric) {
  TextInfo info = TextLayout::Layout("a<color=#00FF00>b</color> c", Color32{255, 255, 255, 128}, 20);
  // The tags leave four characters: a, b, the blank and c.
  ASSERT_EQ(info.characterCount(), 4);
  EXPECT_EQ(info.characterInfo[0].vertexColors[0], (Color32{255, 255, 255, 128}));
  // The tag's opaque green takes on the base alpha of 128. Layout fills all four corners alike, so
  // checking any one is enough.
  EXPECT_EQ(info.characterInfo[1].vertexColors[2], (Color32{0, 255, 0, 128}));
  EXPECT_FALSE(info.characterInfo[2].isVisible);
  EXPECT_EQ(info.lineCount, 1);
  // The longest line counts; sizes apply per run; widths scale with the font size.
  auto w = [](std::string_view rich, float size) { return TextLayout::PreferredWidth(rich, size); };
  EXPECT_GT(w("abcd", 20), 0);
  EXPECT_NEAR(w("abcd", 40), 2 * w("abcd", 20), 0.01);
  // The break splits the text, so the result is the longer line and not the sum of both.
  EXPECT_NEAR(w("ab\nabcdef", 10), w("abcdef", 10), 0.01);
  EXPECT_NEAR(w("a<size=40>b</size>c", 20), w("a", 20) + w("b", 40) + w("c", 20), 0.01);
  // Half of 20 is 10, and the unclosed size lasts to the end of the text.
  EXPECT_NEAR(w("<size=50%>ab", 20), w("ab", 10), 0.01);
  EXPECT_FLOAT_EQ(w("", 20), 0);
  // Per-character advances add up to the line's width.
  float sum = 0;
  // One line without breaks, so its character advances should add up to its shaped width.
  for (const auto& c : TextLayout::Layout("ab cd", Color32{}, 20).characterInfo) sum += c.advance;
  EXPECT_NEAR(sum, w("ab cd", 20), 0.01);
}

TEST(TextLayout, LabelRebuildsItsCharactersWhenTextOrColourChange) {
  HeadlessHarness h;
  Node* canvas = Canvas::CreateRoot("Canvas");
  auto* label = Canvas::CreateRectNode("Text", canvas)->AddComponent<Label>();
  label->SetText("Hi!");
  label->SetColor(Color::clear());
  TextInfo& info = label->mutableTextInfo();
  // Recolours only the second character, by hand; the first must keep the label's clear colour
  // after UpdateVertexData.
  info.characterInfo[1].vertexColors.fill(Color32{1, 2, 3, 255});
  label->UpdateVertexData();
  EXPECT_EQ(label->textInfo().characterInfo[1].vertexColors[3], (Color32{1, 2, 3, 255}));
  EXPECT_EQ(label->textInfo().characterInfo[0].vertexColors[0].a, 0);
  label->SetColor(Color::white());
  // SetColor fills the characters again, which discards the colour written by hand above.
  EXPECT_EQ(label->textInfo().characterInfo[1].vertexColors[3], (Color32{255, 255, 255, 255}));
  label->SetText("<b>Hey</b> you");
  // The blank counts as a character and the bold tags do not: 3 + 1 + 3 = 7.
  EXPECT_EQ(label->textInfo().characterCount(), 7);
  EXPECT_EQ(label->plainText(), "Hey you");
  // Bold runs are measured in the bold face.
  EXPECT_GT(label->preferredWidth(), TextLayout::PreferredWidth("Hey you", label->fontSize()));
}

TEST(TextLayout, ProportionalFontsAreInstalled) {
  // The drawn metric needs the fonts of tools/install_deps.sh; the fallback is equal widths.
  ASSERT_TRUE(TextShaper::HasFonts()) << "install fonts-dejavu-core and fonts-noto-core";
  // Tells real fonts from the fallback, where both strings would measure 4 * 15 = 60 and the
  // comparison with 36 would fail.
  EXPECT_LT(TextLayout::PreferredWidth("iiii", 30), TextLayout::PreferredWidth("MMMM", 30) * 0.6f);
}

TEST(TextLayout, ArabicIsShapedAndRunsRightToLeft) {
  if (!TextShaper::HasFonts()) GTEST_SKIP() << "no fonts installed";
  const std::u32string word = TextShaper::ToUtf32("\u0633\u0644\u0627\u0645");  // salaam: lam-alef joins
  const ShapedLine line = TextShaper::Shape(word, ShapeStyle{40, false});
  EXPECT_TRUE(line.rtl);
  // Four letters must not give four glyphs, since lam and alef merge into one.
  EXPECT_NE(line.glyphs.size(), word.size());
  // The first letter sits rightmost, the last leftmost.
  const ShapedGlyph* first = nullptr;
  const ShapedGlyph* last = nullptr;
  // A glyph's cluster is the index of its character in the text, so 0 is the first letter and 3
  // the last.
  for (const auto& g : line.glyphs) {
    if (g.cluster == 0) first = &g;
    if (g.cluster == 3) last = &g;
  }
  // Stops the test here if either letter has no glyph, as both pointers are dereferenced below.
  ASSERT_TRUE(first && last);
  EXPECT_GT(first->x, last->x);
  // Joined forms differ from the letters drawn alone.
  const ShapedLine alone = TextShaper::Shape(word.substr(0, 1), ShapeStyle{40, false});
  EXPECT_NE(first->glyph, alone.glyphs.at(0).glyph);

  // Left-to-right text with an Arabic word keeps its Latin order around it.
  const ShapedLine mixed =
      TextShaper::Shape(TextShaper::ToUtf32("ab \u0633\u0644\u0627\u0645 cd"), ShapeStyle{40, false});
  EXPECT_FALSE(mixed.rtl);
  EXPECT_EQ(mixed.glyphs.front().cluster, 0);
  // Glyphs are listed from left to right. The text has ten characters, so index 9 is the final d,
  // which stays at the right end.
  EXPECT_EQ(mixed.glyphs.back().cluster, 9);
}

TEST(TextLayout, ArrangeWrapsAtBlanksAndBestFitShrinks) {
  const float one = TextLayout::PreferredWidth("alpha beta gamma", 30);
  struct Case {
    float width;
    // Expected line counts: a width of 0 turns wrapping off, and the added 1 leaves slack so that
    // text measured at exactly that width is not broken by rounding.
    std::size_t lines;
  } cases[] = {{0, 1},
               {one + 1, 1},
               {TextLayout::PreferredWidth("alpha beta", 30) + 1, 2},
               {TextLayout::PreferredWidth("gamma", 30) + 1, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    const ArrangedText t = TextLayout::Arrange("alpha beta gamma", Color32{}, 30, c.width);
    EXPECT_EQ(t.lines.size(), c.lines);
    // A width of 0 means no limit, so there is nothing to compare with.
    if (c.width > 0) {
      EXPECT_LE(t.width, c.width);
    }
  }
  // Best fit: one line of 30 does not fit in half its width and one line's height.
  const ArrangedText fit = TextLayout::Arrange("alpha beta gamma", Color32{}, 30, one / 2, 30 * 1.2f, 8);
  // Widths shrink about in step with the size. At 30 * 0.9^6, about 15.9, the text still needs two
  // lines, 38.3 high against a box of 36. The next step, about 14.3, brings it under half the
  // original width and onto one line.
  EXPECT_LT(fit.fontSize, 30);
  EXPECT_LE(fit.height, 30 * 1.2f + 0.01f);
}

}  // namespace
}  // namespace engine
