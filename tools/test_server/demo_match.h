#pragma once
// The demo server's match: one player against computer opponents, kept whole on the
// server. It holds every player's gold, health, shop, bench, board and army size, answers
// the player's commands from that state (refusing what the state does not allow), and
// runs the rounds on timers of its own: buy round, the fights made from the boards as
// they stand (RunDemoFight), the round's end with gold and damage, a bonus round,
// eliminations and the finish.
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/data/json.h"
#include "tools/test_server/demo_catalogue.h"
#include "tools/test_server/transcript.h"

namespace test_server {

class DemoMatch : public std::enable_shared_from_this<DemoMatch> {
 public:
  struct Options {
    std::string player_id = "demo-1";  // until "connect" names the player
    std::string player_name = "Demo Player";
    std::string captain;        // the player's captain type; empty: the catalogue's first
    int players = 4;            // the match-end screen has places 1-4, the bonus round four cards
    int rounds = 6;             // the match ends after this round at the latest
    int bonus_after_round = 2;  // the bonus round follows this round (0: none)
    int start_gold = 5;
    int first_buy_round_ms = 30000;
    int buy_round_ms = 20000;
    int pick_wait_ms = 20000;  // the player's turn in the bonus round, then a pick is made for them
    int pace_ms = 1000;        // the pauses between the match's messages
    std::uint32_t seed = 7;

    static Options FromJson(const engine::Json& spec);
  };

  static constexpr int kBenchSlots = 6;
  static constexpr int kBoardSize = 6;
  static constexpr int kRerollCost = 2;
  static constexpr int kShopSize = 3;
  static constexpr std::size_t kBonusCards = 4;  // the client's bonus dialog has four card slots

  DemoMatch(std::shared_ptr<const DemoCatalogue> catalogue, Options options, std::function<void()> on_finish = {});

  // The answer to one frame of the player; delayed parts of it come as Apart timelines.
  std::vector<WsAction> OnMessage(const std::string& text);

 private:
  struct MatchUnit {
    std::string id;
    int type = 0;
    int level = 1;
    int x = 0, y = 0;  // board tile
    int slot = -1;     // bench slot; -1: on the board
    bool upgraded = false;
  };
  struct Player {
    std::string id, name, captain;
    bool bot = true;
    int health = 100, gold = 0;
    int max_board = 3, slot_cost = 4;
    bool shop_locked = false;
    std::vector<MatchUnit> shop, units;
    int won = 0, lost = 0, played = 0, win_streak = 0, loss_streak = 0;
    int place = 0;           // set when out or at the finish
    std::string post_round;  // "postRoundData" of the last round's end
    bool Alive() const { return health > 0; }
  };
  struct Option {
    std::string id, type;
    int amount = 0;
    std::string picked_by;
    bool random = false;
  };
  enum class Phase { Waiting, Buy, Fight, Bonus, Finished };

  std::vector<WsAction> Connect(const engine::Json& message);
  std::vector<WsAction> Command(const std::string& cmd, const engine::Json& message);
  std::vector<WsAction> Pick(const std::string& option_id, bool random);

  // Timeline steps; each returns the timeline that follows it.
  std::vector<WsAction> BeginBuyRound();
  std::vector<WsAction> EndBuyRound();
  std::vector<WsAction> Fight();
  std::vector<WsAction> AfterRound();
  std::vector<WsAction> BeginBonusRound();
  std::vector<WsAction> NextPicker();
  std::vector<WsAction> BotPick();
  std::vector<WsAction> Finish();

  WsAction Later(int delay_ms, std::vector<WsAction> (DemoMatch::*step)());
  static WsAction Send(std::string text, int delay_ms = 0);
  static WsAction Apart(std::vector<WsAction> timeline);

  // State changes; each returns "" or why it was refused.
  std::string Buy(Player& p, const std::string& id);
  std::string Sell(Player& p, const std::string& id);
  std::string PlaceOnBoard(Player& p, const std::string& id, int x, int y);
  std::string PlaceOnBench(Player& p, const std::string& id, int slot);
  std::string Swap(Player& p, const std::string& a, const std::string& b);
  std::string Reroll(Player& p, bool paid);
  std::string BuyBoardSlot(Player& p);
  void MergeFrom(Player& p, MatchUnit unit);
  void BotTurn(Player& p);
  void RollShop(Player& p);
  void ApplyOption(Player& p, const Option& o);
  void Eliminate();

  MatchUnit* FindUnit(Player& p, const std::string& id);
  int FreeBenchSlot(const Player& p) const;
  int BoardCount(const Player& p) const;
  bool TileTaken(const Player& p, int x, int y, const std::string& except = {}) const;
  int CostOf(int type) const;
  int ValueOf(const MatchUnit& u) const;
  std::string NewId();
  Player& Self() { return players_[0]; }

  // JSON text of the match's messages.
  std::string PlayerJson(const Player& p, bool with_post_round) const;
  std::string PlayersJson(bool with_post_round = false) const;
  std::string ShopJson(const Player& p) const;
  std::string BenchJson(const Player& p) const;
  std::string BoardJson(const Player& p) const;
  std::string UpdateJson(const std::string& refused);
  std::string StatusJson(const std::string& action) const;
  std::string OptionJson(const Option& o) const;

  std::shared_ptr<const DemoCatalogue> catalogue_;
  Options options_;
  std::function<void()> on_finish_;
  std::mt19937 random_;
  std::vector<Player> players_;  // [0] is the player
  Phase phase_ = Phase::Waiting;
  int round_ = 0;
  int generation_ = 0;  // moves on with every phase; stale timers find it changed
  int next_id_ = 0;
  int eliminated_ = 0;
  std::vector<std::string> pick_order_;
  std::vector<Option> options_on_offer_;
  std::size_t picker_ = 0;
};

}  // namespace test_server
