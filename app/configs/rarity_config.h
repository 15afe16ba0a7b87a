#pragma once
// Rarity art: font materials, framed and unframed icons and chests per rarity, the simple
// colours and the rich-text prefix. Every operation takes the rarity as Rarity or as int;
// any value outside 2-7 answers as COMMON.
#include <array>
#include <string>

#include "engine/core/math.h"

namespace Skarnvald {

class RarityConfig {
 public:
  enum class Rarity { COMMON = 1, UNCOMMON = 2, RARE = 3, SUPER_RARE = 4, EPIC = 5, LEGENDARY = 6, MYTHICAL = 7 };
  static constexpr Rarity MIN_RARITY = Rarity::COMMON;
  static constexpr Rarity MAX_RARITY = Rarity::MYTHICAL;

  using PerRarity = std::array<std::string, 7>;  // COMMON .. MYTHICAL
  PerRarity fontMaterial;                        // fontMaterialCommon ...
  PerRarity iconFramed;                          // iconFramedCommon ...
  PerRarity iconNotFramed;                       // iconNotFramedCommon ...
  PerRarity chest;                               // chestCommon ...
  std::string chestEmpty;

  const std::string& GetIcon(int rarity) const { return iconNotFramed[Index(rarity)]; }
  const std::string& GetIcon(Rarity rarity) const { return GetIcon(static_cast<int>(rarity)); }
  const std::string& GetIconFramed(int rarity) const { return iconFramed[Index(rarity)]; }
  const std::string& GetIconFramed(Rarity rarity) const { return GetIconFramed(static_cast<int>(rarity)); }
  const std::string& GetFontMaterial(int rarity) const { return fontMaterial[Index(rarity)]; }
  const std::string& GetFontMaterial(Rarity rarity) const { return GetFontMaterial(static_cast<int>(rarity)); }
  const std::string& GetChest(int rarity, bool empty) const { return empty ? chestEmpty : chest[Index(rarity)]; }
  const std::string& GetChest(Rarity rarity, bool empty) const { return GetChest(static_cast<int>(rarity), empty); }

  static engine::Color GetRaritySimpleColor(int rarity);
  static engine::Color GetRaritySimpleColor(Rarity rarity) { return GetRaritySimpleColor(static_cast<int>(rarity)); }
  // "RRGGBB", upper case, no leading sign.
  static std::string GetRaritySimpleColorHex(int rarity);
  static std::string GetRaritySimpleColorHex(Rarity rarity) {
    return GetRaritySimpleColorHex(static_cast<int>(rarity));
  }
  // Colour tag and opening font tag; the caller appends its text.
  static std::string GetRarityMaterialForText(int rarity);
  static std::string GetRarityMaterialForText(Rarity rarity) {
    return GetRarityMaterialForText(static_cast<int>(rarity));
  }

 private:
  // Array index of a rarity: COMMON's for anything outside 2-7.
  static int Index(int rarity) { return rarity >= 2 && rarity <= 7 ? rarity - 1 : 0; }
};

}  // namespace Skarnvald
