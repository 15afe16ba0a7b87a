#pragma once
// The enumeration names of the effect types, for log lines and the pool's node names.
#include <string>
#include <string_view>

#include "game/helpers/address_config.h"

namespace Skarnvald {

// "NONE" for 0, the enumerator's name for 1..103, the number for anything else.
std::string EffectTypeName(AddressConfig::EffectType type);
// The type of an enumerator's name; false for any other text.
bool EffectTypeFromName(std::string_view name, AddressConfig::EffectType& type);

}  // namespace Skarnvald
