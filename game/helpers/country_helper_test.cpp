/*
 * Pins the continent table by sample look-ups, by the name, order and size of each list, and by
 * the absence of duplicates.
 */
#include "game/helpers/country_helper.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace Skarnvald {
namespace {

TEST(CountryHelperTest, ContinentTable) {
  EXPECT_EQ(CountryHelper::getContinent("us"), "North America");
  EXPECT_EQ(CountryHelper::getContinent("US"), "Unknown");
  // "kh" and "tt" guard the unusual placements, which must not be corrected.
  EXPECT_EQ(CountryHelper::getContinent("kh"), "Africa");
  EXPECT_EQ(CountryHelper::getContinent("tt"), "South America");
  EXPECT_EQ(CountryHelper::getContinent(""), "Unknown");
  auto country = CountryHelper::GetCountry("kz");
  EXPECT_EQ(country.continent, "Europe");
  EXPECT_EQ(country.countryCode, "kz");
  EXPECT_TRUE(country.name.empty());

  // The sizes add up to 60 + 4 + 47 + 58 + 37 + 25 + 18 = 249.
  const std::pair<const char*, std::size_t> sizes[] = {{"Africa", 60},       {"Antarctic", 4},      {"Asia", 47},
                                                       {"Europe", 58},       {"North America", 37}, {"Oceania", 25},
                                                       {"South America", 18}};
  const auto& continents = CountryHelper::Continents();
  ASSERT_EQ(continents.size(), 7u);
  std::set<std::string> all;
  for (std::size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(continents[i].first, sizes[i].first);
    EXPECT_EQ(continents[i].second.size(), sizes[i].second) << sizes[i].first;
    all.insert(continents[i].second.begin(), continents[i].second.end());
  }
  // The set drops repeats, so it reaches the full sum of 249 only when no code occurs twice.
  EXPECT_EQ(all.size(), 249u);  // no code in two lists
}

}  // namespace
}  // namespace Skarnvald
