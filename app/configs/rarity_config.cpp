/*
 * Computes the colours and rich-text tags of each rarity from constant tables, without using any
 * of the config's loaded art.
 */
#include "app/configs/rarity_config.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace Skarnvald {

engine::Color RarityConfig::GetRaritySimpleColor(int rarity) {
  static constexpr engine::Color kColors[] = {
      {0.56f, 0.50f, 0.45f}, {0.25f, 0.70f, 0.00f}, {0.62f, 0.35f, 0.08f}, {0.71f, 0.70f, 0.80f},
      {0.99f, 0.79f, 0.31f}, {0.75f, 0.15f, 0.17f}, {0.57f, 0.15f, 0.56f},
  };
  return kColors[Index(rarity)];
}

// Each channel is clamped, scaled to 0-255 and rounded, so it always fits two hex digits. For
// COMMON, 0.56 becomes 143, or 8F, and the whole colour 8F8073.
std::string RarityConfig::GetRaritySimpleColorHex(int rarity) {
  engine::Color c = GetRaritySimpleColor(rarity);
  auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return fmt::format("{:02X}{:02X}{:02X}", channel(c.r), channel(c.g), channel(c.b));
}

std::string RarityConfig::GetRarityMaterialForText(int rarity) {
  static constexpr const char* kMaterials[] = {"Common", "Uncommon",  "Rare",    "SuperRare",
                                               "Epic",   "Legendary", "Mythical"};
  // A rarity outside 1-7 leaves the material name empty here, so the path ends at the slash.
  std::string material = rarity >= 1 && rarity <= 7 ? kMaterials[rarity - 1] : "";
  std::string color = rarity == static_cast<int>(Rarity::SUPER_RARE) ? "<color=#BBBBBB>" : "<color=white>";
  return color + "<font=\"Futura SDF\" material=\"RarityMaterials/" + material + "\">";
}

}  // namespace Skarnvald
