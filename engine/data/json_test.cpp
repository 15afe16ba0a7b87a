#include "engine/data/json.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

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
  Json j =
      Json::Parse(R"({"i":5,"d":2.5,"s":"17","b":true,"n":null,"e":"","o":{"x":1,"y":2},"big":18446744073709551615})");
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

// The walks step over each kind of value by its own size on the tape: every kind,
// placed before and after others, must leave the walk on the next key or element.
TEST(Json, WalksStepOverEveryKindOfValue) {
  struct Case {
    const char* value;
    Json::Type type;
  };
  const Case cases[] = {
      {R"("text")", Json::Type::String}, {R"("")", Json::Type::String},
      {"-12", Json::Type::Int},          {"18446744073709551615", Json::Type::Int},  // unsigned on the tape
      {"2.5", Json::Type::Double},       {"true", Json::Type::Bool},
      {"false", Json::Type::Bool},       {"null", Json::Type::Null},
      {"{}", Json::Type::Object},        {R"({"k":{"n":[1,2.5,"s"]},"l":3})", Json::Type::Object},
      {"[]", Json::Type::Array},         {R"([[1],{"x":"y"},null])", Json::Type::Array},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const std::string text =
        std::string(R"({"first":)") + c.value + R"(,"mid":7,"second":)" + c.value + R"(,"last":"end"})";
    Json j = Json::Parse(text);
    ASSERT_TRUE(j.IsObject());
    std::vector<std::string> keys;
    std::vector<Json::Type> types;
    j.ForEachMember([&](std::string_view key, const Json& value) {
      keys.emplace_back(key);
      types.push_back(value.type());
    });
    EXPECT_EQ(keys, (std::vector<std::string>{"first", "mid", "second", "last"}));
    ASSERT_EQ(types.size(), 4u);
    EXPECT_EQ(types[0], c.type);
    EXPECT_EQ(types[2], c.type);
    EXPECT_EQ(types[1], Json::Type::Int);
    EXPECT_EQ(types[3], Json::Type::String);
    EXPECT_EQ(j["last"].GetString(), "end");

    Json array = Json::Parse(std::string("[") + c.value + ",7," + c.value + R"(,"end"])");
    types.clear();
    array.ForEachElement([&](const Json& value) { types.push_back(value.type()); });
    EXPECT_EQ(types, (std::vector<Json::Type>{c.type, Json::Type::Int, c.type, Json::Type::String}));
  }
}

// The walks lend their values: copying or moving one out of a visit gives a view that
// holds the document, and the value the walk goes on with is not disturbed by it.
TEST(Json, ValuesLentByAWalkCanBeCopiedOrMovedOut) {
  std::vector<Json> kept;
  Json nestedKept;
  {
    Json doc = Json::Parse(R"({"a":{"b":[1,{"c":"deep"}]},"n":-42,"u":18446744073709551615,"d":-0.5,"s":"x"})");
    doc.ForEachMember([&](std::string_view key, const Json& value) {
      kept.push_back(value);
      if (key == "a") {
        value["b"].ForEachElement([&](const Json& element) {
          element.ForEachMember([&](std::string_view, const Json& inner) { nestedKept = inner; });
        });
        Json moved = std::move(const_cast<Json&>(value));  // a lent view is copied, not emptied
        EXPECT_TRUE(moved.IsObject());
        EXPECT_TRUE(value.IsObject());
      }
    });
    ASSERT_EQ(kept.size(), 5u);
  }
  // The document is gone but for the kept views.
  EXPECT_EQ(kept[0]["b"][1]["c"].GetString(), "deep");
  EXPECT_EQ(nestedKept.GetStringView(), "deep");
  EXPECT_EQ(kept[1].GetInt(), -42);
  EXPECT_EQ(kept[1].GetInt64(), -42);
  EXPECT_DOUBLE_EQ(kept[1].GetDouble(), -42.0);
  EXPECT_TRUE(kept[2].IsInt());
  EXPECT_EQ(kept[2].GetInt(9), 9);  // beyond int and int64
  EXPECT_DOUBLE_EQ(kept[2].GetDouble(), 18446744073709551615.0);
  EXPECT_DOUBLE_EQ(kept[3].GetDouble(), -0.5);
  EXPECT_EQ(kept[3].GetInt(), 0);
  EXPECT_EQ(kept[4].GetStringView(), "x");
  EXPECT_EQ(kept[4].GetDouble(3.0), 3.0);
}

// The tape layout the inline reads rely on, through every kind and nesting.
TEST(Json, InlineReadsAgreeWithTheDocument) {
  Json j = Json::Parse(R"([{"k":[[],{},[{}]],"v":true},false,null,"",12345678901234,1e300,"\u00e9\n"])");
  ASSERT_EQ(j.size(), 7u);
  std::vector<Json::Type> types;
  j.ForEachElement([&](const Json& v) { types.push_back(v.type()); });
  EXPECT_EQ(types, (std::vector<Json::Type>{Json::Type::Object, Json::Type::Bool, Json::Type::Null, Json::Type::String,
                                            Json::Type::Int, Json::Type::Double, Json::Type::String}));
  EXPECT_EQ(j[0]["k"].size(), 3u);
  EXPECT_EQ(j[0]["k"][2][0].size(), 0u);
  EXPECT_TRUE(j[0]["v"].GetBool());
  EXPECT_FALSE(j[1].GetBool(true));
  EXPECT_EQ(j[4].GetInt64(), 12345678901234);
  EXPECT_EQ(j[4].GetInt(7), 7);
  EXPECT_DOUBLE_EQ(j[5].GetDouble(), 1e300);
  EXPECT_EQ(j[6].GetStringView(), "\xc3\xa9\n");
  EXPECT_EQ(j[3].GetStringView(), "");
  EXPECT_TRUE(j[3].IsString());
  // A value's extent covers its nested values: the next element starts right after it.
  EXPECT_GT(j[0].Extent(), j[0]["k"].Extent());
  EXPECT_EQ(j[2].Extent(), 1u);
  EXPECT_EQ(j[4].Extent(), 2u);
  EXPECT_EQ(Json().Extent(), 0u);
  EXPECT_TRUE(j[7].IsMissing());
}

// Documents are recycled once their last view is gone: a live view must never see a
// later parse, and a short text after a long one must not read the long one's tail.
TEST(Json, RecycledDocumentsKeepViewsApart) {
  std::string longText = R"({"list":[)";
  for (int i = 0; i < 2000; ++i) longText += std::to_string(i) + ",";
  longText += R"(0],"tail":"long"})";
  Json kept = Json::Parse(longText)["list"];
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
    EXPECT_TRUE(Json::Parse(R"({"a":1)", &error).IsMissing());
    EXPECT_FALSE(error.empty());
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
