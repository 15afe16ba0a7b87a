/*
 * Plays a whole match for one connected player against computer opponents and answers in lists of
 * WsAction for the caller to carry out. The connect frame sets up the players and starts a chain
 * of timed steps: a buy round, its end, the fights, and then another buy round, a bonus round or
 * the finish. phase_ decides what the player's frames may do meanwhile. Steps raise generation_
 * before they schedule the next one, so that anything scheduled earlier does nothing when its time
 * comes. The player is the first entry of players_, and the pairing of fights counts on it.
 */
#include "tools/test_server/demo_match.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/data/json_writer.h"
#include "tools/test_server/demo_fight.h"

namespace test_server {
namespace {

using engine::json_writer::Quote;

// Eleven names for at most seven opponents (Options::FromJson allows eight players), so no name
// comes up twice in such a match.
const char* const kBotNames[] = {"Grelbo",  "Mossvane", "Tarrow",  "Quillet", "Brannoc", "Ysolde",
                                 "Dunmere", "Harlith",  "Corvane", "Ettrik",  "Saphine"};

std::string Int(int v) { return std::to_string(v); }

// The number of level-1 copies that went into a unit, as three equal units merge into one: 1, 3 or
// 9.
int Pow3(int level) { return level <= 1 ? 1 : level == 2 ? 3 : 9; }

}  // namespace

// Reads the options over their defaults: the current value is handed in as the fallback, and a
// spec that is not an object leaves them all as they are. Numbers out of range are pulled to the
// nearest bound and not refused, so 20 players become 8 and a negative time becomes 0.
DemoMatch::Options DemoMatch::Options::FromJson(const engine::Json& spec) {
  Options o;
  if (!spec.IsObject()) return o;
  o.player_id = spec["player_id"].GetString(o.player_id);
  o.player_name = spec["player_name"].GetString(o.player_name);
  o.captain = spec["captain"].GetString(o.captain);
  o.players = std::clamp(spec["players"].GetInt(o.players), 2, 8);
  o.rounds = std::clamp(spec["rounds"].GetInt(o.rounds), 1, 30);
  o.bonus_after_round = std::max(0, spec["bonus_after_round"].GetInt(o.bonus_after_round));
  o.start_gold = std::max(0, spec["start_gold"].GetInt(o.start_gold));
  o.first_buy_round_ms = std::max(0, spec["first_buy_round_ms"].GetInt(o.first_buy_round_ms));
  o.buy_round_ms = std::max(0, spec["buy_round_ms"].GetInt(o.buy_round_ms));
  o.pick_wait_ms = std::max(0, spec["pick_wait_ms"].GetInt(o.pick_wait_ms));
  o.pace_ms = std::max(0, spec["pace_ms"].GetInt(o.pace_ms));
  // The cast keeps the low 32 bits, so a negative or larger seed is accepted too: -1 becomes
  // 4294967295.
  o.seed = static_cast<std::uint32_t>(spec["seed"].GetInt64(o.seed));
  return o;
}

// random_ is seeded from the member options_, because the parameter has been moved from by then.
// This needs options_ to be declared before random_ in the class, as members are initialised in
// the order of their declaration.
DemoMatch::DemoMatch(std::shared_ptr<const DemoCatalogue> catalogue, Options options, std::function<void()> on_finish)
    : catalogue_(std::move(catalogue)),
      options_(std::move(options)),
      on_finish_(std::move(on_finish)),
      random_(options_.seed) {}

// --- timeline helpers

WsAction DemoMatch::Send(std::string text, int delay_ms) {
  WsAction a;
  a.kind = WsAction::Kind::Send;
  a.text = std::move(text);
  a.delay_ms = delay_ms;
  return a;
}

// Wraps a timeline of its own into a single action, so that it can stand in the list next to the
// direct answers.
WsAction DemoMatch::Apart(std::vector<WsAction> timeline) {
  WsAction a;
  a.kind = WsAction::Kind::Apart;
  a.apart = std::move(timeline);
  return a;
}

// Schedules a step of the match. The callback holds a weak pointer, so a waiting step does not
// keep the match alive, and it remembers the current generation: a step made under generation 4
// returns nothing once the counter stands at 5. Raise generation_ before calling this, not after,
// or the new step cancels itself. The match must be owned by a shared_ptr, otherwise the weak
// pointer is empty and the step never runs.
WsAction DemoMatch::Later(int delay_ms, std::vector<WsAction> (DemoMatch::*step)()) {
  WsAction a;
  a.kind = WsAction::Kind::Continue;
  a.delay_ms = delay_ms;
  std::weak_ptr<DemoMatch> weak = weak_from_this();
  const int generation = generation_;
  a.next = [weak, generation, step]() -> std::vector<WsAction> {
    auto self = weak.lock();
    if (!self || self->generation_ != generation) return {};
    return ((*self).*step)();
  };
  return a;
}

// --- the player's frames

std::vector<WsAction> DemoMatch::OnMessage(const std::string& text) {
  std::string error;
  engine::Json message = engine::Json::Parse(text, &error);
  const std::string cmd = message["cmd"].GetString();
  // Frames that are no command get a line on stderr, cut to 80 characters, and no answer; the
  // match goes on.
  if (!message.IsObject() || cmd.empty()) {
    std::fprintf(stderr, "test_server demo: dropped a frame that is not a command: %.80s\n", text.c_str());
    return {};
  }
  if (cmd == "connect") return Connect(message);
  // Before the connect there are no players yet, and what follows needs Self(), so everything but
  // "connect" is ignored until then.
  if (phase_ == Phase::Waiting) return {};
  if (cmd == "status") return {Send(StatusJson("status"))};
  if (cmd == "pick-catchup") {
    // A pick counts only in the bonus round and on the player's own turn. The bound on picker_ has
    // to be tested before the index is used, as picker_ stands one past the end after the last
    // pick.
    if (phase_ != Phase::Bonus || picker_ >= pick_order_.size() || pick_order_[picker_] != Self().id) return {};
    return Pick(message["id"].GetString(), false);
  }
  return Command(cmd, message);
}

std::vector<WsAction> DemoMatch::Connect(const engine::Json& message) {
  const std::string user = message["userId"].GetString();
  // The match is not set up again here and generation_ stays as it is, so steps that are already
  // scheduled still pass their check.
  if (phase_ != Phase::Waiting) {
    // The same player back after a lost connection: where the match stands.
    std::vector<WsAction> out{Send("{\"action\":\"enter\",\"gameId\":" + Quote(message["gameId"].GetString("demo")) +
                                   ",\"realm\":{\"name\":\"ostrel\"}}")};
    out.push_back(Send(UpdateJson("")));
    return out;
  }
  players_.clear();
  const auto& captains = catalogue_->Captains();
  // Captains are dealt out in the order of the catalogue, starting again when there are fewer than
  // players. The player takes number 0 unless the options name one, and opponent i takes number i.
  auto captainAt = [&](std::size_t i) { return captains.empty() ? std::string() : captains[i % captains.size()].type; };
  Player self;
  self.id = user.empty() ? options_.player_id : user;
  self.name = options_.player_name;
  self.captain = options_.captain.empty() ? captainAt(0) : options_.captain;
  self.bot = false;
  players_.push_back(self);
  for (int i = 1; i < options_.players; ++i) {
    Player bot;
    bot.id = "bot-" + Int(i);
    bot.name = kBotNames[(i - 1) % std::size(kBotNames)];
    bot.captain = captainAt(static_cast<std::size_t>(i));
    players_.push_back(bot);
  }
  for (Player& p : players_) {
    p.gold = options_.start_gold;
    const DemoCaptain* captain = catalogue_->FindCaptain(p.captain);
    if (captain) p.health = std::max(1, captain->health);
    // The captain's own unit: the player finds it on the bench, the opponents field it.
    if (captain && catalogue_->Find(captain->starting_unit)) {
      // A unit's place is kept in slot: 0 or more is a bench slot, below 0 means the board, and
      // only then do x and y count. The opponent's unit sets just the tile, the player's just the
      // slot.
      MatchUnit u;
      u.id = NewId();
      u.type = captain->starting_unit;
      if (p.bot) {
        u.x = 2;
        u.y = 1;
      } else {
        u.slot = 0;
      }
      p.units.push_back(u);
    }
  }
  // Leaving Waiting also sends a second connect into the branch for returning players, while
  // Command refuses everything until the first buy round opens.
  phase_ = Phase::Fight;  // not yet buying
  ++generation_;
  // "enter" names the participants, so the loading screen introduces them before "start".
  std::vector<WsAction> out{Send("{\"action\":\"enter\",\"gameId\":" + Quote(message["gameId"].GetString("demo")) +
                                 ",\"realm\":{\"name\":\"ostrel\"},\"players\":" + PlayersJson() + "}")};
  std::vector<WsAction> timeline;
  timeline.push_back(
      Send("{\"action\":\"start\",\"countdown\":" + Int(2 * options_.pace_ms) + "}", 3 * options_.pace_ms));
  timeline.push_back(Later(5 * options_.pace_ms, &DemoMatch::BeginBuyRound));
  out.push_back(Apart(std::move(timeline)));
  return out;
}

// Runs one command of the buy round. The helpers return an empty string when they succeeded and
// the reason when they refused; both go out in the same full update. The phase is checked first,
// so outside a buy round even an unknown command is answered with a refusal, whereas inside one it
// is dropped without an answer.
std::vector<WsAction> DemoMatch::Command(const std::string& cmd, const engine::Json& m) {
  Player& p = Self();
  std::string refused;
  const std::string id = m["unitId"].GetString();
  if (phase_ != Phase::Buy) {
    refused = "not in a buy round";
  } else if (cmd == "buy-unit") {
    refused = Buy(p, id);
  } else if (cmd == "sell-unit") {
    refused = Sell(p, id);
  } else if (cmd == "place-unit-board") {
    // Coordinates may arrive as fractions and go to the nearest whole tile, 1.6 to 2. A missing
    // one falls back to -1, and floor(-0.5) is still -1, which PlaceOnBoard refuses.
    refused = PlaceOnBoard(p, id, static_cast<int>(std::floor(m["x"].GetDouble(-1) + 0.5)),
                           static_cast<int>(std::floor(m["y"].GetDouble(-1) + 0.5)));
  } else if (cmd == "place-unit-bench") {
    refused = PlaceOnBench(p, id, m["x"].GetInt(-1));
  } else if (cmd == "swap-units") {
    refused = Swap(p, m["unit1Id"].GetString(), m["unit2Id"].GetString());
  } else if (cmd == "refresh-shop") {
    refused = Reroll(p, true);
  } else if (cmd == "toggle-shop-lock") {
    p.shop_locked = !p.shop_locked;
  } else if (cmd == "buy-board-unit-slot") {
    refused = BuyBoardSlot(p);
  } else {
    std::fprintf(stderr, "test_server demo: unknown command \"%s\" dropped\n", cmd.c_str());
    return {};
  }
  return {Send(UpdateJson(refused))};
}

// --- state changes

DemoMatch::MatchUnit* DemoMatch::FindUnit(Player& p, const std::string& id) {
  for (auto& u : p.units)
    if (u.id == id) return &u;
  return nullptr;
}

// Gives the lowest free slot, or -1 when the bench is full. As -1 also means "on the board",
// callers must check it before they store it as a place.
int DemoMatch::FreeBenchSlot(const Player& p) const {
  for (int slot = 0; slot < kBenchSlots; ++slot) {
    bool taken = false;
    for (const auto& u : p.units) taken |= u.slot == slot;
    if (!taken) return slot;
  }
  return -1;
}

int DemoMatch::BoardCount(const Player& p) const {
  int n = 0;
  for (const auto& u : p.units) n += u.slot < 0;
  return n;
}

bool DemoMatch::TileTaken(const Player& p, int x, int y, const std::string& except) const {
  for (const auto& u : p.units)
    if (u.slot < 0 && u.x == x && u.y == y && u.id != except) return true;
  return false;
}

// A type the catalogue lacks counts as cost 1, so buying, selling and net worth still work with
// it.
int DemoMatch::CostOf(int type) const {
  const DemoUnitStats* s = catalogue_->Find(type);
  return s ? s->cost : 1;
}

// What was paid for all the copies inside the unit: cost 2 at level 2 is 2 * 3 = 6. Sell pays this
// back in full, and StatusJson counts it as net worth.
int DemoMatch::ValueOf(const MatchUnit& u) const { return CostOf(u.type) * Pow3(u.level); }

std::string DemoMatch::NewId() { return "u" + Int(++next_id_); }

// Moves a unit from the shop to the bench, or straight into a merge when two equal ones are owned.
// All refusals come before the first change, so a refused purchase leaves gold, shop and units
// alone.
std::string DemoMatch::Buy(Player& p, const std::string& id) {
  auto it = std::find_if(p.shop.begin(), p.shop.end(), [&](const MatchUnit& u) { return u.id == id; });
  if (it == p.shop.end()) return "no such unit in the shop";
  const int cost = CostOf(it->type);
  if (p.gold < cost) return "not enough gold";
  int same = 0;
  for (const auto& u : p.units) same += u.type == it->type && u.level == it->level;
  // The third copy needs no slot of its own, since it disappears into the merge; a full bench
  // therefore stops only purchases that would stay separate.
  if (same < 2 && FreeBenchSlot(p) < 0) return "the bench is full";
  // Copied before the erase, which makes the iterator invalid. The slot set below may be -1 on a
  // full bench, but only ahead of a merge, and MergeFrom chooses the place anew.
  MatchUnit bought = *it;
  p.shop.erase(it);
  p.gold -= cost;
  bought.slot = FreeBenchSlot(p);
  if (same >= 2) {
    MergeFrom(p, bought);
  } else {
    p.units.push_back(bought);
  }
  return {};
}

// Three equal units become one of the next level: where one of them stood on the board,
// else on the bench; and again when that makes three of the next level.
void DemoMatch::MergeFrom(Player& p, MatchUnit unit) {
  std::vector<MatchUnit> same;
  // Takes out the two partners, and no more than two; the third unit is the one passed in, which
  // must not be in p.units at this point.
  for (auto it = p.units.begin(); it != p.units.end() && same.size() < 2;) {
    if (it->type == unit.type && it->level == unit.level) {
      same.push_back(*it);
      it = p.units.erase(it);
    } else {
      ++it;
    }
  }
  MatchUnit merged = unit;
  merged.id = NewId();
  merged.level = std::min(3, unit.level + 1);
  merged.upgraded = true;
  merged.slot = -1;
  auto onBoard = std::find_if(same.begin(), same.end(), [](const MatchUnit& u) { return u.slot < 0; });
  if (onBoard != same.end()) {
    merged.x = onBoard->x;
    merged.y = onBoard->y;
  } else {
    // Looked up after the partners are gone, so the slots they held are free again and count.
    merged.slot = FreeBenchSlot(p);
    if (merged.slot < 0) merged.slot = same.empty() ? 0 : same.front().slot;
  }
  p.units.push_back(merged);
  int again = 0;
  for (const auto& u : p.units) again += u.type == merged.type && u.level == merged.level;
  // Level 3 is the top, which ends the recursion. The merged unit is still last in the list, so
  // pop_back removes exactly that one before it is passed on, as the next call expects. Two
  // level-2 units and a new third make one of level 3.
  if (merged.level < 3 && again >= 3) {
    MatchUnit last = merged;
    p.units.pop_back();
    MergeFrom(p, last);
  }
}

std::string DemoMatch::Sell(Player& p, const std::string& id) {
  auto it = std::find_if(p.units.begin(), p.units.end(), [&](const MatchUnit& u) { return u.id == id; });
  if (it == p.units.end()) return "no such unit";
  p.gold += ValueOf(*it);
  p.units.erase(it);
  return {};
}

// Puts a unit on a tile of the own side, rows 0 to 2. A tile that is taken leads to an exchange of
// places and not to a refusal.
std::string DemoMatch::PlaceOnBoard(Player& p, const std::string& id, int x, int y) {
  MatchUnit* unit = FindUnit(p, id);
  if (!unit) return "no such unit";
  if (x < 0 || x >= kBoardSize || y < 0 || y > 2) return "not a tile of the own side";
  MatchUnit* there = nullptr;
  for (auto& u : p.units)
    if (u.slot < 0 && u.x == x && u.y == y && u.id != id) there = &u;
  // The limit matters only when a bench unit goes to an empty tile. A move within the board or an
  // exchange leaves the number of fielded units as it was.
  if (unit->slot >= 0 && !there && BoardCount(p) >= p.max_board) return "the board is full";
  if (there) {
    // The unit standing there takes the mover's place.
    there->slot = unit->slot;
    there->x = unit->x;
    there->y = unit->y;
  }
  unit->slot = -1;
  unit->x = x;
  unit->y = y;
  return {};
}

// The counterpart of PlaceOnBoard: a unit already in the slot takes the mover's old place, on the
// board or the bench. That is why the mover's own slot is overwritten only after the loop. The
// board cannot grow this way, so its limit is not checked.
std::string DemoMatch::PlaceOnBench(Player& p, const std::string& id, int slot) {
  MatchUnit* unit = FindUnit(p, id);
  if (!unit) return "no such unit";
  if (slot < 0 || slot >= kBenchSlots) return "not a bench slot";
  for (auto& u : p.units)
    if (u.slot == slot && u.id != id) {
      u.slot = unit->slot;
      u.x = unit->x;
      u.y = unit->y;
    }
  unit->slot = slot;
  return {};
}

std::string DemoMatch::Swap(Player& p, const std::string& a, const std::string& b) {
  MatchUnit* first = FindUnit(p, a);
  MatchUnit* second = FindUnit(p, b);
  if (!first || !second || first == second) return "no such units";
  // Slot and tile are exchanged together, so it works for any mix of bench and board and keeps the
  // number on each.
  std::swap(first->slot, second->slot);
  std::swap(first->x, second->x);
  std::swap(first->y, second->y);
  return {};
}

std::string DemoMatch::Reroll(Player& p, bool paid) {
  if (paid && p.gold < kRerollCost) return "not enough gold";
  if (paid) p.gold -= kRerollCost;
  RollShop(p);
  return {};
}

// The cap is the number of tiles on the own side, three rows of kBoardSize. Each slot bought makes
// the next one 2 gold dearer.
std::string DemoMatch::BuyBoardSlot(Player& p) {
  if (p.max_board >= kBoardSize * 3) return "the army is at its largest";
  if (p.gold < p.slot_cost) return "not enough gold";
  p.gold -= p.slot_cost;
  ++p.max_board;
  p.slot_cost += 2;
  return {};
}

// Cheap units in the first rounds, dearer ones later.
void DemoMatch::RollShop(Player& p) {
  // The old offer goes first, whatever shop_locked says; the lock is heeded in BeginBuyRound, so a
  // paid reroll works on a locked shop.
  p.shop.clear();
  // The highest cost on offer rises every second round: 2 in rounds 1 and 2, 3 in rounds 3 and 4,
  // up to 5 from round 7 on.
  const int dearest = std::min(5, 1 + (round_ + 1) / 2);
  std::vector<int> offer;
  for (int type : catalogue_->Types())
    if (CostOf(type) <= dearest) offer.push_back(type);
  // When nothing is cheap enough, all types are offered; the list is still empty only for an empty
  // catalogue, and the distribution below must not be given an empty range.
  if (offer.empty()) offer = catalogue_->Types();
  if (offer.empty()) return;
  for (int i = 0; i < kShopSize; ++i) {
    MatchUnit u;
    u.id = NewId();
    // Drawn with replacement, so the same type can turn up several times in one shop.
    u.type = offer[std::uniform_int_distribution<std::size_t>(0, offer.size() - 1)(random_)];
    p.shop.push_back(u);
  }
}

// A computer opponent: buys what it can (copies of what it has first), fields its bench,
// and raises its army size when gold is left over.
void DemoMatch::BotTurn(Player& p) {
  for (bool bought = true; bought;) {
    bought = false;
    // A copy, since Buy erases from p.shop. The search starts over after each purchase because
    // what the opponent owns has changed, and it ends when nothing can be bought: each purchase
    // takes a card out of the shop.
    std::vector<MatchUnit> offer = p.shop;
    std::stable_sort(offer.begin(), offer.end(), [&](const MatchUnit& a, const MatchUnit& b) {
      auto owned = [&](const MatchUnit& s) {
        int n = 0;
        for (const auto& u : p.units) n += u.type == s.type && u.level == 1;
        return n;
      };
      return owned(a) > owned(b);
    });
    for (const auto& s : offer)
      if (Buy(p, s.id).empty()) {
        bought = true;
        break;
      }
  }
  if (round_ >= 2 && p.gold >= p.slot_cost + 2) BuyBoardSlot(p);
  static const int kColumns[] = {2, 3, 1, 4, 0, 5};
  for (auto& u : p.units) {
    if (u.slot < 0) continue;
    if (BoardCount(p) >= p.max_board) break;
    const DemoUnitStats* s = catalogue_->Find(u.type);
    // Row 2 is the one nearest the enemy, so units with a range above 1 start at the back in row 0
    // and the others in front. The rows are tried in the order 0, 1, 2 or 2, 1, 0, the middle
    // columns first.
    const int row = s && s->range > 1 ? 0 : 2;
    for (int r : {row, 1, 2 - row})
      for (int c : kColumns)
        if (u.slot >= 0 && !TileTaken(p, c, r)) {
          u.slot = -1;
          u.x = c;
          u.y = r;
        }
  }
}

// --- the rounds

std::vector<WsAction> DemoMatch::BeginBuyRound() {
  ++generation_;
  ++round_;
  phase_ = Phase::Buy;
  for (Player& p : players_) {
    if (!p.Alive()) continue;
    // A locked shop is kept for the next round, unless it has been bought empty.
    if (!p.shop_locked || p.shop.empty()) RollShop(p);
    if (p.bot) BotTurn(p);
  }
  const int length = round_ == 1 ? options_.first_buy_round_ms : options_.buy_round_ms;
  const Player& self = Self();
  std::string text = "{\"action\":\"buyround\",\"countdown\":" + Int(length) + ",\"players\":" + PlayersJson() +
                     ",\"shopData\":" + ShopJson(self) + ",\"bench\":" + BenchJson(self) +
                     ",\"board\":" + BoardJson(self) + "}";
  return {Send(std::move(text)), Later(length, &DemoMatch::EndBuyRound)};
}

// Closes the shop by the change of phase: from here until the next buy round Command refuses to
// change anything.
std::vector<WsAction> DemoMatch::EndBuyRound() {
  ++generation_;
  phase_ = Phase::Fight;
  return {Send("{\"action\":\"buyroundend\",\"countdown\":" + Int(options_.pace_ms) + "}"),
          Later(options_.pace_ms / 2, &DemoMatch::Fight)};
}

std::vector<WsAction> DemoMatch::Fight() {
  ++generation_;
  std::vector<std::size_t> alive;
  for (std::size_t i = 0; i < players_.size(); ++i)
    if (players_[i].Alive()) alive.push_back(i);
  // The player meets each opponent in turn; the others pair up, one sits out when odd.
  std::vector<std::pair<std::size_t, std::size_t>> pairs;
  // Skips the first living player, taken to be the player at index 0. This holds because
  // AfterRound ends the match as soon as the player has fallen, so Fight runs only while the
  // player lives.
  std::vector<std::size_t> others(alive.begin() + 1, alive.end());
  if (!others.empty()) {
    // With seven opponents left, round 1 takes the first and round 8 comes back to it. The chosen
    // one is erased so that it is not paired again below.
    const std::size_t pick = static_cast<std::size_t>(round_ - 1) % others.size();
    pairs.emplace_back(0, others[pick]);
    others.erase(others.begin() + static_cast<long>(pick));
  }
  for (std::size_t i = 0; i + 1 < others.size(); i += 2) pairs.emplace_back(others[i], others[i + 1]);

  // Only units on the board fight. Coordinates stay in each owner's own frame, as RunDemoFight
  // mirrors the second team itself.
  auto fighters = [](const Player& p) {
    std::vector<DemoFighter> out;
    for (const auto& u : p.units)
      if (u.slot < 0) out.push_back({u.id, p.id, u.type, u.level, u.x, u.y});
    return out;
  };
  std::string reports;
  int selfFight = 0;
  std::vector<int> damage(players_.size(), 0);
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    Player& a = players_[pairs[k].first];
    Player& b = players_[pairs[k].second];
    DemoFightResult r = RunDemoFight(*catalogue_, "r" + Int(round_) + "f" + Int(static_cast<int>(k) + 1), a.id,
                                     fighters(a), b.id, fighters(b));
    // The first pair is the player's own fight, and its length decides when "endround" is sent.
    if (k == 0) selfFight = r.duration_ms;
    reports += (k ? "," : "") + r.report;
    for (Player* p : {&a, &b}) ++p->played;
    // What the loser pays, growing with the round and the levels left standing: in round 4 with
    // survivors of 3 levels it is 2 + 12 + 6 = 20.
    const int hurt = 2 + 3 * round_ + 2 * r.survivor_levels;
    auto settle = [&](Player& winner, std::size_t loserIndex) {
      Player& loser = players_[loserIndex];
      ++winner.won, ++winner.win_streak, winner.loss_streak = 0;
      ++loser.lost, ++loser.loss_streak, loser.win_streak = 0;
      // Damage is only noted here; health changes in the loop below, after all fights have been
      // settled.
      damage[loserIndex] = hurt;
    };
    if (r.winner == 0) settle(a, pairs[k].second);
    if (r.winner == 1) settle(b, pairs[k].first);
    if (r.winner < 0) {
      // A draw (or two empty boards) hurts both a little.
      damage[pairs[k].first] = damage[pairs[k].second] = round_;
      a.win_streak = b.win_streak = 0;
    }
  }
  for (std::size_t i = 0; i < players_.size(); ++i) {
    Player& p = players_[i];
    // Those who fell in earlier rounds get neither income nor a new summary. Whoever sat out has a
    // damage of 0 and is paid like the rest.
    if (!p.Alive()) continue;
    p.health = std::max(0, p.health - damage[i]);
    // Interest is reckoned on the gold held before the income, 1 for each full 10 and at most 5.
    // With 23 gold and two wins in a row the income is 5 + 2 + 1 = 8.
    const int interest = std::min(5, p.gold / 10);
    const int streak = p.win_streak >= 2 ? 1 : 0;
    const int lossStreak = p.loss_streak >= 2 ? 1 : 0;
    const int income = 5 + interest + streak + lossStreak;
    // Asked again because the health has just changed: a player who falls this round gets the
    // summary but no gold.
    if (p.Alive()) p.gold += income;
    p.post_round = "{\"goldTotal\":" + Int(income) + ",\"gold\":{\"interest\":" + Int(interest) +
                   ",\"round\":5,\"winStreak\":" + Int(streak) + ",\"lossStreak\":" + Int(lossStreak) +
                   "},\"hpTotal\":" + Int(-damage[i]) + ",\"hp\":{\"round\":" + Int(-damage[i]) + "}}";
  }
  Eliminate();
  std::vector<WsAction> out;
  out.push_back(Send("{\"action\":\"round\",\"reports\":[" + reports + "]}"));
  out.push_back(Send("{\"action\":\"startround\"}", options_.pace_ms / 2));
  out.push_back(Send(
      "{\"action\":\"endround\",\"countdown\":" + Int(2 * options_.pace_ms) + ",\"players\":" + PlayersJson(true) + "}",
      selfFight + options_.pace_ms / 2));
  out.push_back(Later(5 * options_.pace_ms / 2, &DemoMatch::AfterRound));
  return out;
}

