// The picture configs read from their content assets: names a config does not have and
// values that are not sprite names are logged and left out, the rest is kept.
#include <gtest/gtest.h>

#include <string>

#include "app/configs/captain_picture_config.h"
#include "app/configs/unit_picture_config.h"
#include "engine/data/json.h"
#include "engine/testing/log_capture.h"

namespace Skarnvald {
namespace {

// Runs each JSON text through a new config and compares the count of fields read, the number of
// errors logged and part of the message. The second half checks that accepted values reach the
// right getters.
TEST(PictureConfigs, TheUnitConfigKeepsKnownFieldsAndLogsTheRest) {
  struct Case {
    const char* json;
    int read;
    int errors;
    const char* mentions;  // in the logged error
  };
  const Case cases[] = {
      {R"({"ventrixIcon":"a","grubbinIllustration":"b","vindicarAbilityIcon":"c"})", 3, 0, ""},
      {R"({"ventrixIcon":"a","nobodyIcon":"x"})", 1, 1, "'nobodyIcon': no unit type has this field"},
      // GRUBBINS' fields are "grubbin...", never the type's own spelling.
      {R"({"grubbinsIcon":"x"})", 0, 1, "grubbinsIcon"},
      {R"({"ventrixIcon":7})", 0, 1, "expected a sprite name"},
      {R"({"ventrixIcon":""})", 0, 1, "expected a sprite name"},
      {R"(["ventrixIcon"])", 0, 1, "is not an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // Created before Read so that it catches the errors of this case, and anew in each pass so
    // that counts do not carry over.
    engine::LogCapture log;
    UnitPictureConfig config;
    EXPECT_EQ(config.Read(engine::Json::Parse(c.json)), c.read);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), std::size_t(c.errors));
    // The first case expects no error and has an empty text here, so there is no message to look
    // for.
    if (*c.mentions) {
      EXPECT_TRUE(log.Contains(c.mentions));
    }
    // The case with one good and one unknown key reads 1 and is skipped here, because its
    // ventrixIcon is rightly "a".
    if (c.read == 0) {
      EXPECT_EQ(config.GetUnitIcon(Unit::UnitType::VENTRIX), "") << "nothing taken from a bad field";
    }
  }
  UnitPictureConfig config;
  config.Read(engine::Json::Parse(R"({"ventrixIcon":"a","grubbinIllustration":"b","vindicarAbilityIcon":"c"})"));
  EXPECT_EQ(config.GetUnitIcon(Unit::UnitType::VENTRIX), "a");
  EXPECT_EQ(config.GetUnitIllustration(Unit::UnitType::GRUBBINS), "b");
  EXPECT_EQ(config.GetAbilityIcon(Unit::UnitType::VINDICAR), "c");
  // KESTRANE has no key in the JSON, so its icon stays empty.
  EXPECT_EQ(config.GetUnitIcon(Unit::UnitType::KESTRANE), "");
}

// Follows the same pattern for captains, without checking the message text. The bare string
// "vethrisa" is valid JSON but not an object, so it logs one error and reads nothing.
TEST(PictureConfigs, TheCaptainConfigKeepsKnownFieldsAndLogsTheRest) {
  struct Case {
    const char* json;
    int read;
    int errors;
  };
  const Case cases[] = {
      {R"({"emptyIconFrame":"e","yllebrand":"y","ordruggOneTrait":"t"})", 3, 0},
      {R"({"ordrugg":"o"})", 0, 1},  // the field is "ordruggOne"
      {R"({"vethrisa":["v"]})", 0, 1},
      {R"("vethrisa")", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    engine::LogCapture log;
    CaptainPictureConfig config;
    EXPECT_EQ(config.Read(engine::Json::Parse(c.json)), c.read);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), std::size_t(c.errors));
  }
  CaptainPictureConfig config;
  config.Read(engine::Json::Parse(R"({"emptyIconFrame":"e","yllebrand":"y","ordruggOneTrait":"t"})"));
  EXPECT_EQ(config.GetCaptainIcon(Captain::CaptainType::YLLEBRAND), "y");
  // NONE has no portrait of its own and gets the empty frame; the trait getter falls back to
  // ordruggOneTrait in the same way.
  EXPECT_EQ(config.GetCaptainIcon(Captain::CaptainType::NONE), "e");
  EXPECT_EQ(config.GetCaptainTraitIcon(Captain::CaptainType::NONE), "t");
  // ZHAOLOCH is a valid captain whose field was not set. The result is "" and not the frame "e",
  // since the fallback depends on the captain's value and not on whether its string is empty.
  EXPECT_EQ(config.GetCaptainIcon(Captain::CaptainType::ZHAOLOCH), "");
}

}  // namespace
}  // namespace Skarnvald
