// The bundled demo transcript holds what the client reads: the whole catalogue the content
// knows, the captains, the tutorial's units, and an answer for every road of the client.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/data/json.h"
#include "game/helpers/content_address_helper.h"
#include "game/model/captain.h"
#include "game/model/class.h"
#include "game/model/faction.h"
#include "game/model/synergy.h"
#include "game/model/unit.h"
#include "tools/test_server/transcript.h"

namespace test_server {
namespace {

using Skarnvald::Unit;

// Reads a file whose path is relative to SKV_SOURCE_DIR. An unset variable fails the test but
// reading goes on from the current directory, because EXPECT, unlike ASSERT, can be used in a
// function that returns a value. A file that can't be opened gives an empty string, so the failure
// shows up later, in whatever the caller checks.
std::string Read(const std::string& relative) {
  const char* src = std::getenv("SKV_SOURCE_DIR");
  EXPECT_NE(src, nullptr);
  std::ifstream in(std::string(src ? src : ".") + "/" + relative, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

engine::Json Demo() { return engine::Json::Parse(Read("tools/test_server/testdata/demo.json")); }

// Finds the first rule for a path that is served before a match. Rules marked after_match are
// passed over, since they may repeat a path with different data.
engine::Json Rule(const engine::Json& demo, const std::string& path) {
  for (const auto& r : demo["http"].Elements())
    if (r["path"].GetString() == path && !r["after_match"].GetBool()) return r;
  // With no such rule the result is a default Json, so callers check the type of what they dig out
  // of it before relying on it.
  return {};
}

// Works in both directions: each listed unit must be one the client can name and has content for,
// then each id the client can name must be listed. The sets gathered on the way give the faction,
// class and synergy totals.
TEST(DemoTranscript, TheCatalogueHoldsEveryUnitTypeEveryFactionAndClassAndEverySynergy) {
  const engine::Json demo = Demo();
  const engine::Json data = Rule(demo, "/api/public/get-units")["json"]["data"];
  ASSERT_TRUE(data.IsObject());
  std::set<int> types;
  std::set<Skarnvald::Faction::Type> factions;
  std::set<Skarnvald::Class::Type> classes;
  const std::string content = Read("content/catalogue.json");
  for (const auto& u : data["units"].Elements()) {
    SCOPED_TRACE(u["name"].GetString());
    const int type = u["id"].GetInt();
    EXPECT_FALSE(Unit::GetTypeName(static_cast<Unit::UnitType>(type)).empty()) << "a unit type the client knows";
    // The second member of insert's result is false when the id was already there, which is how a
    // duplicate unit is caught.
    EXPECT_TRUE(types.insert(type).second) << "listed once";
    const auto faction = Skarnvald::Faction::GetTypeFromString(u["faction"].GetString());
    EXPECT_NE(faction, Skarnvald::Faction::Type::NONE);
    factions.insert(faction);
    // Any alliance other than ORDER is expected to be written as "chaos", so a new alliance would
    // need its own case here.
    EXPECT_EQ(u["alliance"].GetString(),
              (Skarnvald::Faction::GetAlliance(faction) == Skarnvald::Alliance::Type::ORDER ? "order" : "chaos"));
    for (const auto& c : u["classes"].Elements()) classes.insert(Skarnvald::Class::GetTypeFromString(c.GetString()));
    EXPECT_EQ(u["health"].size(), 3u);
    EXPECT_EQ(u["attackDamage"].size(), 3u);
    EXPECT_GE(u["cost"].GetInt(), 1);
    const std::string address =
        Skarnvald::ContentAddressHelper::GetUnitAddressFromID(static_cast<Unit::UnitType>(type));
    // The content is searched as plain text. The quotes around the address make it match whole:
    // "units/a" isn't found inside "units/ab".
    EXPECT_NE(content.find("\"" + address + "\""), std::string::npos) << address << ": a model in the content";
  }
  // Ids without a name are gaps in the enum and are skipped. The upper bound is fixed, so a unit
  // type added above 82 is only covered once the bound is raised.
  for (int value = 1; value <= 82; ++value) {
    if (Unit::GetTypeName(static_cast<Unit::UnitType>(value)).empty()) continue;
    EXPECT_TRUE(types.count(value)) << Unit::GetTypeName(static_cast<Unit::UnitType>(value)) << " is in the catalogue";
  }
  EXPECT_EQ(factions.size(), 13u);
  // NONE isn't a class, so it must leave the set before the count: 13 classes and NONE would make
  // 14.
  classes.erase(Skarnvald::Class::Type::NONE);
  EXPECT_EQ(classes.size(), 13u);

  std::set<Skarnvald::Synergy::SynergyType> synergies;
  for (const auto& s : data["synergies"].Elements()) {
    const auto type = Skarnvald::Synergy::GetTypeFromString(s["type"].GetString());
    EXPECT_NE(type, Skarnvald::Synergy::SynergyType::NONE) << s["type"].GetString();
    synergies.insert(type);
    const Skarnvald::Synergy read = Skarnvald::Synergy::SynergyFromToken(s);
    // Tiers is optional, so this has to stop the test before the next line dereferences it. The
    // sizes are then compared to catch a tier that the client's reader drops.
    ASSERT_TRUE(read.Tiers.has_value());
    EXPECT_EQ(read.Tiers->size(), s["tiers"].size()) << s["type"].GetString() << ": every tier reads";
  }
  // A set counts distinct types, so a synergy listed twice doesn't make up for one that is absent.
  EXPECT_EQ(synergies.size(), 28u) << "every faction synergy and class synergy";
}

TEST(DemoTranscript, TheTutorialsUnitsAndNarratorAreInTheCatalogue) {
  const engine::Json data = Rule(Demo(), "/api/public/get-units")["json"]["data"];
  std::set<int> types;
  for (const auto& u : data["units"].Elements()) types.insert(u["id"].GetInt());
  using UT = Unit::UnitType;
  // These types are named one by one so that a failure points at the unit the tutorial lacks.
  for (UT type : {UT::AEGANT, UT::PALLADINE, UT::VENTRIX, UT::CINDERAX_BERZERKER, UT::BRUXODON, UT::ROOTSPECTRE,
                  UT::COBALTIMP, UT::FANGCHIEF, UT::AVIZOR_SKYFIRE, UT::MIRETHANE, UT::LORD_BASTIVAR})
    EXPECT_TRUE(types.count(static_cast<int>(type))) << Unit::GetTypeName(type);
}

// Checks the captains in two steps: both answers must carry the same list, then that list goes
// through the client's own reader and each captain is matched to a unit and to the content.
TEST(DemoTranscript, TheCaptainsOfTheCatalogueAndOfTheCaptainPageAreTheContentsCaptains) {
  const engine::Json demo = Demo();
  const engine::Json catalogue = Rule(demo, "/api/public/get-units")["json"]["data"]["captains"];
  const engine::Json page = Rule(demo, "/api/user/get-captains")["json"]["data"]["captains"];
  // Needed before the comparison below, because two absent lists could also give equal text.
  ASSERT_TRUE(page.IsArray()) << "user/get-captains lists the captains";
  // Comparing the serialised text covers every field and also the order of the captains.
  EXPECT_EQ(page.ToString(), catalogue.ToString()) << "the player has every captain of the catalogue";
  const auto captains = Skarnvald::Captain::CaptainsFromToken(page);
  EXPECT_EQ(captains.size(), 7u);
  const std::string content = Read("content/catalogue.json");
  std::set<int> units;
  for (const auto& u : Rule(demo, "/api/public/get-units")["json"]["data"]["units"].Elements())
    units.insert(u["id"].GetInt());
  for (const auto& c : captains) {
    SCOPED_TRACE(c->TypeStringID);
    EXPECT_NE(c->Type, Skarnvald::Captain::CaptainType::NONE);
    EXPECT_GT(c->Health, 0);
    EXPECT_TRUE(units.count(static_cast<int>(c->StartingUnit))) << "its starting unit is in the catalogue";
    const std::string address = Skarnvald::ContentAddressHelper::GetCaptainAddressFromID(c->Type);
    EXPECT_NE(content.find("\"" + address + "\""), std::string::npos) << address;
  }
}

// Looks at the transcript from two sides: through Transcript, as a client's request would be
// answered, and as raw JSON for the rules that depend on a match having been played.
TEST(DemoTranscript, EveryRoadOfTheClientHasItsAnswer) {
  const engine::Json demo = Demo();
  Transcript t;
  std::string error;
  ASSERT_TRUE(t.Load(Read("tools/test_server/testdata/demo.json"), &error)) << error;
  for (const char* path : {"/api/public/get-units", "/api/auth/generate-token", "/api/match/which-lobby",
                           "/api/achievement/get-achievements", "/api/featured/set-achievement", "/api/user/get-status",
                           "/api/user/get-captains", "/api/tutorial/run-battle", "/api/test/run-matchup"}) {
    SCOPED_TRACE(path);
    HttpExchange post;
    post.method = "POST";
    post.path = path;
    // One form is sent to every path, with both unit lists empty, so the answers must not depend
    // on real line-ups.
    post.form = {{"units1", "[]"}, {"units2", "[]"}};
    const HttpAnswer answer = t.AnswerHttp(post);
    EXPECT_EQ(answer.status, 200);
    EXPECT_TRUE(engine::Json::Parse(answer.body)["data"].IsObject()) << answer.body;
  }
  bool afterMatch = false;
  // Starts at -1, which no real score has, to tell "no score found" from a score of 0.
  int scoreAtSignIn = -1;
  for (const auto& r : demo["http"].Elements())
    if (r["path"].GetString() == "/api/auth/connect")
      scoreAtSignIn = r["json"]["data"]["user"]["achievement_score"].GetInt(-1);
  for (const auto& r : demo["http"].Elements())
    if (r["after_match"].GetBool()) {
      afterMatch = true;
      EXPECT_TRUE(r["json"]["data"]["rank"].IsObject()) << "a rank change after a match";
      EXPECT_GT(r["json"]["data"]["unclaimed_achievements"].size(), 0u) << "and new achievements";
      // The score the rewards dialog counts up to: the one at sign-in and the new ones.
      int gained = 0;
      for (const auto& a : r["json"]["data"]["unclaimed_achievements"].Elements()) gained += a["points"].GetInt();
      // Guards the sum below: with both scores absent and nothing gained, -1 would equal -1 + 0
      // and pass.
      EXPECT_GE(scoreAtSignIn, 0);
      // With 100 points at sign-in and new achievements worth 10 and 20, this must be 130. The
      // score is read from "user" beside "data", whereas the sign-in answer has it inside "data".
      EXPECT_EQ(r["json"]["user"]["achievement_score"].GetInt(-1), scoreAtSignIn + gained);
    }
  // The loop above passes when no rule is marked after_match, so this makes sure at least one was
  // checked.
  EXPECT_TRUE(afterMatch);
  EXPECT_TRUE(t.HasWsRoute("/lobby/abc"));
  EXPECT_TRUE(t.HasWsRoute("/match/demo-match"));
  bool demoMatch = false;
  // One websocket route with a "demo" object is enough; the others may go without.
  for (const auto& r : demo["ws"].Elements()) demoMatch |= r["demo"].IsObject();
  EXPECT_TRUE(demoMatch) << "the match follows the player";
}

}  // namespace
}  // namespace test_server