// Those whose health ran out this round take the lowest places still free, the weakest last.
void DemoMatch::Eliminate() {
  std::vector<Player*> out;
  for (Player& p : players_)
    if (!p.Alive() && p.place == 0) out.push_back(&p);
  std::stable_sort(out.begin(), out.end(), [](const Player* a, const Player* b) { return a->health < b->health; });
  // Place 0 means not placed yet, so nobody is placed twice. Places are given from the bottom:
  // with eight players the first to fall becomes 8th and the next 7th.
  for (Player* p : out) p->place = static_cast<int>(players_.size()) - eliminated_++;
}

// Chooses the next step. The end is tested before the bonus, so a bonus set for the final round
// does not take place; a bonus_after_round of 0 turns it off.
std::vector<WsAction> DemoMatch::AfterRound() {
  int alive = 0;
  for (const Player& p : players_) alive += p.Alive();
  if (!Self().Alive() || alive <= 1 || round_ >= options_.rounds) return Finish();
  if (options_.bonus_after_round > 0 && round_ == options_.bonus_after_round) return BeginBonusRound();
  return BeginBuyRound();
}

std::vector<WsAction> DemoMatch::Finish() {
  ++generation_;
  phase_ = Phase::Finished;
  std::vector<Player*> standing;
  for (Player& p : players_)
    if (p.place == 0) standing.push_back(&p);
  // The ones still standing get the places from 1 on by health. Eliminate has filled the places
  // below them, so no place is given twice. This must be done before StatusJson, which sorts by
  // place.
  std::stable_sort(standing.begin(), standing.end(),
                   [](const Player* a, const Player* b) { return a->health > b->health; });
  for (std::size_t i = 0; i < standing.size(); ++i) standing[i]->place = static_cast<int>(i) + 1;
  // The callback may be empty. It runs before the "finish" message is handed back to the caller.
  if (on_finish_) on_finish_();
  return {Send(StatusJson("finish"))};
}

