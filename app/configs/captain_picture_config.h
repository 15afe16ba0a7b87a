#pragma once
// Portrait and trait pictures of the captains. Sprites are content names ("" for none).
#include <string>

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
};

}  // namespace Skarnvald
