/*
 * Checks how damage texts are read, including the alternative spelling, and which form is written
 * back.
 */
#include "game/model/damage.h"

#include <gtest/gtest.h>

namespace Skarnvald {
namespace {

using D = Damage::Type;

// "magical" and "magic" share one expected type, while "MAGIC" and the shortened "magi" give NONE,
// so the alternative is matched as exactly as the main text.
TEST(DamageTest, TextMap) {
  const struct {
    const char* text;
    D expected;
  } cases[] = {
      {"normal", D::NORMAL}, {"ranged", D::RANGED}, {"piercing", D::PIERCING}, {"lightning", D::LIGHTNING},
      {"fire", D::FIRE},     {"ice", D::ICE},       {"acid", D::ACID},         {"magical", D::MAGICAL},
      {"magic", D::MAGICAL}, {"toxic", D::TOXIC},   {"drain", D::DRAIN},       {"Fire", D::NONE},
      {"MAGIC", D::NONE},    {"", D::NONE},         {"poison", D::NONE},       {"magi", D::NONE},
  };
  for (const auto& c : cases) EXPECT_EQ(Damage::GetTypeFromString(c.text), c.expected) << '"' << c.text << '"';
}

TEST(DamageTest, TextOfMagicalIsTheLongForm) {
  EXPECT_EQ(Damage::GetString(D::MAGICAL), "magical");
  EXPECT_EQ(Damage::GetName(D::DRAIN), "DRAIN");
  EXPECT_EQ(static_cast<int>(D::DRAIN), 10);
}

}  // namespace
}  // namespace Skarnvald