std::vector<WsAction> DemoMatch::BeginBonusRound() {
  ++generation_;
  phase_ = Phase::Bonus;
  // A catch-up for the weakest: the three weakest opponents and, so that the demo shows
  // the pick, the player; the weakest picks first, one card each of the four.
  std::vector<const Player*> order;
  for (const Player& p : players_)
    if (p.Alive() && p.bot) order.push_back(&p);
  std::stable_sort(order.begin(), order.end(), [](const Player* a, const Player* b) { return a->health < b->health; });
  // Cut before the player is added, so the player is always among the pickers. The second sort
  // then puts the player in line by health, behind opponents with the same health.
  if (order.size() > kBonusCards - 1) order.resize(kBonusCards - 1);
  order.push_back(&Self());
  std::stable_sort(order.begin(), order.end(), [](const Player* a, const Player* b) { return a->health < b->health; });
  pick_order_.clear();
  for (const Player* p : order) pick_order_.push_back(p->id);
  options_on_offer_.clear();
  static const char* const kKinds[] = {"gold", "health", "armySize", "random"};
  // As many cards as pickers, so there is one left for the last. With a single opponent alive
  // there are two, gold and health.
  for (std::size_t i = 0; i < pick_order_.size(); ++i) {
    Option o;
    o.id = "o" + Int(static_cast<int>(i) + 1);
    o.type = kKinds[i % 4];
    o.amount = o.type == "gold" ? 5 : o.type == "health" ? 10 : o.type == "armySize" ? 1 : 0;
    options_on_offer_.push_back(o);
  }
  // The turn is open from here on. A player who is first may pick before NextPicker runs, and Pick
  // then cancels that scheduled step and schedules its own.
  picker_ = 0;
  std::string text = "{\"action\":\"catchup-intermission\",\"playerOrder\":[";
  for (std::size_t i = 0; i < pick_order_.size(); ++i) text += (i ? "," : "") + Quote(pick_order_[i]);
  text += "],\"activePlayer\":" + Quote(pick_order_.front()) + ",\"options\":[";
  for (std::size_t i = 0; i < options_on_offer_.size(); ++i) text += (i ? "," : "") + OptionJson(options_on_offer_[i]);
  text += "]}";
  return {Send(std::move(text)), Later(4 * options_.pace_ms, &DemoMatch::NextPicker)};
}

