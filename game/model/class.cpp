/*
 * Converts unit classes to and from the server's text and their declared names. All three
 * functions pass the same constant table to the shared look-up templates, so one row serves every
 * direction.
 */
#include "game/model/class.h"

#include "game/model/type_text_table.h"

namespace Skarnvald {
namespace {

using T = Class::Type;
// A new class needs a row here besides its enum value; without one its text reads as NONE and both
// its strings come back empty.
constexpr detail::TypeText<T> kTable[] = {
    {T::NONE, "NONE", ""},
    {T::ASSASSIN, "ASSASSIN", "assassin"},
    {T::BERZERKER, "BERZERKER", "berzerker"},
    {T::DEATH_WARDEN, "DEATH_WARDEN", "death_warden"},
    {T::FIGHTER, "FIGHTER", "fighter"},
    {T::GENERAL, "GENERAL", "general"},
    {T::GUARD, "GUARD", "guard"},
    {T::HUNTER, "HUNTER", "hunter"},
    {T::PRIEST, "PRIEST", "priest"},
    {T::SHAMAN, "SHAMAN", "shaman"},
    {T::SWARM, "SWARM", "swarm"},
    {T::DRUMBELLOW, "DRUMBELLOW", "drumbellow"},
    {T::WARLOCK, "WARLOCK", "warlock"},
    {T::WIZARD, "WIZARD", "wizard"},
};

}  // namespace

Class::Type Class::GetTypeFromString(std::string_view text) { return detail::TypeFromText<T>(kTable, text, T::NONE); }
std::string_view Class::GetString(Type type) { return detail::TextOfType<T>(kTable, type); }
std::string_view Class::GetName(Type type) { return detail::NameOfType<T>(kTable, type); }

}  // namespace Skarnvald
