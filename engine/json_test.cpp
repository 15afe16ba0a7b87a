#include "engine/json.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Json, ParseFailureIsAValue) {
  std::string error;
  Json j = Json::Parse("{\"a\": [1, 2", &error);
  EXPECT_TRUE(j.IsMissing());
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(j["a"].NotNull());
  EXPECT_EQ(j["a"][0].GetInt(7), 7);
}

TEST(Json, ViewKeepsDocumentAlive) {
  Json inner;
  {
    Json doc = Json::Parse(R"({"units":[{"id":"u1","hp":12.75}]})");
    inner = doc["units"][0];
  }
  EXPECT_EQ(inner["id"].GetString(), "u1");
  EXPECT_DOUBLE_EQ(inner["hp"].GetDouble(), 12.75);
  EXPECT_EQ(inner["hp"].GetInt(), 12);
}

TEST(Json, KindsAndConversions) {
  Json j = Json::Parse(R"({"i":5,"d":2.5,"s":"17","b":true,"n":null,"e":"","o":{"x":1,"y":2},"big":18446744073709551615})");
  EXPECT_TRUE(j["i"].IsInt());
  EXPECT_TRUE(j["d"].IsDouble());
  EXPECT_EQ(j["s"].GetInt(), 17);
  EXPECT_EQ(j["i"].GetString(), "5");
  EXPECT_TRUE(j["b"].GetBool());
  EXPECT_TRUE(j["n"].IsNull());
  EXPECT_FALSE(j["n"].NotNull());
  EXPECT_TRUE(j["e"].NotNull());
  EXPECT_FALSE(j["missing"].NotNull());
  EXPECT_EQ(j["big"].GetInt64(-1), -1);
  auto members = j["o"].Members();
  ASSERT_EQ(members.size(), 2u);
  EXPECT_EQ(members[0].first, "x");
  EXPECT_EQ(members[1].first, "y");
  EXPECT_EQ(j["o"].ToString(), R"({"x":1,"y":2})");
  EXPECT_EQ(j["o"].size(), 2u);
}

TEST(Json, ForEachWalksInDocumentOrderAndCopiesStayValid) {
  Json j = Json::Parse(R"({"a":1,"b":[10,"x",null],"a":2,"c":{"d":true}})");
  std::vector<std::string> keys;
  Json kept;
  j.ForEachMember([&](std::string_view key, const Json& value) {
    keys.emplace_back(key);
    if (key == "b") kept = value;
  });
  EXPECT_EQ(keys, (std::vector<std::string>{"a", "b", "a", "c"}));
  std::vector<Json::Type> types;
  kept.ForEachElement([&](const Json& value) { types.push_back(value.type()); });
  EXPECT_EQ(types, (std::vector<Json::Type>{Json::Type::Int, Json::Type::String, Json::Type::Null}));
  j = Json();  // the copy keeps the document alive
  EXPECT_EQ(kept[1].GetString(), "x");
  int calls = 0;
  kept.ForEachMember([&](std::string_view, const Json&) { ++calls; });
  Json().ForEachElement([&](const Json&) { ++calls; });
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace engine
