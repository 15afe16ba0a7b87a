#include "app/configs/captain_picture_config.h"

namespace Skarnvald {

namespace {
using C = CaptainPictureConfig;
constexpr std::string C::*kIcons[] = {&C::vaelorinPrime, &C::vethrisa,   &C::ordruggOne, &C::syrrene,
                                      &C::elowick,       &C::gnashcrown, &C::zhaoloch,   &C::lordVaelorinSkarreth,
                                      &C::yllebrand};
constexpr std::string C::*kTraits[] = {
    &C::vaelorinPrimeTrait, &C::vethrisaTrait, &C::ordruggOneTrait,           &C::syrreneTrait,  &C::elowickTrait,
    &C::gnashcrownTrait,    &C::zhaolochTrait, &C::lordVaelorinSkarrethTrait, &C::yllebrandTrait};
int Index(Captain::CaptainType captain) {
  int v = static_cast<int>(captain);
  return v >= 1 && v <= 9 ? v - 1 : -1;
}
}  // namespace

const std::string& CaptainPictureConfig::GetCaptainIcon(Captain::CaptainType captain) const {
  int i = Index(captain);
  return i < 0 ? emptyIconFrame : this->*kIcons[i];
}

const std::string& CaptainPictureConfig::GetCaptainTraitIcon(Captain::CaptainType captain) const {
  int i = Index(captain);
  return i < 0 ? ordruggOneTrait : this->*kTraits[i];
}

}  // namespace Skarnvald
