/*
 * Checks the colour choice, the case formats and the sentence rules of TextHelper against fixed
 * inputs. The accented cases need the C.UTF-8 locale on the machine that runs them, because the
 * ASCII fallback leaves such letters alone.
 */
#include "game/helpers/text_helper.h"

#include <gtest/gtest.h>

namespace Skarnvald {
namespace {

TEST(TextHelperTest, ColorsAreDarkBrownOrOpaqueWhite) {
  EXPECT_EQ(TextHelper::GetColor(TextColor::DARK_BROWN), engine::Color32(70, 61, 50, 255));
  EXPECT_EQ(TextHelper::GetColor(TextColor::WHITE), engine::Color32(255, 255, 255, 255));
  EXPECT_EQ(TextHelper::GetColor(TextColor::NONE), engine::Color32(255, 255, 255, 255));
  // 7 is no enumerator, yet the cast is well defined because an enum class has int beneath it.
  EXPECT_EQ(TextHelper::GetColor(static_cast<TextColor>(7)), engine::Color32(255, 255, 255, 255));
}

TEST(TextHelperTest, FormatStringCases) {
  // The \xff literals are split before "abc" because a hex escape would otherwise take a, b and c
  // as further digits.
  struct Case {
    const char* input;
    TextFormat format;
    const char* expected;
  } cases[] = {
      {"THE DARK LORD RISES", TextFormat::AaBb, "The Dark Lord Rises"},
      {"don't STOP", TextFormat::AaBb, "Don't Stop"},
      {"gold: 12 coins", TextFormat::ALL_CAPS, "GOLD: 12 COINS"},
      {"MiXeD", TextFormat::ALL_LOWER, "mixed"},
      {"MiXeD", TextFormat::NONE, "MiXeD"},
      {"MiXeD", static_cast<TextFormat>(9), "MiXeD"},
      // non-ASCII letters follow Unicode case rules; other bytes pass through
      {"élan über", TextFormat::ALL_CAPS, "ÉLAN ÜBER"},
      {"ÉLAN ÜBER", TextFormat::AaBb, "Élan Über"},
      {"ÄRGER", TextFormat::ALL_LOWER, "ärger"},
      {"\xff"
       "abc",
       TextFormat::ALL_CAPS,
       "\xff"
       "ABC"},
  };
  for (const auto& c : cases) {
    // Printing the input shows which row failed.
    EXPECT_EQ(TextHelper::FormatString(c.input, c.format), c.expected) << c.input;
  }
}

TEST(TextHelperTest, SentenceEndings) {
  EXPECT_FALSE(TextHelper::CheckWordIsEndingSentence("word,"));
  EXPECT_TRUE(TextHelper::CheckWordIsEndingSentence("why?"));
  for (const char* w : {"a.", "b:", "c;", "d!"}) EXPECT_TRUE(TextHelper::CheckWordIsEndingSentence(w)) << w;
  EXPECT_FALSE(TextHelper::CheckWordIsEndingSentence(""));
}

TEST(TextHelperTest, SentenceCase) {
  // "GENERAL" and "you" follow words ending in . and !, so they are capitalised; "kenobi!" follows
  // a plain word and stays lower case.
  EXPECT_EQ(TextHelper::Aabb("HELLO THERE. GENERAL kenobi! you ARE bold"), "Hello there. General kenobi! You are bold");
  // doubled blanks keep their place and do not lose the sentence end before them
  EXPECT_EQ(TextHelper::Aabb("END.  NEXT word"), "End.  Next word");
  // The leading blank yields an empty first word, which must not use up the initial capital.
  EXPECT_EQ(TextHelper::Aabb(" LEADING"), " Leading");
  EXPECT_EQ(TextHelper::Aabb(""), "");
}

}  // namespace
}  // namespace Skarnvald
