// The demo server's match and answers, played by a real peer over WSS and HTTPS.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "engine/data/json.h"
#include "engine/net/http.h"
#include "engine/net/net_settings.h"
#include "engine/net/web_socket.h"
#include "game/model/captain.h"
#include "tools/test_server/test_server.h"

namespace test_server {
namespace {

using namespace std::chrono_literals;

// Unit types with their prices; the captain's own unit is type 2.
std::string Catalogue(const std::map<int, int>& costs) {
  // Builds the "data" object of the get-units reply, from which the server loads its catalogue.
  // The map keeps the units in ascending order of type.
  std::string units;
  for (const auto& [type, cost] : costs) {
    if (!units.empty()) units += ",";
    // Besides id and cost, the attack range is what varies: an odd type such as 3 gets range 3, an
    // even one such as 2 gets range 1.
    units += R"({"id":)" + std::to_string(type) + R"(,"cost":)" + std::to_string(cost) +
             R"(,"health":[500,900,1620],"armor":[4,8,16],"attackDamage":[60,120,240],"attackSpeed":1.0,)"
             R"("attackRange":)" +
             std::string(type % 2 ? "3" : "1") + R"(,"movementSpeed":2.5,"manaMax":60,"damageType":"normal"})";
  }
  // The captain's commander_id refers to type 2, so each costs map passed in by the tests has an
  // entry for 2.
  return R"({"units":[)" + units +
         R"(],"captains":[{"type":"ordrugg_one","name":"Ordrugg","health":100,"commander_id":2}]})";
}

std::string Script(const std::string& catalogue, const std::string& match_options) {
  // The two get-status rules share one path and their order matters: the "after_match" rule stands
  // first and applies while a finished match is waiting, and otherwise the plain rule below it
  // answers with empty data.
  return R"({"http":[
    {"method":"POST","path":"/api/public/get-units","json":{"data":)" +
         catalogue + R"(}},
    {"method":"POST","path":"/api/achievement/get-achievements","demo":"achievements","json":{"data":{
      "achievements":[{"type":"big_spender","reached_level":3},{"type":"veteran","reached_level":1}],
      "featured":{"slot1":{"type":"big_spender","reached_level":3}}}}},
    {"method":"POST","path":"/api/featured/set-achievement","demo":"set-featured","json":{"data":{}}},
    {"method":"POST","path":"/api/user/get-status","after_match":true,"json":{"data":{"rank":{"points":45,"rank":29}}}},
    {"method":"POST","path":"/api/user/get-status","json":{"data":{}}},
    {"method":"POST","path":"/api/tutorial/run-battle","demo":"fight"},
    {"method":"POST","path":"/api/test/run-matchup","demo":"fight"}],
   "ws":[{"path":"/match/*","demo":)" +
         match_options + "}]}";
}

// A client of the match socket that keeps every frame it receives.
class Peer {
 public:
  bool Open(const std::string& url) {
    // The handlers are set before Connect so that no event can come before there is a queue for
    // it. Opening, errors and closing are queued as plain words among the frames.
    ws_.SetHandlers({[this] { Push("open"); }, [this](const std::string& text) { Push(text); },
                     [this](const std::string& e) { Push("error " + e); },
                     [this](int, const std::string&) { Push("closed"); }});
    if (!ws_.Connect(url)) return false;
    std::unique_lock<std::mutex> lock(mutex_);
    // The first entry must be the "open" marker; an error arriving first makes Open return false.
    // The comma expression removes the marker, so Next starts with the frames of the match.
    return changed_.wait_for(lock, 20s, [&] { return !frames_.empty(); }) && frames_.front() == "open" &&
           (frames_.pop_front(), true);
  }
  // The handlers capture this object, and ws_, declared first, is destroyed last. Without this
  // call a late event could lock a mutex that no longer exists.
  ~Peer() { ws_.ClearHandlers(); }

  // A failed ASSERT leaves just this function; the calling test goes on and fails later, when the
  // answer it waits for does not come.
  void Send(const std::string& text) { ASSERT_TRUE(ws_.Send(text)); }

  // The next frame with this "action" (the frames before it are passed over, and kept in
  // `seen`); a missing value when none comes within the bound.
  engine::Json Next(const std::string& action, std::chrono::seconds bound = 30s) {
    std::unique_lock<std::mutex> lock(mutex_);
    // One deadline covers the whole call. Frames that are passed over do not extend it.
    const auto until = std::chrono::steady_clock::now() + bound;
    for (;;) {
      while (!frames_.empty()) {
        std::string text = std::move(frames_.front());
        frames_.pop_front();
        engine::Json frame = engine::Json::Parse(text);
        // Filled here, on the test's own thread, and not in Push, which is why tests can read it
        // without the lock.
        seen.push_back(frame);
        // Frames after the match stay queued for the next call. Those before it are gone from the
        // queue, so a test has to ask for actions in the order in which the match sends them.
        if (frame["action"].GetString() == action) return frame;
      }
      if (!changed_.wait_until(lock, until, [&] { return !frames_.empty(); })) return {};
    }
  }

  // A command and the update that answers it.
  engine::Json Command(const std::string& text) {
    // Nothing ties an update to its command except order, so commands go out one at a time. Other
    // frames that arrive before the update are consumed while waiting for it.
    Send(text);
    return Next("update-data", 10s);
  }

  std::vector<engine::Json> seen;

 private:
  // Runs from the socket's handlers while the test may be waiting in Next; the mutex guards the
  // queue between the two.
  void Push(std::string text) {
    std::lock_guard<std::mutex> lock(mutex_);
    frames_.push_back(std::move(text));
    changed_.notify_all();
  }

  engine::WebSocket ws_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::string> frames_;
};

// Picks out the player that Join connects as "me"; the result is a missing value when the message
// does not list it.
engine::Json Own(const engine::Json& message) {
  for (const auto& p : message["players"].Elements())
    if (p["id"].GetString() == "me") return p;
  return {};
}

// Works on whatever holds a "units" array: the shop, the bench, the board or a fight's report. A
// missing value means the unit is not there, and several tests rely on that to show that it has
// left a place.
engine::Json FindUnit(const engine::Json& part, const std::string& id) {
  for (const auto& u : part["units"].Elements())
    if (u["id"].GetString() == id) return u;
  return {};
}

std::string ShopUnit(const engine::Json& message, std::size_t index = 0) {
  // The index counts the offers still in that message. After a purchase the remaining ones move
  // up, so ids must be read from the latest update.
  return message["shopData"]["units"][index]["id"].GetString();
}

class DemoServerTest : public ::testing::Test {
 protected:
  // Runs even when an ASSERT has ended the test early, so neither the server nor changed network
  // settings carry over to the next test. Peers local to the test body are already destroyed by
  // then.
  void TearDown() override {
    server.Stop();
    engine::NetSettings::Reset();
  }

  void Start(const std::map<int, int>& costs, const std::string& options) {
    std::string error;
    ASSERT_TRUE(server.StartScript(Script(Catalogue(costs), options), &error)) << error;
    // Has to come before Join or Post, since both connect to the TLS endpoint.
    server.TrustTestCa();
  }

  // Connects to the match over WSS and waits for its first buy round.
  engine::Json Join(Peer& peer) {
    // EXPECT is used here because gtest's fatal assertions need a function returning void. If a
    // step fails, Join still returns whatever Next gives, so the tests check the result with
    // IsObject.
    EXPECT_TRUE(peer.Open(server.WsUrl("/match/g1", Endpoint::Tls)));
    peer.Send(R"({"cmd":"connect","gameId":"g1","userId":"me"})");
    EXPECT_TRUE(peer.Next("enter", 10s).IsObject());
    return peer.Next("buyround", 30s);
  }

  // POST over HTTPS; the reply's status and body.
  std::pair<long, std::string> Post(const std::string& path, const engine::HttpFields& form) {
    engine::Http http;
    // Status 0 with an empty body is what the caller sees if no reply arrives.
    std::pair<long, std::string> out{0, ""};
    bool done = false;
    // The callback writes into locals of this function, and it is the loop below that gives it the
    // chance to run.
    http.PostForm(server.HttpUrl(path, Endpoint::Tls), form, [&](const engine::HttpResponse& r) {
      out = {r.status, r.body};
      done = true;
    });
    // Pumps at most 2000 times with 10 ms each, about 20 seconds if every call waits its full
    // time, and stops as soon as the reply is in.
    for (int i = 0; i < 2000 && !done; ++i) http.Pump(10ms);
    EXPECT_TRUE(done) << path;
    return out;
  }

  TestServer server;
};

// Two minutes of buy round keep the match in one phase while a test sends its commands, so no
// fight or new shop changes the state in between.
constexpr const char* kLongBuyRound = R"({"players":2,"first_buy_round_ms":120000,"start_gold":10,"pace_ms":50})";

TEST_F(DemoServerTest, APurchasePutsTheUnitOnTheBenchAndTakesItsPrice) {
  // Kept in a variable because the expected gold is worked out from the same prices that the
  // server was given.
  const std::map<int, int> costs{{2, 1}, {3, 2}, {4, 2}};
  Start(costs, kLongBuyRound);
  Peer peer;
  engine::Json round = Join(peer);
  ASSERT_TRUE(round.IsObject()) << "the first buy round comes";
  ASSERT_EQ(round["shopData"]["units"].size(), 3u);
  EXPECT_EQ(Own(round)["gold"].GetInt(), 10);
  // This unit takes bench slot 0, which is why the purchase below is expected in slot 1.
  EXPECT_EQ(round["bench"]["units"].size(), 1u) << "the captain's own unit waits on the bench";

  const engine::Json offer = round["shopData"]["units"][1];
  const std::string id = offer["id"].GetString();
  engine::Json update = peer.Command(R"({"cmd":"buy-unit","unitId":")" + id + R"("})");
  ASSERT_TRUE(update.IsObject());
  EXPECT_FALSE(update.Has("error")) << update.ToString();
  // The offer is random, so the price is looked up by its type: type 3 costs 2 and leaves 8 gold,
  // type 2 costs 1 and leaves 9.
  EXPECT_EQ(Own(update)["gold"].GetInt(), 10 - costs.at(offer["type"].GetInt())) << "the unit's catalogue price";
  // Looked up by the id it had in the shop, so the purchase has to keep that id.
  const engine::Json bought = FindUnit(update["bench"], id);
  ASSERT_TRUE(bought.IsObject()) << update["bench"].ToString();
  EXPECT_EQ(bought["type"].GetInt(), offer["type"].GetInt());
  EXPECT_EQ(bought["x"].GetInt(), 1) << "the first free bench slot";
  EXPECT_EQ(bought["pid"].GetString(), "me");
  EXPECT_TRUE(FindUnit(update["shopData"], id).IsMissing()) << "it left the shop";
  EXPECT_EQ(update["shopData"]["units"].size(), 2u);
  EXPECT_TRUE(update["board"]["units"].IsArray());
}

TEST_F(DemoServerTest, DropsMoveTheUnitWhereItWasDroppedInTheNextUpdate) {
  Start({{2, 1}}, kLongBuyRound);
  Peer peer;
  engine::Json round = Join(peer);
  ASSERT_TRUE(round.IsObject());
  const std::string unit = round["bench"]["units"][0]["id"].GetString();
  struct Step {
    const char* what;
    std::string command;
    bool on_board;
    int x, y;  // board tile, or (slot, 0) on the bench
  };
  // Each step starts where the one before it left the unit, so the order matters. Together they
  // cover the four moves between bench and board, with coordinates sent both as 2.0 and as 3.
  const Step steps[] = {
      {"bench to board", R"({"cmd":"place-unit-board","unitId":")" + unit + R"(","x":2.0,"y":1.0})", true, 2, 1},
      {"board to board", R"({"cmd":"place-unit-board","unitId":")" + unit + R"(","x":4.0,"y":0.0})", true, 4, 0},
      {"board to bench", R"({"cmd":"place-unit-bench","unitId":")" + unit + R"(","x":3,"y":0})", false, 3, 0},
      {"bench to bench", R"({"cmd":"place-unit-bench","unitId":")" + unit + R"(","x":5,"y":0})", false, 5, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    engine::Json update = peer.Command(step.command);
    ASSERT_TRUE(update.IsObject());
    EXPECT_FALSE(update.Has("error")) << update["error"].GetString();
    // The unit is looked for in both places, since a move that copied it would pass a check of the
    // target alone.
    const engine::Json there = FindUnit(update[step.on_board ? "board" : "bench"], unit);
    const engine::Json other = FindUnit(update[step.on_board ? "bench" : "board"], unit);
    ASSERT_TRUE(there.IsObject()) << update.ToString();
    EXPECT_TRUE(other.IsMissing()) << "in one place only";
    EXPECT_EQ(there["x"].GetInt(), step.x);
    EXPECT_EQ(there["y"].GetInt(), step.y);
  }
}

TEST_F(DemoServerTest, ThreeEqualUnitsMergeWhereOneOfThemStoodOnTheBoard) {
  Start({{2, 1}}, kLongBuyRound);  // one unit type: every offer is a copy of the captain's unit
  Peer peer;
  engine::Json round = Join(peer);
  ASSERT_TRUE(round.IsObject());
  const std::string first = round["bench"]["units"][0]["id"].GetString();
  // One copy goes to the board and the next purchase goes to the bench, so the merge has to choose
  // between two places. Tile (1, 2) is what the end of the test looks for.
  ASSERT_TRUE(peer.Command(R"({"cmd":"place-unit-board","unitId":")" + first + R"(","x":1,"y":2})").IsObject());
  // The default of true makes a missing field fail the check instead of passing for "no upgrade".
  EXPECT_FALSE(round["shopData"]["units"][0]["willUpgrade"].GetBool(true)) << "one copy owned";

  const std::string second = ShopUnit(round, 0);
  engine::Json update = peer.Command(R"({"cmd":"buy-unit","unitId":")" + second + R"("})");
  ASSERT_TRUE(update.IsObject());
  EXPECT_TRUE(update["shopData"]["units"][0]["willUpgrade"].GetBool()) << "a third copy completes the merge";
  // Read from the update and not from the first message, because the offer at index 0 there has
  // just been bought.
  const std::string third = ShopUnit(update, 0);
  update = peer.Command(R"({"cmd":"buy-unit","unitId":")" + third + R"("})");
  ASSERT_TRUE(update.IsObject());
  EXPECT_FALSE(update.Has("error")) << update.ToString();
  EXPECT_EQ(update["bench"]["units"].size(), 0u) << "the copy on the bench went into the merge";
  ASSERT_EQ(update["board"]["units"].size(), 1u) << update["board"].ToString();
  const engine::Json merged = update["board"]["units"][0];
  EXPECT_EQ(merged["level"].GetInt(), 2);
  EXPECT_EQ(merged["type"].GetInt(), 2);
  EXPECT_EQ(merged["x"].GetInt(), 1);
  EXPECT_EQ(merged["y"].GetInt(), 2);
  EXPECT_TRUE(merged["isUpgrade"].GetBool()) << "the level-up is shown";
  // The merged unit gets an id of its own, so an id remembered from before the merge no longer
  // finds anything.
  for (const std::string& old : {first, second, third}) EXPECT_NE(merged["id"].GetString(), old);
  // Two purchases at price 1 from 10 gold; the merge itself costs nothing.
  EXPECT_EQ(Own(update)["gold"].GetInt(), 8);

  // Locking the shop leaves the board alone, so this second update shows whether the upgrade mark
  // is sent again.
  update = peer.Command(R"({"cmd":"toggle-shop-lock"})");
  ASSERT_TRUE(update.IsObject());
  EXPECT_FALSE(update["board"]["units"][0]["isUpgrade"].GetBool(true)) << "once";
  EXPECT_TRUE(update["shopData"]["isLocked"].GetBool());
}

// The own state of an update, to tell that a refusal changed nothing.
std::string State(const engine::Json& update) {
  // Joins the JSON text of gold, army size, shop, bench and board, so a difference in any field or
  // in the order of units shows up. The "error" field is left out, as a refused update has one and
  // the state before it may not.
  return Own(update)["gold"].ToString() + Own(update)["maxBoardUnits"].ToString() + update["shopData"].ToString() +
         update["bench"].ToString() + update["board"].ToString();
}

TEST_F(DemoServerTest, RefusedCommandsAreAnsweredWithTheStateAsItWas) {
  // Ten unit types of price 1 and one dear one: merges are rare and the bench fills.
  std::map<int, int> costs;
  for (int type : {2, 3, 4, 7, 8, 10, 12, 13, 14, 15}) costs[type] = 1;
  // Purchases cost 1 and rerolls 2 here, and both loops below draw on these 200 gold. With ten
  // types to draw from, three equal units seldom come together.
  Start(costs, R"({"players":2,"first_buy_round_ms":120000,"start_gold":200,"pace_ms":50})");
  Peer peer;
  engine::Json state = Join(peer);
  ASSERT_TRUE(state.IsObject());
  // Compares the answer with the last known state and then takes it as the new one, so each
  // refusal is measured against the update just before it.
  auto refuse = [&](const std::string& command, const std::string& why) {
    SCOPED_TRACE(command);
    engine::Json update = peer.Command(command);
    ASSERT_TRUE(update.IsObject());
    EXPECT_EQ(update["error"].GetString(), why);
    EXPECT_EQ(State(update), State(state)) << "nothing changed";
    state = update;
  };
  // Keeps the latest state for the next command. Its ASSERT ends this lambda and not the test,
  // leaving state as it was.
  auto accept = [&](const std::string& command) {
    engine::Json update = peer.Command(command);
    ASSERT_TRUE(update.IsObject());
    ASSERT_FALSE(update.Has("error")) << command << ": " << update["error"].GetString();
    state = update;
  };
  const std::string starter = state["bench"]["units"][0]["id"].GetString();
  // Row 4 lies on the far half: own units are placed on rows 0 to 2 in these tests, and opponents
  // are expected from row 3 up.
  refuse(R"({"cmd":"place-unit-board","unitId":")" + starter + R"(","x":2,"y":4})", "not a tile of the own side");
  refuse(R"({"cmd":"buy-unit","unitId":"nope"})", "no such unit in the shop");
  refuse(R"({"cmd":"sell-unit","unitId":"nope"})", "no such unit");
  // The six bench slots are numbered 0 to 5, so 6 is the first number outside.
  refuse(R"({"cmd":"place-unit-bench","unitId":")" + starter + R"(","x":6,"y":0})", "not a bench slot");

  // Fill the board (army size 3), then one more from the bench.
  const int tiles[][2] = {{0, 2}, {2, 2}, {4, 2}, {1, 1}};
  // Each pass places a benched unit if there is room, else buys, else rerolls an empty shop. The
  // count in filled is of placements, not of units on the board: if a purchase merges two of three
  // fielded units, the board drops to 2 and the next unit goes to the fourth tile, (1, 1).
  for (int filled = 0, tries = 0; tries < 60; ++tries) {
    const int board = static_cast<int>(state["board"]["units"].size());
    const int bench = static_cast<int>(state["bench"]["units"].size());
    if (board == 3 && bench > 0) break;
    if (bench > 0 && board < 3) {
      const std::string id = state["bench"]["units"][0]["id"].GetString();
      accept(R"({"cmd":"place-unit-board","unitId":")" + id + R"(","x":)" + std::to_string(tiles[filled][0]) +
             R"(,"y":)" + std::to_string(tiles[filled][1]) + "}");
      ++filled;
    } else if (state["shopData"]["units"].size() > 0) {
      accept(R"({"cmd":"buy-unit","unitId":")" + ShopUnit(state) + R"("})");
    } else {
      accept(R"({"cmd":"refresh-shop"})");
    }
  }
  ASSERT_EQ(state["board"]["units"].size(), 3u);
  ASSERT_GT(state["bench"]["units"].size(), 0u);
  // Tile (5, 0) is not among the tiles used above, so the refusal comes from the army size and not
  // from an occupied tile.
  refuse(R"({"cmd":"place-unit-board","unitId":")" + state["bench"]["units"][0]["id"].GetString() + R"(","x":5,"y":0})",
         "the board is full");

  // Fill the bench, then buy a unit that merges with nothing.
  bool refusedFull = false;
  for (int tries = 0; tries < 150 && !refusedFull; ++tries) {
    if (state["bench"]["units"].size() == 6) {
      for (const auto& offer : state["shopData"]["units"].Elements()) {
        // Counts level 1 copies on bench and board together. With one on each, owned is 2 and a
        // third copy would merge, which needs no bench slot, so that offer cannot show the
        // refusal.
        int owned = 0;
        for (const char* part : {"bench", "board"})
          for (const auto& u : state[part]["units"].Elements())
            owned += u["type"].GetInt() == offer["type"].GetInt() && u["level"].GetInt() == 1;
        if (owned >= 2) continue;
        refuse(R"({"cmd":"buy-unit","unitId":")" + offer["id"].GetString() + R"("})", "the bench is full");
        refusedFull = true;
        break;
      }
      // Every offer would have merged, so a new shop is drawn and the search goes on.
      if (!refusedFull) accept(R"({"cmd":"refresh-shop"})");
    } else if (state["shopData"]["units"].size() > 0) {
      accept(R"({"cmd":"buy-unit","unitId":")" + ShopUnit(state) + R"("})");
    } else {
      accept(R"({"cmd":"refresh-shop"})");
    }
  }
  EXPECT_TRUE(refusedFull) << "the bench filled up";
}

TEST_F(DemoServerTest, APurchaseWithoutTheGoldIsRefused) {
  // Zero gold makes even the cheapest purchase fail, while the unit, the shop and the army size
  // give no other reason to refuse.
  Start({{2, 1}, {3, 1}}, R"({"players":2,"first_buy_round_ms":120000,"start_gold":0,"pace_ms":50})");
  Peer peer;
  engine::Json round = Join(peer);
  ASSERT_TRUE(round.IsObject());
  // All three commands that cost gold are tried on one match. The shop id from the first message
  // stays valid because a refusal changes nothing.
  for (const std::string& command :
       {R"({"cmd":"buy-unit","unitId":")" + ShopUnit(round) + R"("})", std::string(R"({"cmd":"refresh-shop"})"),
        std::string(R"({"cmd":"buy-board-unit-slot"})")}) {
    SCOPED_TRACE(command);
    engine::Json update = peer.Command(command);
    ASSERT_TRUE(update.IsObject());
    EXPECT_EQ(update["error"].GetString(), "not enough gold");
    EXPECT_EQ(State(update), State(round));
  }
}

TEST_F(DemoServerTest, TheFightsReportHoldsThePlayersBoardUnitsWhereTheyStand) {
  // Four seconds of buy round leave time for the two commands below; then the match moves on to
  // the fights by itself.
  Start({{2, 1}, {3, 1}}, R"({"players":4,"first_buy_round_ms":4000,"start_gold":10,"pace_ms":100})");
  Peer peer;
  engine::Json round = Join(peer);
  ASSERT_TRUE(round.IsObject());
  const std::string fielded = round["bench"]["units"][0]["id"].GetString();
  ASSERT_FALSE(peer.Command(R"({"cmd":"place-unit-board","unitId":")" + fielded + R"(","x":3,"y":1})").Has("error"));
  engine::Json update = peer.Command(R"({"cmd":"buy-unit","unitId":")" + ShopUnit(round) + R"("})");
  ASSERT_TRUE(update.IsObject());
  // The starter has moved to the board, so the unit just bought is the only one on the bench.
  const std::string benched = update["bench"]["units"][0]["id"].GetString();

  engine::Json fights = peer.Next("round", 30s);
  ASSERT_TRUE(fights.IsObject()) << "the buy round ends and the fights come";
  ASSERT_EQ(fights["reports"].size(), 2u) << "four players, two fights";
  // Two fights of two players give four distinct ids only if nobody is paired twice.
  std::set<std::string> fighters;
  for (const auto& r : fights["reports"].Elements())
    for (const auto& id : r["players"].Elements()) fighters.insert(id.GetString());
  EXPECT_EQ(fighters.size(), 4u) << "everyone fights";
  const engine::Json own = fights["reports"][0];
  EXPECT_EQ(own["players"][0].GetString(), "me") << "the player's fight comes first, the player on the near side";
  const engine::Json unit = FindUnit(own, fielded);
  ASSERT_TRUE(unit.IsObject()) << own["units"].ToString();
  EXPECT_EQ(unit["pid"].GetString(), "me");
  EXPECT_EQ(unit["x"].GetInt(), 3);
  EXPECT_EQ(unit["y"].GetInt(), 1);
  EXPECT_TRUE(FindUnit(own, benched).IsMissing()) << "the bench does not fight";
  const std::string opponent = own["players"][1].GetString();
  int enemies = 0;
  for (const auto& u : own["units"].Elements())
    if (u["pid"].GetString() == opponent) {
      ++enemies;
      // The board has six rows, and the opponent's units are reported on rows 3 to 5 in the
      // player's view.
      EXPECT_GE(u["y"].GetInt(), 3) << "the opponent stands on the far half";
    }
  EXPECT_GT(enemies, 0) << "the opponent fields its units";
  bool acted = false;
  // Looks through the events of each tick for one caused by the fielded unit; a single one is
  // enough.
  for (const auto& tick : own["ticks"].Elements())
    for (const auto& e : tick["e"].Elements()) acted |= e["uid"].GetString() == fielded;
  EXPECT_TRUE(acted) << "the player's unit fights";
  EXPECT_TRUE(peer.Next("startround", 10s).IsObject());
  engine::Json end = peer.Next("endround", 60s);
  ASSERT_TRUE(end.IsObject());
  EXPECT_TRUE(Own(end)["postRoundData"].IsObject()) << "the round's gold and damage";
  EXPECT_EQ(Own(end)["roundsPlayed"].GetInt(), 1);
}

TEST_F(DemoServerTest, AWholeMatchPlaysItsRoundsBonusRoundEliminationsAndFinish) {
  Start({{2, 1}, {3, 1}, {4, 2}, {5, 2}},
        R"({"players":8,"rounds":12,"bonus_after_round":2,"first_buy_round_ms":200,"buy_round_ms":150,
            "pick_wait_ms":300,"pace_ms":40,"start_gold":10})");
  // No match has finished yet, so the "after_match" rule does not apply and the plain rule
  // answers.
  EXPECT_EQ(Post("/api/user/get-status", {}).second, R"({"data":{}})") << "nothing to show before a match";
  Peer peer;
  ASSERT_TRUE(Join(peer).IsObject());
  engine::Json bonus = peer.Next("catchup-intermission", 60s);
  ASSERT_TRUE(bonus.IsObject()) << "the bonus round after round 2";
  EXPECT_EQ(bonus["playerOrder"].size(), bonus["options"].size()) << "a card for every picker";
  // Eight players are in the match, but the bonus round has four cards and therefore four pickers.
  EXPECT_EQ(bonus["options"].size(), 4u) << "the four cards the client's dialog holds";
  engine::Json own;
  // Goes through the picks of the others until the player's own one comes. If the frames stop
  // first, Next returns a missing value, the loop ends and the ASSERT below reports it.
  for (engine::Json pick; !own.IsObject() && (pick = peer.Next("catchup-pick", 30s)).IsObject();)
    if (pick["option"]["pickedBy"].GetString() == "me") own = pick;
  ASSERT_TRUE(own.IsObject()) << "the player's turn comes";
  // The test never sends a pick, so the 300 ms of pick_wait_ms run out and the server chooses.
  EXPECT_TRUE(own["option"]["wasRandom"].GetBool()) << "a pick is made for a player who waits too long";
  EXPECT_TRUE(peer.Next("catchup-end", 30s).IsObject());

  engine::Json finish = peer.Next("finish", 120s);
  ASSERT_TRUE(finish.IsObject()) << "the match ends";
  const engine::Json players = finish["statusData"]["players"];
  ASSERT_EQ(players.size(), 8u);
  std::set<int> places;
  int out = 0;
  for (const auto& p : players.Elements()) {
    places.insert(p["place"].GetInt());
    out += p["health"].GetInt() <= 0;
  }
  // A set drops duplicates, so two players sharing a place would leave fewer than eight entries.
  EXPECT_EQ(places, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8})) << finish.ToString();
  EXPECT_GE(out, 1) << "players were eliminated";
  for (std::size_t i = 1; i < players.size(); ++i)
    EXPECT_LT(players[i - 1]["place"].GetInt(), players[i]["place"].GetInt()) << "standings in place order";
  int rounds = 0;
  // Counts over all frames seen, including the buy round that Join took. The bonus round follows
  // round 2, so at least one more round has to come after it.
  for (const auto& m : peer.seen) rounds += m["action"].GetString() == "buyround";
  EXPECT_GE(rounds, 3);

