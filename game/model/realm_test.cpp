/*
 * Checks that a realm name is matched exactly and that lists drop only elements without content.
 */
#include "game/model/realm.h"

#include <gtest/gtest.h>

namespace Skarnvald {
namespace {

TEST(RealmTest, ReadsTheRealmName) {
  const struct {
    const char* json;
    Realm::RealmType type;
    const char* id;
  } cases[] = {
      {R"({"name":"ostrel"})", Realm::RealmType::OSTREL, "ostrel"},
      {R"({"name":"Ostrel"})", Realm::RealmType::NONE, "Ostrel"},
      {R"({"name":"verdance"})", Realm::RealmType::NONE, "verdance"},
      {R"({"name":null})", Realm::RealmType::NONE, ""},
      {R"({})", Realm::RealmType::NONE, ""},
      {R"(null)", Realm::RealmType::NONE, ""},
  };
  for (const auto& c : cases) {
    Realm realm = Realm::RealmFromToken(engine::Json::Parse(c.json));
    // "Ostrel" differs from the known name by one capital, so it gives NONE while TypeID keeps the
    // text as sent.
    EXPECT_EQ(realm.Type, c.type) << c.json;
    EXPECT_EQ(realm.TypeID, c.id) << c.json;
  }
}

TEST(RealmTest, ListSkipsNullAndEmpty) {
  auto realms = Realm::RealmsFromToken(engine::Json::Parse(R"([{"name":"ostrel"},null,{},{"name":"x"}])"));
  // Two of the four elements go, null and the empty object; "x" stays although its type is
  // unknown.
  ASSERT_EQ(realms.size(), 2u);
  EXPECT_EQ(realms[0].Type, Realm::RealmType::OSTREL);
  EXPECT_EQ(realms[1].TypeID, "x");
}

}  // namespace
}  // namespace Skarnvald