// Announces whose turn it is and waits for the pick, or closes the bonus round when all have had
// theirs. An opponent picks after a short pause, the player within pick_wait_ms.
std::vector<WsAction> DemoMatch::NextPicker() {
  ++generation_;
  if (picker_ >= pick_order_.size()) {
    return {Send("{\"action\":\"catchup-end\"}"), Later(5 * options_.pace_ms / 2, &DemoMatch::BeginBuyRound)};
  }
  const std::string& who = pick_order_[picker_];
  std::vector<WsAction> out{Send("{\"action\":\"catchup-next\",\"activePlayer\":" + Quote(who) + "}")};
  if (who == Self().id) {
    // Built by hand because Later takes only steps without arguments; it needs the same two
    // guards. A pick made in time raises generation_, so the timeout then does nothing. Otherwise
    // the first open card is taken and marked as random.
    WsAction timeout;
    timeout.kind = WsAction::Kind::Continue;
    timeout.delay_ms = options_.pick_wait_ms;
    std::weak_ptr<DemoMatch> weak = weak_from_this();
    const int generation = generation_;
    timeout.next = [weak, generation]() -> std::vector<WsAction> {
      auto self = weak.lock();
      if (!self || self->generation_ != generation) return {};
      for (const auto& o : self->options_on_offer_)
        if (o.picked_by.empty()) return self->Pick(o.id, true);
      return {};
    };
    out.push_back(std::move(timeout));
  } else {
    out.push_back(Later(3 * options_.pace_ms / 2, &DemoMatch::BotPick));
  }
  return out;
}