  // This request uses up the finished match, so the same request below falls through to the plain
  // rule again.
  EXPECT_NE(Post("/api/user/get-status", {}).second.find(R"("rank":{"points":45)"), std::string::npos)
      << "the finished match's rank";
  EXPECT_EQ(Post("/api/user/get-status", {}).second, R"({"data":{}})") << "shown once";
}

TEST_F(DemoServerTest, TheLocalFightsOfTheTutorialAndTheSandboxAreFought) {
  Start({{2, 1}, {3, 1}}, kLongBuyRound);
  for (const char* path : {"/api/tutorial/run-battle", "/api/test/run-matchup"}) {
    SCOPED_TRACE(path);
    // The second team as the client writes it: in its own frame, (4, 1) for the cell (1, 4).
    auto [status, body] = Post(path, {{"units1", R"([{"id":"1001","x":2,"y":1,"type":2,"level":1}])"},
                                      {"units2", R"([{"id":"1002","x":4,"y":1,"type":3,"level":2}])"},
                                      {"user1_id", "u-1"},
                                      {"user2_id", "2"}});
    EXPECT_EQ(status, 200);
    engine::Json report = engine::Json::Parse(body)["data"]["report"];
    ASSERT_TRUE(report.IsObject()) << body;
    // "u-1" differs from the id the server falls back on for the first side, so this shows that
    // the form's id is used.
    EXPECT_EQ(report["players"][0].GetString(), "u-1");
    EXPECT_EQ(report["players"][1].GetString(), "2");
    const engine::Json own = FindUnit(report, "1001"), their = FindUnit(report, "1002");
    ASSERT_TRUE(own.IsObject() && their.IsObject()) << body;
    EXPECT_EQ(own["pid"].GetString(), "u-1");
    EXPECT_EQ(their["pid"].GetString(), "2");
    EXPECT_EQ(their["x"].GetInt(), 1);
    EXPECT_EQ(their["y"].GetInt(), 4);
    EXPECT_EQ(their["level"].GetInt(), 2);
    EXPECT_GT(report["ticks"].size(), 0u);
    EXPECT_GT(report["time"].GetInt(), 0);
  }
  // The second team is a valid empty array, so the refusal is due to the first one.
  auto [status, body] = Post("/api/tutorial/run-battle", {{"units1", "not json"}, {"units2", "[]"}});
  EXPECT_EQ(status, 400);
  EXPECT_TRUE(engine::Json::Parse(body)["error"].IsString()) << body;
}

TEST_F(DemoServerTest, AFeaturedAchievementSticks) {
  Start({{2, 1}}, kLongBuyRound);
  // Asks the server anew each time, so the checks see what it has stored and not an earlier reply.
  auto featured = [&] {
    return engine::Json::Parse(Post("/api/achievement/get-achievements", {}).second)["data"]["featured"];
  };
  EXPECT_EQ(featured()["slot1"]["type"].GetString(), "big_spender");
  EXPECT_TRUE(featured()["slot2"].IsMissing());
  Post("/api/featured/set-achievement", {{"achievement", "veteran"}, {"slot", "2"}});
  engine::Json now = featured();
  EXPECT_EQ(now["slot2"]["type"].GetString(), "veteran");
  // The request named just the type; the server fills the slot with the matching entry of its
  // achievements list, level included.
  EXPECT_EQ(now["slot2"]["reached_level"].GetInt(), 1) << "the whole achievement, as the list has it";
  EXPECT_EQ(now["slot1"]["type"].GetString(), "big_spender");
  // The same achievement now stands in slots 1 and 2, and the earlier choice for slot 2 is
  // replaced.
  Post("/api/featured/set-achievement", {{"achievement", "big_spender"}, {"slot", "2"}});
  EXPECT_EQ(featured()["slot2"]["type"].GetString(), "big_spender") << "a slot takes the last choice";
}

TEST_F(DemoServerTest, BadFramesAreDroppedAndTheMatchGoesOn) {
  Start({{2, 1}}, kLongBuyRound);
  Peer peer;
  ASSERT_TRUE(Join(peer).IsObject());
  // Four ways to be no command: text that is not JSON, JSON that is not an object, a cmd that is
  // not a string, and a command nobody knows.
  for (const char* bad : {"not json", "[1,2]", R"({"cmd":42})", R"({"cmd":"fly"})"}) peer.Send(bad);
  engine::Json update = peer.Command(R"({"cmd":"place-unit-board","unitId":7,"x":"a"})");
  ASSERT_TRUE(update.IsObject()) << "a command with bad fields is refused";
  // An answer to one of the bad frames would arrive first and be taken for this one, so the error
  // text is what ties the update to the last command.
  EXPECT_EQ(update["error"].GetString(), "no such unit");
  int updates = 0;
  for (const auto& frame : peer.seen) updates += frame["action"].GetString() == "update-data";
  EXPECT_EQ(updates, 1) << "frames that are no commands get no answer";
  update = peer.Command(R"({"cmd":"toggle-shop-lock"})");
  ASSERT_TRUE(update.IsObject()) << "still answering";
  EXPECT_TRUE(update["shopData"]["isLocked"].GetBool());
}

// The bundled demo transcript itself, as the client's captain page asks it.
TEST_F(DemoServerTest, TheDemoTranscriptListsTheCaptainsForTheCaptainPage) {
  const char* src = std::getenv("SKV_SOURCE_DIR");
  // Checked before use, because building a std::string from a null pointer is undefined.
  ASSERT_NE(src, nullptr);
  TestServer::Options options;
  options.transcript_file = std::string(src) + "/tools/test_server/testdata/demo.json";
  std::string error;
  ASSERT_TRUE(server.Start(options, &error)) << error;
  server.TrustTestCa();
  auto [status, body] = Post("/api/user/get-captains", {{"version", "1"}, {"platform", "linux"}});
  EXPECT_EQ(status, 200);
  const engine::Json captains = engine::Json::Parse(body)["data"]["captains"];
  ASSERT_TRUE(captains.IsArray()) << body;
  const auto read = Skarnvald::Captain::CaptainsFromToken(captains);
  ASSERT_EQ(read.size(), 7u);
  std::set<Skarnvald::Captain::CaptainType> types;
  for (const auto& c : read) {
    types.insert(c->Type);
    EXPECT_FALSE(c->Name.empty());
    EXPECT_GT(c->Health, 0);
  }
  // A captain whose type reads as NONE is taken out here, and a repeated type is stored once, so
  // seven remain only if all seven are known and distinct.
  types.erase(Skarnvald::Captain::CaptainType::NONE);
  EXPECT_EQ(types.size(), 7u) << "seven captains the client knows, each once";
}

}  // namespace
}  // namespace test_server
