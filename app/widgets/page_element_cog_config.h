#pragma once
// The cog pictures and their shadows, indexed alike (sprite names).
#include <string>
#include <vector>

namespace Skarnvald {

struct PageElementCogConfig {
  std::vector<std::string> cogSprites;
  std::vector<std::string> cogSpriteShadows;
};

}  // namespace Skarnvald
