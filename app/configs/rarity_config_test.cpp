/*
 * Tests the rarity colours, icons and text tags, and also the captain, unit and trait configs'
 * lookups. Most cases aim at the edges: values outside the valid range, fields never set and
 * duplicate entries. Configs are filled directly in code, so no asset is read.
 */
#include "app/configs/rarity_config.h"

#include <gtest/gtest.h>

#include "app/configs/captain_picture_config.h"
#include "app/configs/trait_config.h"
#include "app/configs/unit_picture_config.h"

namespace Skarnvald {
namespace {

// Rarities 0 and 8 lie just outside the range and expect the colour of rarity 1. The same holds
// for icons and chests: 42 and -1 give the COMMON entry.
TEST(RarityConfigTest, HexAndFallbacks) {
  struct Case {
    int rarity;
    const char* hex;
  } cases[] = {{1, "8F8073"}, {2, "40B300"}, {4, "B5B3CC"}, {7, "91268F"}, {0, "8F8073"}, {8, "8F8073"}};
  for (const Case& c : cases) EXPECT_EQ(RarityConfig::GetRaritySimpleColorHex(c.rarity), c.hex) << c.rarity;

  RarityConfig r;
  r.iconNotFramed = {"c", "u", "r", "s", "e", "l", "m"};
  r.chest = {"cc", "cu", "cr", "cs", "ce", "cl", "cm"};
  r.chestEmpty = "empty";
  EXPECT_EQ(r.GetIcon(RarityConfig::Rarity::MYTHICAL), "m");
  EXPECT_EQ(r.GetIcon(42), "c");
  EXPECT_EQ(r.GetChest(3, false), "cr");
  // An empty chest has one picture for all rarities, so the rarity 3 passed here has no effect.
  EXPECT_EQ(r.GetChest(3, true), "empty");
  EXPECT_EQ(r.GetChest(-1, false), "cc");
}

TEST(RarityConfigTest, RichTextPrefix) {
  EXPECT_EQ(RarityConfig::GetRarityMaterialForText(RarityConfig::Rarity::EPIC),
            "<color=white><font=\"Futura SDF\" material=\"RarityMaterials/Epic\">");
  EXPECT_EQ(RarityConfig::GetRarityMaterialForText(4),
            "<color=#BBBBBB><font=\"Futura SDF\" material=\"RarityMaterials/SuperRare\">");
  // Rarity 9 has no material name, yet both tags are still written and the colour is white.
  EXPECT_EQ(RarityConfig::GetRarityMaterialForText(9),
            "<color=white><font=\"Futura SDF\" material=\"RarityMaterials/\">");
}

// Value 10 is one above YLLEBRAND, the last captain, and must fall back to the frame just as NONE
// does.
TEST(PictureConfigTest, CaptainFallbacks) {
  CaptainPictureConfig c;
  c.emptyIconFrame = "frame";
  c.yllebrand = "yllebrand";
  c.ordruggOneTrait = "ordruggTrait";
  c.vethrisaTrait = "vethrisaTrait";
  EXPECT_EQ(c.GetCaptainIcon(Captain::CaptainType::NONE), "frame");
  EXPECT_EQ(c.GetCaptainIcon(static_cast<Captain::CaptainType>(10)), "frame");
  EXPECT_EQ(c.GetCaptainIcon(Captain::CaptainType::YLLEBRAND), "yllebrand");
  EXPECT_EQ(c.GetCaptainTraitIcon(Captain::CaptainType::NONE), "ordruggTrait");
  EXPECT_EQ(c.GetCaptainTraitIcon(Captain::CaptainType::VETHRISA), "vethrisaTrait");
}

// Field names are built from a unit and a kind of picture. GRUBBINS checks a name that differs
// from the enumerator's spelling, and value 6 a unit without a field name.
TEST(PictureConfigTest, UnitPicturesByFieldName) {
  using U = Unit::UnitType;
  using K = UnitPictureConfig::Kind;
  EXPECT_EQ(UnitPictureConfig::FieldName(U::VENTRIX, K::Icon), "ventrixIcon");
  EXPECT_EQ(UnitPictureConfig::FieldName(U::GRUBBINS, K::Icon), "grubbinIcon");
  EXPECT_EQ(UnitPictureConfig::FieldName(U::LORD_BASTIVAR, K::AbilityIcon), "lordBastivarAbilityIcon");
  EXPECT_EQ(UnitPictureConfig::FieldName(static_cast<U>(6), K::Icon), "");

  UnitPictureConfig p;
  EXPECT_TRUE(p.SetByFieldName("ventrixIllustration", "v.png"));
  // An unknown name is refused with false, which lets a caller report it.
  EXPECT_FALSE(p.SetByFieldName("nobodyIcon", "x"));
  EXPECT_EQ(p.GetUnitIllustration(U::VENTRIX), "v.png");
  // Setting the illustration must not touch the same unit's icon.
  EXPECT_EQ(p.GetUnitIcon(U::VENTRIX), "");
  EXPECT_EQ(p.GetUnitIcon(static_cast<U>(75)), "");
}

TEST(PictureConfigTest, TraitsFirstMatchWins) {
  TraitConfig t;
  t.traitList = {{1, "a", "A", ""}, {2, "b", "B", ""}, {1, "c", "C", ""}};
  // ASSERT ends the test on null, so the next line cannot dereference a missing entry.
  ASSERT_NE(t.GetTraitInfo(1), nullptr);
  EXPECT_EQ(t.GetTraitInfo(1)->sprite, "a");
  EXPECT_EQ(t.GetTraitInfo(3), nullptr);
}

}  // namespace
}  // namespace Skarnvald
