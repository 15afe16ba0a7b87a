/*
 * Checks the JSON helper from both ends: exact output text for writing and formatting, and values,
 * empty results or log lines for reading. The round-trip test joins the two, sending serialized
 * text back through the engine's parser and then through Deserialize. Tests that expect a warning
 * create a log capture before the call under test, and the enum tests rely on a small enumeration
 * declared here together with its entry table.
 */
#include "game/model/json_helper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/testing/log_capture.h"

namespace Skarnvald {

// The jump from 1 to 4 leaves 2 undeclared, so a test can ask for a number inside the range that
// has no name.
enum class Mode { NONE = 0, SOLO = 1, PARTY = 4 };
inline constexpr engine::EnumEntry<Mode> kModeEntries[] = {SKV_ENUM_ENTRY(Mode, NONE), SKV_ENUM_ENTRY(Mode, SOLO),
                                                           SKV_ENUM_ENTRY(Mode, PARTY)};
// The argument's value is unused; its type alone selects this overload, which hands out the table
// for Mode.
constexpr std::span<const engine::EnumEntry<Mode>> EnumEntries(Mode) { return kModeEntries; }

namespace {

TEST(JsonHelperTest, SerializeKeepsInsertionOrderAndKinds) {
  JsonObject command{{"cmd", "place-unit-board"}, {"unitId", "u7"}, {"x", 3}, {"ok", true}};
  command["speed"] = 1.5;
  command["cmd"] = "swap-units";  // replaced in place, order kept
  command["list"] = JsonValue::Array{1, nullptr, "a", JsonObject{{"z", -2}}};
  EXPECT_EQ(JsonHelper::Serialize(command),
            R"({"cmd":"swap-units","unitId":"u7","x":3,"ok":true,"speed":1.5,"list":[1,null,"a",{"z":-2}]})");
  EXPECT_EQ(JsonHelper::Serialize(JsonValue()), "null");
  EXPECT_EQ(JsonHelper::Serialize(JsonObject{}), "{}");
  EXPECT_EQ(JsonHelper::Serialize(std::nan("")), "null");
  EXPECT_EQ(JsonHelper::Serialize(std::numeric_limits<double>::infinity()), "null");
}

TEST(JsonHelperTest, SerializedTextReadsBackThroughTheReader) {
  // Mixes what an escaper can get wrong: quotes, backslashes, control characters, and UTF-8
  // characters of two and four bytes. It serves as a value and as a key, since both need escaping.
  const std::string nasty = "quote\" back\\slash \x01\x1f tab\t nl\n ünï 𝄞 </end>";
  // 0.1 and 1.0 / 3.0 have no exact binary form, so the equality checks below fail if digits are
  // lost. The shift starts from a 64-bit one because shifting a plain int by 62 is undefined.
  JsonObject obj{{"name", nasty}, {nasty, 0.1}, {"third", 1.0 / 3.0}, {"big", std::int64_t{1} << 62}};
  std::string text = JsonHelper::Serialize(obj);
  EXPECT_EQ(text.find('\n'), std::string::npos);
  std::string error;
  engine::Json parsed = engine::Json::Parse(text, &error);
  ASSERT_TRUE(parsed.IsObject()) << error << " in " << text;
  EXPECT_EQ(parsed["name"].GetString(), nasty);
  EXPECT_EQ(parsed[nasty].GetDouble(), 0.1);
  EXPECT_EQ(parsed["third"].GetDouble(), 1.0 / 3.0);
  EXPECT_EQ(parsed["big"].GetInt64(), std::int64_t{1} << 62);
  // and the whole value round-trips
  EXPECT_EQ(JsonHelper::Deserialize(text), JsonValue(obj));
}

TEST(JsonHelperTest, DeserializeFailuresGiveNull) {
  // The closing brace is absent, so the whole text is rejected; the member already read is not
  // returned.
  EXPECT_TRUE(JsonHelper::Deserialize(R"({"a":1)").IsNull());
  EXPECT_TRUE(JsonHelper::Deserialize("").IsNull());
  JsonValue v = JsonHelper::Deserialize(R"({"b":[1,2.5,"x",false,null],"a":{}})");
  ASSERT_TRUE(v.IsObject());
  auto members = v.Get<JsonObject>();
  EXPECT_EQ(members->begin()->first, "b");  // document order
  EXPECT_TRUE(v.Find("b")->Get<JsonValue::Array>()->at(0).IsInt());
  EXPECT_TRUE(v.Find("b")->Get<JsonValue::Array>()->at(1).IsDouble());
}

TEST(JsonHelperTest, TypedDeserializeWarnsOnlyForBadText) {
  engine::LogCapture log;
  EXPECT_FALSE(JsonHelper::Deserialize<JsonObject>("{oops").has_value());
  ASSERT_EQ(log.Count(engine::LogLevel::Warning), 1u);
  // rfind with position 0 can match only at the start, so a result of 0 means the line begins with
  // this prefix; the reason after it is left open.
  EXPECT_EQ(log.lines()[0].second.rfind("Invalid json, exception while parsing: ", 0), 0u);
  EXPECT_FALSE(JsonHelper::Deserialize<JsonObject>("[1]").has_value());  // valid, wrong kind
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
  auto list = JsonHelper::Deserialize<JsonValue::Array>("[1,2]");
  ASSERT_TRUE(list.has_value());
  EXPECT_EQ(list->size(), 2u);
}

TEST(JsonHelperTest, TypedListsAndVectors) {
  JsonValue mixed = JsonValue::Array{"a", 3, "b"};
  EXPECT_EQ(JsonHelper::ToTypedList<std::string>(mixed), (std::vector<std::string>{"a", "b"}));
  engine::LogCapture log;
  EXPECT_TRUE(JsonHelper::ToTypedList<std::string>(JsonValue("x")).empty());
  // The value is shown as serialized JSON, so the quotes around x belong to the message.
  EXPECT_TRUE(log.Contains("Attempt to convert \"x\" into List<object>"));

  auto v3 = JsonHelper::Vector3FromList(JsonValue::Array{1.5, 2, -3.25});  // integers count as numbers
  ASSERT_TRUE(v3.has_value());
  EXPECT_EQ(v3->y, 2.0f);
  EXPECT_EQ(v3->z, -3.25f);
  EXPECT_FALSE(JsonHelper::Vector4FromList(JsonValue::Array{1.0, 2.0, 3.0}).has_value());
  // The string "2" is not converted to a number, so the list is refused as a whole.
  EXPECT_FALSE(JsonHelper::Vector2FromList(JsonValue::Array{1.0, "2"}).has_value());
  auto back = JsonHelper::QuaternionFromList(JsonHelper::ToList(engine::Quaternion(0.5f, 0, 0, 1)));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->x, 0.5f);

