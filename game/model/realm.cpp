/*
 * Turns realm names from JSON into Realm values, keeping the sent text even when it maps to no
 * known type.
 */
#include "game/model/realm.h"

#include "game/model/json_token.h"

namespace Skarnvald {

Realm::RealmType Realm::GetRealmTypeFromID(std::string_view text) {
  return text == "ostrel" ? RealmType::OSTREL : RealmType::NONE;
}

Realm Realm::RealmFromToken(const engine::Json& token) {
  Realm realm;
  if (auto v = token["name"]; v.NotNull()) realm.TypeID = v.GetString();
  // Without a name this classifies the empty default, which gives NONE.
  realm.Type = GetRealmTypeFromID(realm.TypeID);
  return realm;
}

std::vector<Realm> Realm::RealmsFromToken(const engine::Json& token) {
  std::vector<Realm> out;
  for (const auto& element : token.Elements()) {
    // An unknown name is no reason to skip an element.
    if (element.IsObject() && JsonToken::HasValues(element)) out.push_back(RealmFromToken(element));
  }
  return out;
}

}  // namespace Skarnvald
