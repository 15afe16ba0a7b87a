/*
 * Plays a fight between two teams on a 6 by 6 board in 100 ms steps and reports it as JSON. Units
 * are added first, their starting tiles are remembered, then Run moves time forward and Write
 * builds the report. In each step the blows and spells that are due land before the units act;
 * acting queues later effects in pending_ and records events in ticks_. Fighters are known by
 * their index in fighters_, which pending effects and the board refer to, so the dead stay in the
 * list.
 */
#include "tools/test_server/demo_fight.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "engine/data/json_writer.h"

namespace test_server {
namespace {

using engine::json_writer::Quote;

constexpr int kSize = 6;
constexpr int kStepMs = 100;
constexpr int kLongestFightMs = 30000;
constexpr int kCastMs = 300;
constexpr int kFireToHitMs = 200;
constexpr int kProjectileMs = 300;
constexpr int kManaPerAttack = 10;

// Rounds to whole steps, with one step as the least: 666.7 ms becomes 700. Pending effects
// therefore fall exactly on a step of the loop.
int RoundToStep(double ms) { return std::max(kStepMs, static_cast<int>(std::lround(ms / kStepMs)) * kStepMs); }

struct Fighter {
  DemoFighter unit;
  const DemoUnitStats* stats = nullptr;
  int team = 0;
  int x = 0, y = 0;
  int health = 0, armor = 0, damage = 0, mana = 0;
  // Time in ms before which Act leaves this fighter alone.
  int ready_at = 0;
  bool dead = false;
};

// An effect waiting for its time: a Hit damages one fighter, a Fire releases a spell that queues
// its own Hits. from and to are indices into fighters_, and spell is 0 for a plain attack.
struct Pending {
  enum class Kind { Hit, Fire };
  Kind kind = Kind::Hit;
  int at = 0;
  int from = 0;
  int to = 0;
  int damage = 0;
  int spell = 0;
};

// A diagonal step counts as one, so range 1 covers all eight neighbours.
int Distance(const Fighter& a, const Fighter& b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }

class Fight {
 public:
  Fight(const DemoCatalogue& catalogue) : catalogue_(catalogue) {}

  void Add(const DemoFighter& unit, int team, DemoFightResult& result) {
    const DemoUnitStats* stats = catalogue_.Find(unit.type);
    if (!stats) {
      // A type the catalogue lacks is reported by unit id and left out; the fight goes on without
      // it.
      result.unknown.push_back(unit.id);
      return;
    }
    Fighter f;
    f.unit = unit;
    f.stats = stats;
    f.team = team;
    const int x = std::clamp(unit.x, 0, kSize - 1), y = std::clamp(unit.y, 0, 2);
    // Both sides give positions as seen from their own half. The second team is turned by 180
    // degrees, so its (1, 0) becomes (4, 5), which puts the teams in rows 0 to 2 and 3 to 5.
    f.x = team == 0 ? x : kSize - 1 - x;
    f.y = team == 0 ? y : kSize - 1 - y;
    PlaceFree(f);
    f.health = stats->Health(unit.level);
    f.armor = stats->Armor(unit.level);
    f.damage = stats->Damage(unit.level);
    fighters_.push_back(f);
    // Stores the index plus one, because 0 marks a free tile.
    occupied_[f.x][f.y] = static_cast<int>(fighters_.size());
  }

  void Run() {
    int t = 0;
    for (; t <= kLongestFightMs; t += kStepMs) {
      // Due blows land before the check for a beaten side, so the fight ends in the step where the
      // last unit falls.
      ApplyPending(t);
      if (Alive(0) == 0 || Alive(1) == 0) break;
      for (std::size_t i = 0; i < fighters_.size(); ++i) Act(static_cast<int>(i), t);
    }
    // Without a winner the loop leaves t one step past the limit, which this takes back.
    end_ = std::min(t, kLongestFightMs);
  }