std::vector<WsAction> DemoMatch::BotPick() {
  // Opponents take the last card still on offer.
  for (auto o = options_on_offer_.rbegin(); o != options_on_offer_.rend(); ++o)
    if (o->picked_by.empty()) return Pick(o->id, false);
  ++picker_;
  return NextPicker();
}

// Takes a card for whoever's turn it is; BotPick, the timeout and the player's frame all end here.
// A card that is unknown or already taken gives an empty answer and leaves the turn open.
std::vector<WsAction> DemoMatch::Pick(const std::string& option_id, bool random) {
  auto it = std::find_if(options_on_offer_.begin(), options_on_offer_.end(),
                         [&](const Option& o) { return o.id == option_id && o.picked_by.empty(); });
  if (it == options_on_offer_.end() || picker_ >= pick_order_.size()) return {};
  ++generation_;
  Player* picker = nullptr;
  for (Player& p : players_)
    if (p.id == pick_order_[picker_]) picker = &p;
  it->picked_by = pick_order_[picker_];
  it->random = random;
  if (picker) ApplyOption(*picker, *it);
  // Advanced at once and not in NextPicker, so a second pick frame from the player during the
  // pause is no longer on turn.
  ++picker_;
  std::vector<WsAction> out{Send("{\"action\":\"catchup-pick\",\"option\":" + OptionJson(*it) + "}")};
  // Only the player's own pick changes the state shown as shop, bench and board owner, so only
  // then a full update follows.
  if (picker == &Self()) out.push_back(Send(UpdateJson("")));
  out.push_back(Apart({Later(options_.pace_ms, &DemoMatch::NextPicker)}));
  return out;
}

