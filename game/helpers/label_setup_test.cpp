/*
 * Tests the label set-up case by case: colour, text format and pointer hit-testing, then the null
 * label.
 */
#include "game/helpers/label_setup.h"

#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "engine/testing/headless_harness.h"

namespace Skarnvald {
namespace {

TEST(LabelSetup, ColourFormatAndHitTesting) {
  struct Case {
    const char* name;
    TextColor color;
    TextFormat format;
    const char* text;
    engine::Color expectedColor;
    const char* expectedText;
  };
  // Differs from the colours that the other cases set, so the NONE case can show that the old
  // colour stays.
  const engine::Color start{0.1f, 0.2f, 0.3f, 0.4f};
  const std::vector<Case> cases = {
      {"white caps", TextColor::WHITE, TextFormat::ALL_CAPS, "Buy Unit", engine::Color::white(), "BUY UNIT"},
      {"none keeps colour and case", TextColor::NONE, TextFormat::NONE, "Buy Unit", start, "Buy Unit"},
      {"dark brown lower", TextColor::DARK_BROWN, TextFormat::ALL_LOWER, "Buy Unit",
       engine::Color(engine::Color32{70, 61, 50, 255}), "buy unit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh harness and label, so no state carries over.
    engine::HeadlessHarness h;
    auto* label = engine::Node::Create("l")->AddComponent<engine::Label>();
    label->SetColor(start);
    // Makes sure hit-testing starts switched on; otherwise the last check would prove nothing.
    ASSERT_TRUE(label->raycastTarget());
    EXPECT_EQ(ExtensionMethods::Setup(label, c.text, c.color, c.format), label);
    EXPECT_EQ(label->text(), c.expectedText);
    EXPECT_EQ(label->color(), c.expectedColor);
    EXPECT_FALSE(label->raycastTarget());
  }
  EXPECT_EQ(ExtensionMethods::Setup(nullptr, "x"), nullptr);
}

}  // namespace
}  // namespace Skarnvald