  auto arr = JsonHelper::ArrayFromList<std::string>(JsonValue::Array{"a", nullptr});
  ASSERT_TRUE(arr.has_value());
  EXPECT_FALSE((*arr)[1].has_value());
  EXPECT_FALSE(JsonHelper::ArrayFromList<std::string>(JsonValue::Array{"a", 1}).has_value());
}

TEST(JsonHelperTest, EnumsByNumberAndExactName) {
  EXPECT_EQ(JsonHelper::EnumFromInteger<Mode>(4), Mode::PARTY);
  EXPECT_EQ(JsonHelper::EnumFromInteger<Mode>(2), Mode::NONE);
  EXPECT_EQ(JsonHelper::EnumFromObject<Mode>(JsonValue("SOLO")), Mode::SOLO);
  EXPECT_EQ(JsonHelper::EnumFromObject<Mode>(JsonValue("solo")), Mode::NONE);
  // The number 1 would give SOLO through EnumFromInteger, but EnumFromObject reads only strings
  // and falls back to the default.
  EXPECT_EQ(JsonHelper::EnumFromObject<Mode>(JsonValue(1)), Mode::NONE);
  // An unknown name becomes NONE instead of being skipped, so results line up with the input by
  // index.
  EXPECT_EQ(JsonHelper::EnumArrayFromList<Mode>(JsonValue::Array{"PARTY", "x"}),
            (std::vector<Mode>{Mode::PARTY, Mode::NONE}));
}

TEST(JsonHelperTest, FormatJsonLayout) {
  // The comma inside "x, y" causes no line break, while the one between 1 and 2 does.
  EXPECT_EQ(JsonHelper::FormatJson(R"({"a":[1,2],"b":"x, y"})"),
            "{\n"
            "    \"a\": [\n"
            "        1,\n"
            "        2\n"
            "    ],\n"
            "    \"b\": \"x, y\"\n"
            "}");
  // an escaped quote does not end the string; an escaped backslash before a quote does
  EXPECT_EQ(JsonHelper::FormatJson(R"({"s":"a\"{,}","t":"c\\"})"),
            "{\n    \"s\": \"a\\\"{,}\",\n    \"t\": \"c\\\\\"\n}");
}

TEST(JsonHelperTest, FormatJsonNeverIndentsBelowTheMargin) {
  // Both closers write a line break at level 0 with no indent, and the comma breaks the line again
  // before 1.
  EXPECT_EQ(JsonHelper::FormatJson("]],1"), "\n]\n],\n1");
  // The stray closer leaves the level at 0, so the opener after it indents by exactly one step,
  // four spaces.
  EXPECT_EQ(JsonHelper::FormatJson("}{"), "\n}{\n    ");
}

}  // namespace
}  // namespace Skarnvald