void DemoMatch::ApplyOption(Player& p, const Option& o) {
  std::string type = o.type;
  // A random card turns into gold or health by an even draw. Its amount is 0, so the fallbacks
  // below apply: 3 gold or 5 health, against 5 and 10 for the open cards.
  if (type == "random") type = (std::uniform_int_distribution<int>(0, 1)(random_) ? "gold" : "health");
  if (type == "gold") p.gold += o.amount > 0 ? o.amount : 3;
  if (type == "health") p.health += o.amount > 0 ? o.amount : 5;
  if (type == "armySize") ++p.max_board;
}

// --- messages

std::string DemoMatch::PlayerJson(const Player& p, bool with_post_round) const {
  std::string out = "{\"id\":" + Quote(p.id) + ",\"name\":" + Quote(p.name) + ",\"round\":" + Int(round_) +
                    ",\"captain\":{\"type\":" + Quote(p.captain) + "},\"health\":" + Int(p.health) +
                    ",\"gold\":" + Int(p.gold) + ",\"shopLocked\":" + (p.shop_locked ? "true" : "false") +
                    ",\"maxBoardUnits\":" + Int(p.max_board) + ",\"boardUnitSlotCost\":" + Int(p.slot_cost) +
                    ",\"roundsWon\":" + Int(p.won) + ",\"roundsLost\":" + Int(p.lost) +
                    ",\"roundsPlayed\":" + Int(p.played) + ",\"isBot\":" + (p.bot ? "true" : "false");
  // A place of 0 means still in the match and is left out.
  if (p.place > 0) out += ",\"place\":" + Int(p.place);
  if (with_post_round && !p.post_round.empty()) out += ",\"postRoundData\":" + p.post_round;
  return out + "}";
}

