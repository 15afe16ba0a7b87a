#pragma once
// Portrait and trait pictures of the captains. Sprites are content names ("" for none).
#include <string>

#include "engine/data/json.h"
#include "game/model/captain.h"

namespace Skarnvald {

class CaptainPictureConfig {
 public:
  std::string emptyIconFrame;
  std::string vaelorinPrime, vethrisa, ordruggOne, syrrene, elowick, gnashcrown, zhaoloch, lordVaelorinSkarreth,
      yllebrand;
  std::string vaelorinPrimeTrait, vethrisaTrait, ordruggOneTrait, syrreneTrait, elowickTrait, gnashcrownTrait,
      zhaolochTrait, lordVaelorinSkarrethTrait, yllebrandTrait;

  // emptyIconFrame for NONE and any value outside 1-9.
  const std::string& GetCaptainIcon(Captain::CaptainType captain) const;
  // ordruggOneTrait for ORDRUGG and any value outside 1-9.
  const std::string& GetCaptainTraitIcon(Captain::CaptainType captain) const;

  // The content asset: one key per field ({"emptyIconFrame": ..., "vaelorinPrime": ...,
  // "vaelorinPrimeTrait": ...}). An unknown key or a value that is not a sprite name is
  // logged and left out; returns the number of fields read.
  static constexpr const char* ADDRESS = "UI/Captain Picture Config";
  int Read(const engine::Json& config);
};

}  // namespace Skarnvald