  void Write(DemoFightResult& result, const std::string& id, const std::string& first, const std::string& second) {
    const int a = Alive(0), b = Alive(1);
    // The winner is -1 when both sides still stand at the time limit or both are wiped out. No
    // fighter has that team number, so survivor_levels gains nothing.
    result.winner = a > 0 && b == 0 ? 0 : b > 0 && a == 0 ? 1 : -1;
    for (const Fighter& f : fighters_)
      if (!f.dead && f.team == result.winner) result.survivor_levels += f.unit.level;
    int last = 0;
    for (const auto& [at, events] : ticks_) last = std::max(last, at);
    // Leaves one second after the last event or the end of the fight, whichever is later.
    result.duration_ms = std::max(last, end_) + 1000;
    std::string& out = result.report;
    out = "{\"id\":" + Quote(id) + ",\"time\":" + std::to_string(result.duration_ms) + ",\"players\":[" + Quote(first) +
          "," + Quote(second) + "],\"units\":[";
    for (std::size_t i = 0; i < fighters_.size(); ++i) {
      const Fighter& f = fighters_[i];
      if (i) out += ",";
      // Position comes from start_, and health and armor are looked up again from the stats,
      // because the fighter itself has moved and lost health by now.
      out += "{\"id\":" + Quote(f.unit.id) + ",\"pid\":" + Quote(f.unit.pid) +
             ",\"type\":" + std::to_string(f.unit.type) + ",\"level\":" + std::to_string(f.unit.level) +
             ",\"x\":" + std::to_string(start_[i].first) + ",\"y\":" + std::to_string(start_[i].second) +
             ",\"health\":" + std::to_string(f.stats->Health(f.unit.level)) +
             ",\"armor\":" + std::to_string(f.stats->Armor(f.unit.level)) +
             ",\"mana\":0,\"manaMax\":" + std::to_string(f.stats->mana_max) + "}";
    }
    out += "],\"ticks\":[";
    bool firstTick = true;
    // The map is ordered by time, so ticks come out in sequence and events within a tick in the
    // order they happened.
    for (const auto& [at, events] : ticks_) {
      if (!firstTick) out += ",";
      firstTick = false;
      out += "{\"t\":" + std::to_string(at) + ",\"e\":[";
      for (std::size_t i = 0; i < events.size(); ++i) out += (i ? "," : "") + events[i];
      out += "]}";
    }
    out += "]}";
  }

  // Has to run after the last Add, which may shift a unit to another tile, and before Run moves
  // them. Write pairs the entries with fighters_ by index.
  void RememberStarts() {
    start_.clear();
    for (const Fighter& f : fighters_) start_.emplace_back(f.x, f.y);
  }

 private:
  // Two units given one tile: the later one takes the nearest free tile of its half.
  void PlaceFree(Fighter& f) {
    if (!occupied_[f.x][f.y]) return;
    const int rowLow = f.team == 0 ? 0 : 3;
    int best = -1, bx = f.x, by = f.y;
    for (int x = 0; x < kSize; ++x)
      for (int y = rowLow; y < rowLow + 3; ++y) {
        if (occupied_[x][y]) continue;
        const int d = std::abs(x - f.x) + std::abs(y - f.y);
        if (best < 0 || d < best) best = d, bx = x, by = y;
      }
    f.x = bx;
    f.y = by;
  }

  int Alive(int team) const {
    int n = 0;
    for (const Fighter& f : fighters_) n += !f.dead && f.team == team;
    return n;
  }

  void Emit(int at, const Fighter& f, const std::string& type, const std::string& rest) {
    // rest is pasted in as finished JSON members, so it must be empty or begin with a comma.
    ticks_[at].push_back("{\"uid\":" + Quote(f.unit.id) + ",\"type\":\"" + type + "\"" + rest + "}");
  }

  int Nearest(const Fighter& f) const {
    int best = -1;
    for (std::size_t i = 0; i < fighters_.size(); ++i) {
      const Fighter& o = fighters_[i];
      if (o.dead || o.team == f.team) continue;
      // A strict comparison leaves ties with the fighter added first.
      if (best < 0 || Distance(f, o) < Distance(f, fighters_[best])) best = static_cast<int>(i);
    }
    return best;
  }