std::string DemoMatch::PlayersJson(bool with_post_round) const {
  std::string out = "[";
  // The round summary goes only to the first entry, the player; the opponents' are not sent.
  for (std::size_t i = 0; i < players_.size(); ++i)
    out += (i ? "," : "") + PlayerJson(players_[i], with_post_round && i == 0);
  return out + "]";
}

std::string DemoMatch::ShopJson(const Player& p) const {
  std::string out = "{\"units\":[";
  for (std::size_t i = 0; i < p.shop.size(); ++i) {
    const MatchUnit& s = p.shop[i];
    int same = 0;
    // The same count as in Buy, where two equal units make the purchase a merge. Keep the two in
    // step, or the shop announces a level-up that does not happen.
    for (const auto& u : p.units) same += u.type == s.type && u.level == s.level;
    out += (i ? "," : "") + std::string("{\"id\":") + Quote(s.id) + ",\"type\":" + Int(s.type) +
           ",\"level\":" + Int(s.level) + ",\"cost\":" + Int(CostOf(s.type)) +
           ",\"willUpgrade\":" + (same >= 2 ? "true" : "false") + "}";
  }
  return out + "],\"isLocked\":" + (p.shop_locked ? "true" : "false") + ",\"rerollCost\":" + Int(kRerollCost) +
         ",\"freeUnits\":0}";
}

