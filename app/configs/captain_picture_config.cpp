/*
 * Looks up a captain's portrait or trait sprite name, and fills those names from a JSON asset.
 * Both getters turn the captain's numeric value into a table position and follow a pointer to
 * member to the string. Read goes the other way, from the asset's key to the member, through a
 * separate table of names. A captain therefore appears in three tables that have to agree.
 */
#include "app/configs/captain_picture_config.h"

#include <string_view>
#include <utility>

#include "engine/core/log.h"

namespace Skarnvald {

namespace {
using C = CaptainPictureConfig;
// The order follows the captain type's values from 1 to 9, so value 9 reads entry 8, yllebrand.
// Reordering entries would show the wrong captain's picture.
constexpr std::string C::*kIcons[] = {&C::vaelorinPrime, &C::vethrisa,   &C::ordruggOne, &C::syrrene,
                                      &C::elowick,       &C::gnashcrown, &C::zhaoloch,   &C::lordVaelorinSkarreth,
                                      &C::yllebrand};
constexpr std::string C::*kTraits[] = {
    &C::vaelorinPrimeTrait, &C::vethrisaTrait, &C::ordruggOneTrait,           &C::syrreneTrait,  &C::elowickTrait,
    &C::gnashcrownTrait,    &C::zhaolochTrait, &C::lordVaelorinSkarrethTrait, &C::yllebrandTrait};
constexpr std::pair<std::string_view, std::string C::*> kFields[] = {
    {"emptyIconFrame", &C::emptyIconFrame},
    {"vaelorinPrime", &C::vaelorinPrime},
    {"vethrisa", &C::vethrisa},
    {"ordruggOne", &C::ordruggOne},
    {"syrrene", &C::syrrene},
    {"elowick", &C::elowick},
    {"gnashcrown", &C::gnashcrown},
    {"zhaoloch", &C::zhaoloch},
    {"lordVaelorinSkarreth", &C::lordVaelorinSkarreth},
    {"yllebrand", &C::yllebrand},
    {"vaelorinPrimeTrait", &C::vaelorinPrimeTrait},
    {"vethrisaTrait", &C::vethrisaTrait},
    {"ordruggOneTrait", &C::ordruggOneTrait},
    {"syrreneTrait", &C::syrreneTrait},
    {"elowickTrait", &C::elowickTrait},
    {"gnashcrownTrait", &C::gnashcrownTrait},
    {"zhaolochTrait", &C::zhaolochTrait},
    {"lordVaelorinSkarrethTrait", &C::lordVaelorinSkarrethTrait},
    {"yllebrandTrait", &C::yllebrandTrait},
};
// The -1 tells the getters to use their fallback; 0 and 10 both give it.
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

// Fields are replaced one by one and never reset first, so a key that is absent or rejected leaves
// its member with the value it had before the call.
int CaptainPictureConfig::Read(const engine::Json& config) {
  if (!config.IsObject()) {
    engine::Log::Error(std::string("CaptainPictureConfig | '") + ADDRESS +
                       "' is not an object: captains are shown without pictures");
    return 0;
  }
  int read = 0;
  for (const auto& [key, value] : config.Members()) {
    std::string C::*field = nullptr;
    for (const auto& [name, member] : kFields)
      if (key == name) field = member;
    // The order of the tests matters: an unknown key is reported as such whatever its value, and
    // the string is looked at only once IsString has passed. An empty string is rejected like a
    // number.
    const char* error = !field                                               ? "unknown field"
                        : !value.IsString() || value.GetStringView().empty() ? "expected a sprite name"
                                                                             : nullptr;
    if (error) {
      engine::Log::Error(std::string("CaptainPictureConfig | '") + ADDRESS + "' field '" + key + "': " + error);
      continue;
    }
    this->*field = value.GetString();
    ++read;
  }
  return read;
}

}  // namespace Skarnvald
