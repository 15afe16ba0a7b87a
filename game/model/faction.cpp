/*
 * Converts factions to and from text and tells which alliance each belongs to. The text functions
 * search a table of rows, whereas the alliance is read from a separate array by the faction's
 * number, so a new faction needs an entry in both.
 */
#include "game/model/faction.h"

#include <iterator>

#include "game/model/type_text_table.h"

namespace Skarnvald {
namespace {

using T = Faction::Type;
using A = Alliance::Type;

// Rows carry their own type value; the alliance array below relies on position instead.
constexpr detail::TypeText<T> kTable[] = {
    {T::NONE, "NONE", ""},
    {T::GRAVHORN, "GRAVHORN", "gravhorn"},
    {T::MORVESSA, "MORVESSA", "morvessa"},
    {T::CINDERVOLKS, "CINDERVOLKS", "cindervolks"},
    {T::MARAVESH_UNDERSAL, "MARAVESH_UNDERSAL", "maravesh_undersal"},
    {T::BRASSHOLTS, "BRASSHOLTS", "brassholts"},
    {T::DRAGGOTH, "DRAGGOTH", "draggoth"},
    {T::VRASMOTH, "VRASMOTH", "vrasmoth"},
    {T::ZOLCARI, "ZOLCARI", "zolcari"},
    {T::KREVVIN, "KREVVIN", "krevvin"},
    {T::VESSALINE, "VESSALINE", "vessaline"},
    {T::HALVAREN_ETERNALS, "HALVAREN_ETERNALS", "halvaren_eternals"},
    {T::FERROWYN, "FERROWYN", "ferrowyn"},
    {T::ULVEXIS, "ULVEXIS", "ulvexis"},
};

// Indexed by faction value 0-13.
constexpr A kAlliance[] = {A::NONE,  A::CHAOS, A::ORDER, A::ORDER, A::ORDER, A::ORDER, A::CHAOS,
                           A::CHAOS, A::ORDER, A::CHAOS, A::CHAOS, A::ORDER, A::ORDER, A::CHAOS};

}  // namespace

Faction::Type Faction::GetTypeFromString(std::string_view text) {
  return detail::TypeFromText<T>(kTable, text, T::NONE);
}

Alliance::Type Faction::GetAlliance(Type faction) {
  const int value = static_cast<int>(faction);
  // Bounds are tested before indexing because a cast can produce any number: -1 and 14 both give
  // NONE. DRAGGOTH, value 6, passes and reads CHAOS from the seventh element.
  if (value < 0 || value >= static_cast<int>(std::size(kAlliance))) return A::NONE;
  return kAlliance[value];
}

std::string_view Faction::GetString(Type type) { return detail::TextOfType<T>(kTable, type); }
std::string_view Faction::GetName(Type type) { return detail::NameOfType<T>(kTable, type); }

}  // namespace Skarnvald
