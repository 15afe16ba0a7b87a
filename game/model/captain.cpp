/*
 * Turns captain JSON into Captain objects and maps captain types to and from their texts. A list
 * is filtered element by element and each accepted object goes through CaptainFromToken, which
 * resolves the type through the same table the public look-ups use. Fields that are null in the
 * JSON keep the defaults declared in the class.
 */
#include "game/model/captain.h"

#include "game/model/json_token.h"
#include "game/model/type_text_table.h"

namespace Skarnvald {
namespace {

using C = Captain::CaptainType;
// Each row holds the type, its declared name and its text id. The id can't be derived from the
// name: ORDRUGG is sent as "ordrugg_one".
constexpr detail::TypeText<C> kTable[] = {
    {C::NONE, "NONE", ""},
    {C::VAELORIN_PRIME, "VAELORIN_PRIME", "vaelorin_prime"},
    {C::VETHRISA, "VETHRISA", "vethrisa"},
    {C::ORDRUGG, "ORDRUGG", "ordrugg_one"},
    {C::SYRRENE, "SYRRENE", "syrrene_vexmire"},
    {C::ELOWICK, "ELOWICK", "elowick"},
    {C::GNASHCROWN, "GNASHCROWN", "gnashcrown"},
    {C::ZHAOLOCH, "ZHAOLOCH", "zhaoloch"},
    {C::LORD_VAELORIN_SKARRETH, "LORD_VAELORIN_SKARRETH", "lord_vaelorin_on_skarreth"},
    {C::YLLEBRAND, "YLLEBRAND", "yllebrand"},
};

}  // namespace

Captain::CaptainType Captain::GetTypeFromStringID(std::string_view text) {
  return detail::TypeFromText<C>(kTable, text, C::NONE);
}
std::string_view Captain::GetStringID(CaptainType type) { return detail::TextOfType<C>(kTable, type); }
std::string_view Captain::GetTypeName(CaptainType type) { return detail::NameOfType<C>(kTable, type); }

CaptainList Captain::CaptainsFromToken(const engine::Json& token) {
  CaptainList out;
  for (const auto& element : token.Elements()) {
    if (element.IsObject() && JsonToken::HasValues(element)) out.push_back(CaptainFromToken(element));
  }
  return out;
}

std::shared_ptr<Captain> Captain::CaptainFromToken(const engine::Json& token) {
  auto captain = std::make_shared<Captain>();
  if (auto v = token["type"]; v.NotNull()) {
    // The raw text is kept even when the look-up below yields NONE, so an unknown id can still be
    // read from the captain.
    captain->TypeStringID = v.GetString();
    captain->Type = GetTypeFromStringID(captain->TypeStringID);
  }
  if (auto v = token["health"]; v.NotNull()) captain->Health = v.GetInt();
  if (auto v = token["gold"]; v.NotNull()) captain->Gems = v.GetInt();
  if (auto v = token["name"]; v.NotNull()) captain->Name = v.GetString();
  if (auto v = token["alliance"]; v.NotNull()) captain->Alliance = Alliance::GetTypeFromString(v.GetStringView());
  if (auto v = token["faction"]; v.NotNull()) captain->Faction = Faction::GetTypeFromString(v.GetStringView());
  // The number is cast without a range check, so StartingUnit can hold a value that UnitType
  // doesn't declare.
  if (auto v = token["commander_id"]; v.NotNull()) captain->StartingUnit = static_cast<Unit::UnitType>(v.GetInt());
  return captain;
}

}  // namespace Skarnvald