  void Strike(int from, int to, int damage, int spell, int at) {
    Fighter& target = fighters_[to];
    // A target that fell earlier, even in this same step, takes the blow without any event.
    if (target.dead) return;
    const Fighter& attacker = fighters_[from];
    // Armor is subtracted from damage, but at least 1 gets through, so heavy armor cannot stall a
    // fight: 50 against 5 deals 45, 5 against 20 deals 1.
    const int dealt = std::max(1, damage - target.armor);
    target.health = std::max(0, target.health - dealt);
    std::string rest = ",\"by\":" + Quote(attacker.unit.id) + ",\"damage\":" + std::to_string(dealt) +
                       ",\"damageType\":" + Quote(attacker.stats->damage_type) +
                       ",\"health\":" + std::to_string(target.health) + ",\"armor\":" + std::to_string(target.armor);
    if (spell) rest += ",\"spellId\":" + std::to_string(spell);
    Emit(at, target, "hit", rest);
    if (target.health == 0) {
      target.dead = true;
      // Frees the tile at once so others can step onto it.
      occupied_[target.x][target.y] = 0;
      Emit(at, target, "dead", "");
    }
  }

  void ApplyPending(int t) {
    // Due effects are moved out first because a Fire adds to pending_ while they are handled,
    // which could invalidate iterators into it.
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
      if (it->at <= t) {
        due.push_back(*it);
        it = pending_.erase(it);
      } else {
        ++it;
      }
    }
    for (const Pending& p : due) {
      Fighter& from = fighters_[p.from];
      if (p.kind == Pending::Kind::Hit) {
        // A blow needs its striker standing; shots and spells already on their way land.
        if (!from.dead || p.spell || from.stats->range > 1) Strike(p.from, p.to, p.damage, p.spell, t);
        continue;
      }
      // A caster killed while casting loses the spell; once fired, its hits land even if the
      // caster dies.
      if (from.dead) continue;
      const Fighter& target = fighters_[p.to];
      Emit(t, from, "ultimate_fire",
           ",\"spell\":{\"id\":" + std::to_string(p.spell) + ",\"target\":{\"x\":" + std::to_string(target.x) +
               ",\"y\":" + std::to_string(target.y) + "}}");
      // The spell strikes enemies within one tile of where the target stands now, or where it
      // fell. Victims are chosen here, so stepping away before the hit does not help.
      for (std::size_t i = 0; i < fighters_.size(); ++i) {
        const Fighter& o = fighters_[i];
        if (o.dead || o.team == from.team || Distance(o, target) > 1) continue;
        pending_.push_back({Pending::Kind::Hit, t + kFireToHitMs, p.from, static_cast<int>(i), p.damage, p.spell});
      }
    }
  }

