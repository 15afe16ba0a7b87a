/*
 * Steps a frame clock by hand over a fixture canvas and checks how much of a label is visible
 * after given times. Visibility is read back from the laid-out characters' vertex alpha, the same
 * data ColorCharacter writes, and a captured counter shows when the finishing action ran. The
 * second test covers empty text, a destroyed label and direct recolouring.
 */
#include "app/widgets/text_revealer.h"

#include <gtest/gtest.h>

#include "app/widgets/testdata/widget_test_support.h"
#include "engine/ui/label.h"

namespace Skarnvald {
namespace {

using testing::UiFixture;

int Shown(const engine::Label& l) {
  int n = 0;
  for (const auto& c : l.textInfo().characterInfo) n += c.vertexColors[0].a > 0;
  return n;
}

TEST(TextRevealer, ThreeCharactersEveryStepThenTheFinish) {
  UiFixture f;
  f.h.SetFrameTime(0.01f);
  engine::Node* n = engine::Canvas::CreateRectNode("Narrator", f.canvas);
  auto* label = n->AddComponent<engine::Label>();
  auto* revealer = n->AddComponent<TextRevealer>();
  label->SetText("Hello there");  // 11 characters
  int finished = 0;
  revealer->Setup(label, [&] { ++finished; });
  EXPECT_EQ(Shown(*label), 0);
  // At 0.01 s a frame this is ten frames, still short of the first characters, which show within
  // the next two.
  f.h.StepSeconds(0.1);  // one frame, then the start delay
  EXPECT_EQ(Shown(*label), 0);
  f.h.StepFrames(2);
  EXPECT_EQ(Shown(*label), 3);
  f.h.StepSeconds(0.02);
  EXPECT_EQ(Shown(*label), 6);
  // Two more steps: 6 + 3 = 9, then the last 2 of the 11. The finish delay of 0.05 s has not run
  // out yet.
  f.h.StepSeconds(0.04);
  EXPECT_EQ(Shown(*label), 11);
  EXPECT_EQ(finished, 0);
  f.h.StepSeconds(0.1);
  EXPECT_EQ(finished, 1);
  EXPECT_FLOAT_EQ(label->color().a, 1);
}

TEST(TextRevealer, AnEmptyTextFinishesAtOnce) {
  UiFixture f;
  engine::Node* n = engine::Canvas::CreateRectNode("Narrator", f.canvas);
  auto* label = n->AddComponent<engine::Label>();
  auto* revealer = n->AddComponent<TextRevealer>();
  int finished = 0;
  revealer->Setup(label, [&] { ++finished; });
  EXPECT_EQ(finished, 1);

  // A label that goes away mid-reveal ends the reveal quietly.
  label->SetText("Soon gone");
  revealer->Setup(label, [&] { ++finished; });
  engine::Destroy(label);
  f.h.StepSeconds(1);
  EXPECT_EQ(finished, 1);

  engine::TextInfo info = engine::TextLayout::Layout("ab", {255, 255, 255, 0}, 20);
  TextRevealer::ColorCharacter(info, 5, {1, 1, 1, 255}, nullptr);  // past the end: nothing
  // Index 1 is the last valid one in "ab". A null label is accepted, so the layout can be
  // recoloured on its own.
  TextRevealer::ColorCharacter(info, 1, {1, 1, 1, 255}, nullptr);
  EXPECT_EQ(info.characterInfo[0].vertexColors[0].a, 0);
  EXPECT_EQ(info.characterInfo[1].vertexColors[3].a, 255);
}

}  // namespace
}  // namespace Skarnvald
