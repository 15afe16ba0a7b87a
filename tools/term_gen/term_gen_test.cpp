/*
 * Checks the term generator from tab-separated text to generated source. One test covers how names
 * are made, one follows a good list through ParseTerms into Generate, and one feeds broken lists
 * and looks at the reported messages. Generated files are searched for telling fragments rather
 * than compared whole, so layout changes elsewhere in them do not fail the tests.
 */
#include "tools/term_gen/term_gen.h"

#include <gtest/gtest.h>

namespace Skarnvald::TermGen {
namespace {

TEST(TermGen, NamesBlanksAndHyphensWithUnderscores) {
  EXPECT_EQ(AccessorName("Bot Match"), "Bot_Match");
  EXPECT_EQ(AccessorName("Herdcaller-ShamanDescription"), "Herdcaller_ShamanDescription");
  EXPECT_EQ(AccessorName("imanewbie"), "imanewbie");
}

TEST(TermGen, ReadsRowsAndKeepsTheSpacedPrefix) {
  Catalogue c;
  std::vector<std::string> errors;
  // The input mixes a comment, a blank line, a CRLF ending and a last row without a line break.
  // The streamed message is evaluated only on failure, so errors.front() is not called on an empty
  // list.
  ASSERT_TRUE(
      ParseTerms("# header\n\n"
                 "Global_Buffs\tGlobal Buffs/GBNameBrasq\tGBNameBrasq\tyes\r\n"
                 "Units\tUnits/WarrenlingDescription\tWarrenlingDescription\tno\n"
                 "Common\tCommon/Bot Match\tBot Match\tyes",
                 &c, &errors))
      << errors.front();
  ASSERT_EQ(c.rows.size(), 3u);
  EXPECT_EQ(c.categories, (std::vector<std::string>{"Global_Buffs", "Units", "Common"}));
  EXPECT_EQ(c.rows[0].prefix, "Global Buffs");
  EXPECT_EQ(c.rows[0].line, 3);
  EXPECT_FALSE(c.rows[1].constant);
  EXPECT_EQ(c.rows[2].accessor, "Bot_Match");

  const auto g = Generate(c);
  EXPECT_NE(g.translatedTermSource.find("TranslatedTerm::Common::Bot_Match() { return TermCatalogue::Lookup("
                                        "\"Common/Bot Match\"); }"),
            std::string::npos);
  EXPECT_NE(g.scriptTermsHeader.find("GBNameBrasq[] = \"Global Buffs/GBNameBrasq\";"), std::string::npos);
  // A row marked "no" still gets its accessor but no constant, and its catalogue entry carries
  // nullptr instead.
  EXPECT_EQ(g.scriptTermsHeader.find("WarrenlingDescription"), std::string::npos);
  EXPECT_NE(g.entriesSource.find("&TranslatedTerm::Units::WarrenlingDescription, nullptr}"), std::string::npos);
}

TEST(TermGen, ReportsEveryBadLineWithItsNumber) {
  struct Case {
    const char* tsv;
    const char* message;
  };
  // Several cases need two rows because the clash is between them: "Bot Match" and "Bot_Match" are
  // different terms that end up as the same member name.
  const Case cases[] = {
      {"Battle\tBattle/Armor\tArmor\n", "4 tab-separated fields"},
      {"Battle\tBattle/Armor\tArmor\tmaybe\n", "\"yes\" or \"no\""},
      {"Battle\tBattle/Armor\tArmour\tyes\n", "does not end in"},
      {"Battle\tArmor\tArmor\tyes\n", "no category prefix"},
      {"Battle\tCommon/Armor\tArmor\tyes\n", "does not belong to category"},
      {"Global_Buffs\tGlobal Buffs/A\tA\tyes\nGlobal_Buffs\tGlobal-Buffs/B\tB\tyes\n", "already uses the prefix"},
      {"Battle\tBattle/Armor\tArmor\tyes\nBattle\tBattle/Armor\tArmor\tyes\n", "already on line 1"},
      {"Common\tCommon/Bot Match\tBot Match\tyes\nCommon\tCommon/Bot_Match\tBot_Match\tyes\n",
       "Common::Bot_Match already made on line 1"},
      {"Battle\tBattle/2x\t2x\tyes\n", "no usable member name"},
      {"Battle\tBattle/new\tnew\tyes\n", "no usable member name"},
      {"Battle\tBattle/A.B\tA.B\tyes\n", "no usable member name"},
      {"Battle\tBattle/Battle\tBattle\tyes\n", "named like its own class"},
      {"class\tclass/A\tA\tyes\n", "not a usable class name"},
      {"# only comments\n", "empty"},
  };
  for (const auto& c : cases) {
    Catalogue cat;
    std::vector<std::string> errors;
    EXPECT_FALSE(ParseTerms(c.tsv, &cat, &errors)) << c.tsv;
    ASSERT_FALSE(errors.empty()) << c.tsv;
    // Looks at the last error, which in the two-row cases is where the second row's clash is
    // expected.
    EXPECT_NE(errors.back().find(c.message), std::string::npos) << errors.back();
    // rfind with position 0 tests for a leading "line ", which the list holding only comments must
    // have as well.
    EXPECT_EQ(errors.back().rfind("line ", 0), 0u) << errors.back();
  }
}

}  // namespace
}  // namespace Skarnvald::TermGen
