/*
 * Maps the alliance types to the server's texts and to their declared names through one table that
 * the three lookups share.
 */
#include "game/model/alliance.h"

#include "game/model/type_text_table.h"

namespace Skarnvald {
namespace {

using T = Alliance::Type;
// Each row holds the value, its declared name and the server's text, which is empty for NONE.
constexpr detail::TypeText<T> kTable[] = {
    {T::NONE, "NONE", ""},
    {T::ORDER, "ORDER", "order"},
    {T::CHAOS, "CHAOS", "chaos"},
    {T::DEATH, "DEATH", "death"},
    {T::DESTRUCTION, "DESTRUCTION", "destruction"},
};

}  // namespace

Alliance::Type Alliance::GetTypeFromString(std::string_view text) {
  return detail::TypeFromText<T>(kTable, text, T::NONE);
}
std::string_view Alliance::GetString(Type type) { return detail::TextOfType<T>(kTable, type); }
std::string_view Alliance::GetName(Type type) { return detail::NameOfType<T>(kTable, type); }

}  // namespace Skarnvald
