/*
 * Checks a BattleConnection on a headless engine: queueing before a socket is open, handing
 * commands to a local battle, shortening addresses for the log, and retrying after a failed start.
 * The fixture builds a new component for each test with Config::Debug on, and the tests judge the
 * outcome by the queue count, the recorder's list, the connection state and the harness log.
 */
#include "battle/battle_connection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "battle/i_local_battle_commands.h"
#include "engine/core/node.h"
#include "engine/testing/headless_harness.h"
#include "game/settings/config.h"

namespace Skarnvald {
namespace {

using VelkorConnection::BattleConnection;
using VelkorConnection::ConnectionState;

// Turns each forwarded command into one line of text, so a single vector comparison checks the
// arguments, the number of calls and their order together.
class RecordingLocalCommands : public ILocalBattleCommands {
 public:
  void LocalBuyUnit(const std::string& id) override { calls.push_back("buy " + id); }
  void LocalSellUnit(const std::string& id) override { calls.push_back("sell " + id); }
  void LocalPlaceOnBoard(const std::string& id, engine::Vector2 p) override {
    // The casts keep std::to_string from writing decimals, so {2, 1} is recorded as "2,1".
    calls.push_back("board " + id + " " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
  }
  void LocalPlaceUnitOnBench(const std::string& id, int slot) override {
    calls.push_back("bench " + id + " " + std::to_string(slot));
  }
  void LocalSwapUnits(const std::string& a, const std::string& b) override { calls.push_back("swap " + a + " " + b); }
  std::vector<std::string> calls;
};

class BattleConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Config::Debug = true;
    connection = engine::Node::Create("Battle Manager")->AddComponent<BattleConnection>();
  }
  // Config::Debug is global and would otherwise stay on for tests that run later in the same
  // process.
  void TearDown() override { Config::Debug = false; }

  // As a member it is constructed before SetUp creates the node.
  engine::HeadlessHarness harness;
  BattleConnection* connection = nullptr;
};

TEST_F(BattleConnectionTest, StartsUninitializedAndQueuesWhileNotOpen) {
  EXPECT_EQ(connection->State(), ConnectionState::UNINITIALIZED);
  connection->RefreshShop();
  connection->BuyUnit("s1");
  EXPECT_EQ(connection->QueuedCount(), 2u);
  harness.StepFrames(3);  // nothing is flushed while not connected
  EXPECT_EQ(connection->QueuedCount(), 2u);
  EXPECT_TRUE(harness.LogContains("BattleConnection Command: BuyUnit s1"));
}

TEST_F(BattleConnectionTest, LocalBattlesHandCommandsToTheSimulatorAndSendNothing) {
  RecordingLocalCommands local;
  connection->SetLocalBattle(true);
  connection->SetLocalBattleCommands(&local);
  connection->BuyUnit("s1");
  connection->SellUnit("b1");
  connection->PlaceUnitOnBoard("b1", {2, 1});
  connection->PlaceUnitOnBench("b2", 5);
  connection->SwapUnits("b1", "b2");
  // The six calls from here on leave nothing in the recorder: the expected list ends with the
  // swap, and the queue count of 0 shows that they were not kept for sending either.
  connection->RefreshShop();
  connection->ToggleShopLock();
  connection->BuyBoardUnitSlot();
  connection->PickIntermissionBonus("o1");
  connection->GetGameStatus();
  connection->ConnectToMatch("m1");
  EXPECT_EQ(local.calls, (std::vector<std::string>{"buy s1", "sell b1", "board b1 2,1", "bench b2 5", "swap b1 b2"}));
  EXPECT_EQ(connection->QueuedCount(), 0u);
  for (const char* line :
       {"BattleConnection Command: RefreshShop", "BattleConnection Command: PlaceUnitBoard b1 at (2, 1)",
        "BattleConnection Command: PlaceUnitBench b2 at 5", "BattleConnection Command: SwapUnits b1 and b2",
        "BattleConnection Command: BuyBoardSlot", "BattleConnection Command: PickIntermissionBonus",
        "BattleConnection Command: GetGameStatus"})
    EXPECT_TRUE(harness.LogContains(line)) << line;
}

TEST_F(BattleConnectionTest, TheAddressIsLoggedWithoutItsPath) {
  // Scheme, host and port stay, while the path and query give way to an ellipsis. Text that is no
  // address is replaced whole, so "tok" cannot slip through.
  EXPECT_EQ(BattleConnection::AddressForLog("wss://match.example.com/ws/abc-token?x=1"), "wss://match.example.com/…");
  EXPECT_EQ(BattleConnection::AddressForLog("ws://127.0.0.1:8080/m/tok"), "ws://127.0.0.1:8080/…");
  EXPECT_EQ(BattleConnection::AddressForLog("not an address tok"), "<malformed address>");
}

TEST_F(BattleConnectionTest, AMalformedAddressFailsAndIsRetriedUntilClosed) {
  ConnectionSettings settings;
  settings.MatchURL = "wss://";
  connection->StartWSConnection(settings);
  // The error comes from the socket's thread.
  for (int i = 0; i < 2000 && !connection->ReconnectPending(); ++i) {
    // The wait is bounded: 2000 steps with a sleep of at least 1 ms each, so a retry that never
    // gets scheduled fails the ASSERT below and does not hang the test.
    harness.StepFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(connection->ReconnectPending());
  EXPECT_EQ(connection->State(), ConnectionState::FAILED);
  // Close has to cancel a retry that is already scheduled.
  connection->Close();
  EXPECT_FALSE(connection->ReconnectPending());
}

}  // namespace
}  // namespace Skarnvald
