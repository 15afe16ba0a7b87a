/*
 * Checks the scale and offset getters against literal values, so an accidental shift or edit in
 * the tables shows up as a failure. Samples include ordinary rows, gaps and values just past
 * either end.
 */
#include "app/configs/model_scale_config.h"

#include <gtest/gtest.h>

namespace Skarnvald {
namespace {

// Each unit case checks all three getters at once. Value 82 is the last row and 83 the first value
// beyond it; 75 lies in a gap and also expects neutral results.
TEST(ModelScaleConfigTest, UnitTables) {
  struct Case {
    int type;
    float board, ui, offset;
  } cases[] = {
      {1, 1.5f, 1.9f, 0},      {6, 1.0f, 1.0f, 0},      {7, 1.5f, 1.8f, 0},      {12, 2.8f, 3.1f, 0},
      {31, 1.1f, 1.0f, -0.4f}, {41, 1.5f, 1.5f, -0.3f}, {61, 1.5f, 1.5f, -0.3f}, {62, 1.5f, 1.5f, -0.1f},
      {69, 1.5f, 1.7f, 0},     {75, 1.0f, 1.0f, 0},     {82, 1.5f, 1.9f, 0},     {83, 1.0f, 1.0f, 0},
      {0, 1.0f, 1.0f, 0},      {-5, 1.0f, 1.0f, 0},
  };
  for (const Case& c : cases) {
    auto t = static_cast<Unit::UnitType>(c.type);
    EXPECT_FLOAT_EQ(ModelScaleConfig::GetUnitModelScale(t), c.board) << c.type;
    EXPECT_FLOAT_EQ(ModelScaleConfig::GetUnitModelUIScale(t), c.ui) << c.type;
    EXPECT_FLOAT_EQ(ModelScaleConfig::GetUnitVerticalOffsetUI(t), c.offset) << c.type;
  }
}

TEST(ModelScaleConfigTest, CaptainTables) {
  using C = Captain::CaptainType;
  EXPECT_FLOAT_EQ(ModelScaleConfig::GetCaptainModelScale(C::YLLEBRAND), 1.0f);
  EXPECT_FLOAT_EQ(ModelScaleConfig::GetCaptainModelScale(C::GNASHCROWN), 2.0f);
  EXPECT_FLOAT_EQ(ModelScaleConfig::GetCaptainModelUIScale(C::ORDRUGG), 0.6f);
  EXPECT_FLOAT_EQ(ModelScaleConfig::GetCaptainVerticalOffsetUI(C::ELOWICK), -0.2f);
  // Value 10 is one past the last captain row, so it expects the fallback scale.
  EXPECT_FLOAT_EQ(ModelScaleConfig::GetCaptainModelScale(static_cast<C>(10)), 1.0f);
  EXPECT_FLOAT_EQ(ModelScaleConfig::GetCaptainVerticalOffsetUI(C::NONE), 0.0f);
}

}  // namespace
}  // namespace Skarnvald
