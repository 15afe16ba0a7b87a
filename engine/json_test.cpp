/*
 * Checks the JSON views from the outside: failed parses, conversions, walks, and above all
 * lifetime. The lifetime tests hold views after their parent is gone, parse again while old views
 * live, and drop views on other threads, which exercises the document recycling behind Parse.
 */
#include "engine/json.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

TEST(Json, ParseFailureIsAValue) {
  std::string error;
  // The text ends inside the array, so the parse fails as a whole and the elements already read
  // are not available.
  Json j = Json::Parse("{\"a\": [1, 2", &error);
  EXPECT_TRUE(j.IsMissing());
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(j["a"].NotNull());
  // Lookups on a missing view give missing views, so a chain needs no checks and ends in the
  // caller's default.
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
  // The double 12.75 is truncated towards zero, not rounded to 13.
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
  // An empty string is still a present value; only missing and null fail NotNull.
  EXPECT_TRUE(j["e"].NotNull());
  EXPECT_FALSE(j["missing"].NotNull());
  // 18446744073709551615 is 2^64 - 1, above the int64 maximum, so the default comes back.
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
    // The view passed in is reused for the next member, so it is copied to outlast the call.
    if (key == "b") kept = value;
  });
  // The walk reports both "a" members, though a lookup by key would return just the first.
  EXPECT_EQ(keys, (std::vector<std::string>{"a", "b", "a", "c"}));
  std::vector<Json::Type> types;
  kept.ForEachElement([&](const Json& value) { types.push_back(value.type()); });
  EXPECT_EQ(types, (std::vector<Json::Type>{Json::Type::Int, Json::Type::String, Json::Type::Null}));
  j = Json();  // the copy keeps the document alive
  EXPECT_EQ(kept[1].GetString(), "x");
  int calls = 0;
  // `kept` is an array and Json() is missing, so neither walk calls its visitor.
  kept.ForEachMember([&](std::string_view, const Json&) { ++calls; });
  Json().ForEachElement([&](const Json&) { ++calls; });
  EXPECT_EQ(calls, 0);
}

// Documents are recycled once their last view is gone: a live view must never see a
// later parse, and a short text after a long one must not read the long one's tail.
TEST(Json, RecycledDocumentsKeepViewsApart) {
  std::string longText = R"({"list":[)";
  for (int i = 0; i < 2000; ++i) longText += std::to_string(i) + ",";
  // The closing 0 follows the loop's last comma, making 2001 elements: 0 to 1999, then 0.
  longText += R"(0],"tail":"long"})";
  Json kept = Json::Parse(longText)["list"];
  // `kept` still holds the long document, so this parse must get a different one.
  Json other = Json::Parse(R"({"tail":"short"})");
  EXPECT_EQ(kept.size(), 2001u);
  EXPECT_EQ(kept[1999].GetInt(), 1999);
  EXPECT_EQ(other["tail"].GetString(), "short");
  kept = Json();
  other = Json();
  for (int round = 0; round < 3; ++round) {
    Json big = Json::Parse(longText);
    EXPECT_EQ(big["list"][1500].GetInt(), 1500);
    big = Json();
    std::string error;
    // The unclosed object fails to parse, and its document must still be fit for the next parse.
    EXPECT_TRUE(Json::Parse(R"({"a":1)", &error).IsMissing());
    EXPECT_FALSE(error.empty());
    // Reuses a buffer that may still hold the long text after these three characters, so leftovers
    // must not be read.
    Json small = Json::Parse("[7]");
    EXPECT_EQ(small.size(), 1u);
    EXPECT_EQ(small[0].GetInt(), 7);
  }
}

// The last view of a document may go away on another thread while this one parses.
TEST(Json, ViewsReleasedOnOtherThreads) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < 200; ++i) {
        Json doc = Json::Parse("{\"t\":" + std::to_string(t) + ",\"i\":" + std::to_string(i) + "}");
        // The thread owns a copy of the view, so either its exit or the reset below drops the last
        // reference, depending on timing.
        std::thread release([view = doc["i"], i] { EXPECT_EQ(view.GetInt(), i); });
        doc = Json();
        release.join();
      }
    });
  }
  for (auto& thread : threads) thread.join();
}

}  // namespace
}  // namespace engine
