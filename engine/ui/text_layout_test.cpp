#include "engine/ui/text_layout.h"

#include <gtest/gtest.h>

#include "engine/testing/headless_harness.h"
#include "engine/core/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"

namespace engine {
namespace {

TEST(TextLayout, TagsComeOutAndUnknownOnesStay) {
  struct Case {
    const char* rich;
    const char* plain;
  };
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

TEST(TextLayout, CharactersCarryTheirColoursAndWidthsFollowTheMetric) {
  TextInfo info = TextLayout::Layout("a<color=#00FF00>b</color> c", Color32{255, 255, 255, 128}, 20);
  ASSERT_EQ(info.characterCount(), 4);
  EXPECT_EQ(info.characterInfo[0].vertexColors[0], (Color32{255, 255, 255, 128}));
  EXPECT_EQ(info.characterInfo[1].vertexColors[2], (Color32{0, 255, 0, 128}));
  EXPECT_FALSE(info.characterInfo[2].isVisible);
  EXPECT_EQ(info.lineCount, 1);
  // Half the font size per character; the longest line counts; sizes apply per run.
  EXPECT_FLOAT_EQ(TextLayout::PreferredWidth("abcd", 20), 40);
  EXPECT_FLOAT_EQ(TextLayout::PreferredWidth("ab\nabcdef", 10), 30);
  EXPECT_FLOAT_EQ(TextLayout::PreferredWidth("a<size=40>b</size>c", 20), 40);
  EXPECT_FLOAT_EQ(TextLayout::PreferredWidth("<size=50%>ab", 20), 10);
  EXPECT_FLOAT_EQ(TextLayout::PreferredWidth("", 20), 0);
}

TEST(TextLayout, LabelRebuildsItsCharactersWhenTextOrColourChange) {
  HeadlessHarness h;
  Node* canvas = Canvas::CreateRoot("Canvas");
  auto* label = Canvas::CreateRectNode("Text", canvas)->AddComponent<Label>();
  label->SetText("Hi!");
  label->SetColor(Color::clear());
  TextInfo& info = label->mutableTextInfo();
  info.characterInfo[1].vertexColors.fill(Color32{1, 2, 3, 255});
  label->UpdateVertexData();
  EXPECT_EQ(label->textInfo().characterInfo[1].vertexColors[3], (Color32{1, 2, 3, 255}));
  EXPECT_EQ(label->textInfo().characterInfo[0].vertexColors[0].a, 0);
  label->SetColor(Color::white());
  EXPECT_EQ(label->textInfo().characterInfo[1].vertexColors[3], (Color32{255, 255, 255, 255}));
  label->SetText("<b>Hey</b> you");
  EXPECT_EQ(label->textInfo().characterCount(), 7);
  EXPECT_EQ(label->plainText(), "Hey you");
  EXPECT_FLOAT_EQ(label->preferredWidth(), 7 * 18.0f);
}

}  // namespace
}  // namespace engine