  void Act(int index, int t) {
    Fighter& f = fighters_[index];
    if (f.dead || f.ready_at > t) return;
    const int target = Nearest(f);
    if (target < 0) return;
    const Fighter& enemy = fighters_[target];
    // Casting has no range check. With a maximum of 100 and 10 per attack, a unit casts on the
    // turn after its tenth attack; a maximum of 0 means it does not cast.
    if (f.stats->mana_max > 0 && f.mana >= f.stats->mana_max) {
      const int spell = ++spells_;
      Emit(t, f, "ultimate_start",
           ",\"spellId\":" + std::to_string(spell) + ",\"spell\":{\"id\":" + std::to_string(spell) +
               ",\"castingTime\":0.3,\"fireTime\":0.2}");
      f.mana = 0;
      Emit(t, f, "mana", ",\"amount\":0");
      pending_.push_back({Pending::Kind::Fire, t + kCastMs, index, target, f.damage * 2, spell});
      // The unit is busy for 800 ms: the spell fires after 300 and hits 200 later.
      f.ready_at = t + kCastMs + 500;
      return;
    }
    if (Distance(f, enemy) <= f.stats->range) {
      const int duration = std::clamp(RoundToStep(1000.0 / f.stats->attack_speed), 400, 2000);
      const bool ranged = f.stats->range > 1;
      char speed[64];
      // One decimal is exact because duration is a multiple of 100 ms.
      std::snprintf(speed, sizeof speed, "%.1f", duration / 1000.0);
      Emit(t, f, "attack",
           ",\"target\":" + Quote(enemy.unit.id) + ",\"attackSpeed\":" + speed +
               ",\"projectileSpeed\":" + (ranged ? "0.3" : "0") + ",\"isRanged\":" + (ranged ? "true" : "false"));
      // The blow lands halfway through the attack, plus flight time for shots. At 1 attack per
      // second that is 500 ms in melee and 800 ms at range.
      const int land = t + RoundToStep(duration * 0.5) + (ranged ? kProjectileMs : 0);
      pending_.push_back({Pending::Kind::Hit, land, index, target, f.damage, 0});
      if (f.stats->mana_max > 0) {
        f.mana = std::min(f.stats->mana_max, f.mana + kManaPerAttack);
        Emit(t, f, "mana", ",\"amount\":" + std::to_string(f.mana));
      }
      f.ready_at = t + duration;
      return;
    }
    // One tile closer: the free neighbour nearest the enemy, straight steps first.
    int best = Distance(f, enemy), bx = -1, by = -1, bestStraight = 1 << 20;
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) {
        const int x = f.x + dx, y = f.y + dy;
        if ((dx == 0 && dy == 0) || x < 0 || y < 0 || x >= kSize || y >= kSize || occupied_[x][y]) continue;
        const int d = std::max(std::abs(x - enemy.x), std::abs(y - enemy.y));
        const int straight = std::abs(x - enemy.x) + std::abs(y - enemy.y);
        if (d < best || (d == best && bx >= 0 && straight < bestStraight)) {
          best = d, bx = x, by = y, bestStraight = straight;
        }
      }
    if (bx < 0) {
      // Boxed in, the unit waits two steps before looking again instead of moving sideways.
      f.ready_at = t + 2 * kStepMs;
      return;
    }
    occupied_[f.x][f.y] = 0;
    f.x = bx;
    f.y = by;
    // The board changes at once, so units acting later in this step already see the new position.
    occupied_[f.x][f.y] = index + 1;
    Emit(t, f, "move", ",\"x\":" + std::to_string(bx) + ",\"y\":" + std::to_string(by));
    // A speed of 2.5 tiles per second gives 400 ms per tile; no step takes less than 200 ms.
    f.ready_at = t + std::max(2 * kStepMs, RoundToStep(1000.0 / f.stats->movement_speed));
  }

  // Held by reference, and each Fighter points at stats inside it, so the catalogue must outlive
  // the fight and must not be reloaded meanwhile.
  const DemoCatalogue& catalogue_;
  std::vector<Fighter> fighters_;
  std::vector<std::pair<int, int>> start_;
  std::vector<Pending> pending_;
  std::map<int, std::vector<std::string>> ticks_;
  int occupied_[kSize][kSize] = {};
  int spells_ = 0;
  int end_ = 0;
};

}  // namespace

DemoFightResult RunDemoFight(const DemoCatalogue& catalogue, const std::string& fight_id,
                             const std::string& first_player, const std::vector<DemoFighter>& first,
                             const std::string& second_player, const std::vector<DemoFighter>& second) {
  DemoFightResult result;
  Fight fight(catalogue);
  // The first team is added first, so its units also act first within a step.
  for (const auto& u : first) fight.Add(u, 0, result);
  for (const auto& u : second) fight.Add(u, 1, result);
  fight.RememberStarts();
  fight.Run();
  fight.Write(result, fight_id, first_player, second_player);
  return result;
}

}  // namespace test_server