std::string DemoMatch::BenchJson(const Player& p) const {
  std::vector<const MatchUnit*> bench;
  for (const auto& u : p.units)
    if (u.slot >= 0) bench.push_back(&u);
  // Sorted by slot, so the message does not depend on the order of p.units, which merging changes.
  // On the bench x carries the slot and y is 0.
  std::stable_sort(bench.begin(), bench.end(),
                   [](const MatchUnit* a, const MatchUnit* b) { return a->slot < b->slot; });
  std::string out = "{\"units\":[";
  for (std::size_t i = 0; i < bench.size(); ++i)
    out += (i ? "," : "") + std::string("{\"id\":") + Quote(bench[i]->id) + ",\"pid\":" + Quote(p.id) +
           ",\"type\":" + Int(bench[i]->type) + ",\"level\":" + Int(bench[i]->level) + ",\"x\":" + Int(bench[i]->slot) +
           ",\"y\":0,\"isUpgrade\":" + (bench[i]->upgraded ? "true" : "false") + "}";
  return out + "]}";
}

std::string DemoMatch::BoardJson(const Player& p) const {
  std::vector<const MatchUnit*> board;
  for (const auto& u : p.units)
    if (u.slot < 0) board.push_back(&u);
  // By column, then by row, again to be independent of the order in p.units.
  std::stable_sort(board.begin(), board.end(),
                   [](const MatchUnit* a, const MatchUnit* b) { return a->x != b->x ? a->x < b->x : a->y < b->y; });
  std::string out = "{\"units\":[";
  for (std::size_t i = 0; i < board.size(); ++i)
    out += (i ? "," : "") + std::string("{\"id\":") + Quote(board[i]->id) + ",\"pid\":" + Quote(p.id) +
           ",\"type\":" + Int(board[i]->type) + ",\"level\":" + Int(board[i]->level) + ",\"x\":" + Int(board[i]->x) +
           ",\"y\":" + Int(board[i]->y) + ",\"isUpgrade\":" + (board[i]->upgraded ? "true" : "false") + "}";
  return out + "]}";
}

// Every answer to a command carries the whole own state; a refusal says why and leaves
// the state as it was.
std::string DemoMatch::UpdateJson(const std::string& refused) {
  Player& p = Self();
  std::string out = "{\"action\":\"update-data\",\"players\":" + PlayersJson() + ",\"shopData\":" + ShopJson(p) +
                    ",\"bench\":" + BenchJson(p) + ",\"board\":" + BoardJson(p);
  if (!refused.empty()) out += ",\"error\":" + Quote(refused);
  // Must come after bench and board have been written, as they read the flag. This is why the
  // method is not const, and a refusal or a reconnect uses up the flag as well.
  for (auto& u : p.units) u.upgraded = false;  // the level-up shows once
  return out + "}";
}

std::string DemoMatch::StatusJson(const std::string& action) const {
  std::vector<const Player*> order;
  for (const Player& p : players_) order.push_back(&p);
  std::stable_sort(order.begin(), order.end(), [](const Player* a, const Player* b) {
    // A player without a place counts as 99, behind the places in use. For "finish" all of them
    // have one.
    return (a->place ? a->place : 99) < (b->place ? b->place : 99);
  });
  std::string out = "{\"action\":" + Quote(action) + ",\"statusData\":{\"players\":[";
  for (std::size_t i = 0; i < order.size(); ++i) {
    const Player& p = *order[i];
    int worth = p.gold;
    std::string units;
    for (const auto& u : p.units) {
      // Bench units count towards the net worth but are not listed: 7 gold and a level-2 unit of
      // cost 1 make 7 + 3 = 10.
      worth += ValueOf(u);
      if (u.slot >= 0) continue;
      units += (units.empty() ? "" : ",") + std::string("{\"id\":") + Quote(u.id) + ",\"type\":" + Int(u.type) +
               ",\"level\":" + Int(u.level) + "}";
    }
    out += (i ? "," : "") + std::string("{\"id\":") + Quote(p.id) + ",\"name\":" + Quote(p.name) +
           ",\"place\":" + Int(p.place) + ",\"health\":" + Int(p.health) + ",\"netWorth\":" + Int(worth) +
           ",\"maxBoardUnits\":" + Int(p.max_board) + ",\"roundsWon\":" + Int(p.won) +
           ",\"roundsLost\":" + Int(p.lost) + ",\"roundsPlayed\":" + Int(p.played) + ",\"finalRound\":" + Int(round_) +
           ",\"isBot\":" + (p.bot ? "true" : "false") + ",\"captain\":{\"type\":" + Quote(p.captain) + "},\"units\":[" +
           units + "]}";
  }
  return out + "]}}";
}

std::string DemoMatch::OptionJson(const Option& o) const {
  // The amount goes out under a name that depends on the type. A random card has none, so its
  // client sees just the type.
  std::string out = "{\"id\":" + Quote(o.id) + ",\"type\":" + Quote(o.type);
  if (o.type == "gold") out += ",\"gold\":" + Int(o.amount);
  if (o.type == "health") out += ",\"health\":" + Int(o.amount);
  if (o.type == "armySize") out += ",\"armySizeUpgrade\":" + Int(o.amount);
  if (!o.picked_by.empty())
    out += ",\"pickedBy\":" + Quote(o.picked_by) + ",\"wasRandom\":" + (o.random ? "true" : "false");
  return out + "}";
}

}  // namespace test_server
