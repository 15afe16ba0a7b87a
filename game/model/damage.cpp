/*
 * Converts damage types to and from text through one constant table shared by the three look-ups.
 */
#include "game/model/damage.h"

#include "game/model/type_text_table.h"

namespace Skarnvald {
namespace {

using T = Damage::Type;
// The optional fourth column is a second accepted spelling, used for reading only: "magic" reads
// as MAGICAL, but MAGICAL is written as "magical".
constexpr detail::TypeText<T> kTable[] = {
    {T::NONE, "NONE", ""},
    {T::NORMAL, "NORMAL", "normal"},
    {T::RANGED, "RANGED", "ranged"},
    {T::PIERCING, "PIERCING", "piercing"},
    {T::LIGHTNING, "LIGHTNING", "lightning"},
    {T::FIRE, "FIRE", "fire"},
    {T::ICE, "ICE", "ice"},
    {T::ACID, "ACID", "acid"},
    {T::MAGICAL, "MAGICAL", "magical", "magic"},
    {T::TOXIC, "TOXIC", "toxic"},
    {T::DRAIN, "DRAIN", "drain"},
};

}  // namespace

Damage::Type Damage::GetTypeFromString(std::string_view text) { return detail::TypeFromText<T>(kTable, text, T::NONE); }
std::string_view Damage::GetString(Type type) { return detail::TextOfType<T>(kTable, type); }
std::string_view Damage::GetName(Type type) { return detail::NameOfType<T>(kTable, type); }

}  // namespace Skarnvald
