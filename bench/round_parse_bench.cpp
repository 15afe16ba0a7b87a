// The whole read of worst-case "round" messages (8 players, 4 fights of 30 s, 36
// units per fight, 4-5 events per unit per second, 1.5-2 MB; one of them heavy in
// effect events) against a raw simdjson parse of the same bytes, and the death merge
// on one unit's growing event list.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <simdjson.h>

#include "battle/battle_info.h"
#include "battle/battle_parser.h"
#include "battle/tick_event_merger.h"
#include "engine/data/json.h"
#include "game/model/battle_report.h"
#include "game/model/unit_catalogue.h"
#include "online/army_manager.h"

namespace {

using namespace Skarnvald;

constexpr int kPlayers = 8;
constexpr int kReports = 4;
constexpr int kUnitsPerReport = 36;
constexpr int kFightMs = 30000;
constexpr int kTickMs = 50;
constexpr int kUnitTypes = 12;

std::string CatalogueReply() {
  std::string units;
  for (int type = 1; type <= kUnitTypes; ++type) {
    if (!units.empty()) units += ',';
    units += "{\"id\":" + std::to_string(type) + ",\"name\":\"unit" + std::to_string(type) +
             "\",\"faction\":\"ulvexis\",\"classes\":[\"wizard\"],\"cost\":3,\"health\":[500,900,1620],"
             "\"armor\":[2,4,8],\"attackSpeed\":1.2,\"attackRange\":1,\"attackDamage\":[40,80,160],"
             "\"movementSpeed\":1,\"manaMax\":100,\"damageType\":\"fire\"}";
  }
  return "{\"data\":{\"version\":\"1.17\",\"units\":[" + units + "]}}";
}

// One event object of a unit at a tick; the mix follows real fights: mostly moves,
// attacks, hits and mana, now and then an ultimate.
void AppendEvent(std::string& out, std::mt19937& rng, const std::string& uid, const std::string& other, int spell) {
  switch (rng() % 10) {
    case 0:
    case 1:
      out += "{\"uid\":\"" + uid + "\",\"type\":\"move\",\"x\":" + std::to_string(rng() % 6) +
             ",\"y\":" + std::to_string(rng() % 6) + "}";
      break;
    case 2:
    case 3:
      out += "{\"uid\":\"" + uid + "\",\"type\":\"attack\",\"target\":\"" + other +
             "\",\"attackSpeed\":1.25,\"projectileSpeed\":0.35,\"isRanged\":true}";
      break;
    case 4:
    case 5:
    case 6:
      out += "{\"uid\":\"" + uid + "\",\"type\":\"hit\",\"by\":\"" + other +
             "\",\"damage\":" + std::to_string(20 + rng() % 60) +
             ",\"damageType\":\"fire\",\"health\":" + std::to_string(rng() % 900) + ",\"armor\":3}";
      break;
    case 7:
    case 8: out += "{\"uid\":\"" + uid + "\",\"type\":\"mana\",\"amount\":" + std::to_string(rng() % 100) + "}"; break;
    default:
      if (rng() % 2) {
        out += "{\"uid\":\"" + uid + "\",\"type\":\"ultimate_start\",\"spellId\":" + std::to_string(spell) +
               ",\"spell\":{\"id\":" + std::to_string(spell) + ",\"castingTime\":0.5,\"fireTime\":0.2}}";
      } else {
        out += "{\"uid\":\"" + uid + "\",\"type\":\"ultimate_fire\",\"spell\":{\"id\":" + std::to_string(spell) +
               ",\"target\":{\"x\":2,\"y\":3},\"targets\":[{\"x\":2,\"y\":3},{\"x\":3,\"y\":3}]}}";
      }
  }
}

std::string RoundMessage() {
  std::mt19937 rng(12345);
  std::string out = "{\"action\":\"round\",\"players\":[";
  for (int p = 0; p < kPlayers; ++p) {
    if (p) out += ',';
    out += "{\"id\":\"player-" + std::to_string(p) + "\",\"name\":\"Player " + std::to_string(p) +
           "\",\"health\":" + std::to_string(60 + p) + ",\"gold\":12,\"maxBoardUnits\":18}";
  }
  out += "],\"reports\":[";
  int spell = 1;
  for (int r = 0; r < kReports; ++r) {
    if (r) out += ',';
    out += "{\"id\":\"fight-" + std::to_string(r) + "\",\"time\":" + std::to_string(kFightMs) +
           ",\"players\":[\"player-" + std::to_string(2 * r) + "\",\"player-" + std::to_string(2 * r + 1) +
           "\"],\"units\":[";
    for (int u = 0; u < kUnitsPerReport; ++u) {
      if (u) out += ',';
      out += "{\"type\":" + std::to_string(1 + u % kUnitTypes) + ",\"id\":\"r" + std::to_string(r) + "u" +
             std::to_string(u) + "\",\"pid\":\"player-" + std::to_string(2 * r + u % 2) +
             "\",\"level\":" + std::to_string(1 + u % 3) + ",\"x\":" + std::to_string(u % 6) +
             ",\"y\":" + std::to_string(u / 6) + ",\"health\":900,\"mana\":0}";
    }
    out += "],\"effects\":[{\"effect\":\"OrdruggOneEffect\",\"uid\":\"r" + std::to_string(r) +
           "u0\",\"duration\":3}],\"ticks\":[";
    // 5 events per unit per second: 36 units * 5 / 20 ticks per second.
    const int eventsPerTick = kUnitsPerReport * 5 * kTickMs / 1000;
    for (int t = 0; t <= kFightMs; t += kTickMs) {
      if (t) out += ',';
      out += "{\"t\":" + std::to_string(t) + ",\"e\":[";
      for (int e = 0; e < eventsPerTick + static_cast<int>(rng() % 3) - 1; ++e) {
        if (e) out += ',';
        const int u = static_cast<int>(rng() % kUnitsPerReport);
        const std::string uid = "r" + std::to_string(r) + "u" + std::to_string(u);
        const std::string other = "r" + std::to_string(r) + "u" + std::to_string((u + 1) % kUnitsPerReport);
        AppendEvent(out, rng, uid, other, spell++ % 200);
      }
      if (t == kFightMs) out += ",{\"uid\":\"r" + std::to_string(r) + "u1\",\"type\":\"dead\"}";
      out += "]}";
    }
    out += "]}";
  }
  out += "]}";
  return out;
}

// Another server's mix, written independently of the one above: keys in another
// order, longer unit ids, 4 events per unit per second, and about every fifth event
// carries an "effect" (a board effect on its own, or on a heal, an invisibility or a
// stun), the kind of round where effect events weigh most.
void AppendEffectHeavyEvent(std::string& out, std::mt19937& rng, const std::string& uid, const std::string& other,
                            int spell) {
  static const char* const kEffects[] = {"heal",        "stun",    "Stampede",  "PoisonTongue",
                                         "LordOfTides", "Devolve", "RapidFury", "GlorySeeker"};
  const std::string level = std::to_string(1 + rng() % 3);
  switch (rng() % 20) {
    case 0:
    case 1:
      out += "{\"effect\":\"" + std::string(kEffects[rng() % 8]) + "\",\"uid\":\"" + uid +
             "\",\"effectId\":" + std::to_string(rng() % 40) + ",\"duration\":" + std::to_string(1 + rng() % 4) +
             ".5,\"level\":" + level + ",\"targets\":" + std::to_string(1 + rng() % 4) + "}";
      break;
    case 2:
      out += "{\"type\":\"heal\",\"uid\":\"" + uid + "\",\"health\":" + std::to_string(rng() % 900) +
             ",\"heal\":" + std::to_string(rng() % 90) +
             ",\"effect\":\"heal\",\"effectId\":" + std::to_string(rng() % 40) +
             ",\"duration\":0.75,\"level\":" + level + ",\"targets\":1}";
      break;
    case 3:
      out += "{\"type\":\"invisibility\",\"uid\":\"" + uid +
             "\",\"effect\":\"invisibility\",\"effectId\":" + std::to_string(rng() % 40) +
             ",\"duration\":2,\"level\":" + level + "}";
      break;
    case 4:
      out += "{\"type\":\"stun\",\"uid\":\"" + uid + "\",\"effect\":\"stun\",\"duration\":1.25,\"level\":" + level +
             ",\"targets\":1}";
      break;
    case 5:
    case 6:
    case 7:
    case 8:
      out += "{\"type\":\"move\",\"uid\":\"" + uid + "\",\"y\":" + std::to_string(rng() % 6) +
             ",\"x\":" + std::to_string(rng() % 6) + "}";
      break;
    case 9:
    case 10:
    case 11:
      out += "{\"type\":\"attack\",\"uid\":\"" + uid + "\",\"isRanged\":false,\"attackSpeed\":0.9,\"target\":\"" +
             other + "\",\"projectileSpeed\":0}";
      break;
    case 12:
    case 13:
    case 14:
    case 15:
      out += "{\"type\":\"hit\",\"uid\":\"" + uid + "\",\"damage\":" + std::to_string(10 + rng() % 90) +
             ",\"health\":" + std::to_string(rng() % 900) + ",\"armor\":" + std::to_string(rng() % 9) + ",\"by\":\"" +
             other + "\",\"damageType\":\"" + (rng() % 2 ? "normal" : "ice") + "\"}";
      break;
    case 16:
    case 17: out += "{\"type\":\"mana\",\"amount\":" + std::to_string(rng() % 100) + ",\"uid\":\"" + uid + "\"}"; break;
    case 18:
      out += "{\"type\":\"boost\",\"uid\":\"" + uid + "\",\"damage\":12,\"health\":" + std::to_string(rng() % 900) +
             ",\"armor\":4}";
      break;
    default:
      out += "{\"type\":\"ultimate_start\",\"uid\":\"" + uid +
             "\",\"spell\":{\"castingTime\":0.4,\"id\":" + std::to_string(spell) +
             ",\"fireTime\":0.1},\"spellId\":" + std::to_string(spell) + "}";
  }
}

std::string EffectHeavyRoundMessage() {
  std::mt19937 rng(20240611);
  std::string out = "{\"players\":[";
  for (int p = 0; p < kPlayers; ++p) {
    if (p) out += ',';
    out += "{\"name\":\"Challenger " + std::to_string(p) + "\",\"id\":\"p" + std::to_string(p) +
           "\",\"gold\":7,\"health\":" + std::to_string(40 + 3 * p) + ",\"maxBoardUnits\":9}";
  }
  out += "],\"action\":\"round\",\"reports\":[";
  int spell = 500;
  for (int r = 0; r < kReports; ++r) {
    if (r) out += ',';
    const std::string prefix = "fight" + std::to_string(r) + "-unit-";
    out += "{\"players\":[\"p" + std::to_string(2 * r) + "\",\"p" + std::to_string(2 * r + 1) + "\"],\"id\":\"f" +
           std::to_string(r) + "\",\"time\":" + std::to_string(kFightMs) + ",\"units\":[";
    for (int u = 0; u < kUnitsPerReport; ++u) {
      if (u) out += ',';
      out += "{\"id\":\"" + prefix + std::to_string(u) + "\",\"type\":" + std::to_string(1 + (u * 5) % kUnitTypes) +
             ",\"level\":" + std::to_string(1 + u % 3) + ",\"pid\":\"p" + std::to_string(2 * r + u % 2) +
             "\",\"y\":" + std::to_string(u / 6) + ",\"x\":" + std::to_string(u % 6) + ",\"mana\":10,\"health\":700}";
    }
    out += "],\"ticks\":[";
    const int eventsPerTick = kUnitsPerReport * 4 * kTickMs / 1000;
    for (int t = 0; t <= kFightMs; t += kTickMs) {
      if (t) out += ',';
      out += "{\"e\":[";
      for (int e = 0; e < eventsPerTick + static_cast<int>(rng() % 3) - 1; ++e) {
        if (e) out += ',';
        const int u = static_cast<int>(rng() % kUnitsPerReport);
        AppendEffectHeavyEvent(out, rng, prefix + std::to_string(u), prefix + std::to_string((u + 7) % kUnitsPerReport),
                               spell++);
      }
      out += "],\"t\":" + std::to_string(t) + "}";
    }
    out += "],\"effects\":[{\"uid\":\"" + prefix + "3\",\"effect\":\"Resurrection\",\"duration\":2}]}";
  }
  out += "]}";
  return out;
}

const std::string& Message() {
  static const std::string message = RoundMessage();
  return message;
}

const std::string& EffectHeavyMessage() {
  static const std::string message = EffectHeavyRoundMessage();
  return message;
}

ArmyManager& Catalogue() {
  static ArmyManager army;
  static const bool read = army.ReadCatalogue(engine::Json::Parse(CatalogueReply()));
  (void)read;
  return army;
}

void BM_RawSimdjsonParse(benchmark::State& state, const std::string& (*message)()) {
  const std::string& text = message();
  simdjson::dom::parser parser;
  for (auto _ : state) {
    simdjson::padded_string bytes(text);
    simdjson::dom::element root;
    auto error = parser.parse(bytes).get(root);
    benchmark::DoNotOptimize(error);
    benchmark::DoNotOptimize(root);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK_CAPTURE(BM_RawSimdjsonParse, mixed, &Message)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RawSimdjsonParse, effects, &EffectHeavyMessage)->Unit(benchmark::kMillisecond);

// The least an on-demand read of the ticks straight from the text could cost: every
// member of every event object visited, its key compared and its number, string or
// boolean decoded, nothing built. Compared with BM_RawSimdjsonParse of the same bytes it
// shows whether skipping the DOM for the ticks can bring the whole read under twice the
// raw parse (this build's on-demand kernel is the one its compiler flags pick).
void BM_OnDemandEventWalk(benchmark::State& state, const std::string& (*message)()) {
  const std::string& text = message();
  simdjson::ondemand::parser parser;
  std::int64_t sink = 0;
  auto walkEvent = [&sink](simdjson::ondemand::object event) {
    for (auto member : event) {
      std::string_view key;
      if (member.unescaped_key().get(key)) return;
      simdjson::ondemand::value value;
      if (member.value().get(value)) return;
      simdjson::ondemand::json_type type;
      if (value.type().get(type)) return;
      sink += static_cast<std::int64_t>(key.size());
      if (type == simdjson::ondemand::json_type::number) {
        double d = 0;
        if (!value.get_double().get(d)) sink += static_cast<std::int64_t>(d);
      } else if (type == simdjson::ondemand::json_type::string) {
        std::string_view v;
        if (!value.get_string().get(v)) sink += static_cast<std::int64_t>(v.size());
      } else if (type == simdjson::ondemand::json_type::boolean) {
        bool b = false;
        if (!value.get_bool().get(b)) sink += b;
      }
    }
  };
  for (auto _ : state) {
    simdjson::padded_string bytes(text);
    simdjson::ondemand::document doc;
    if (parser.iterate(bytes).get(doc)) continue;
    simdjson::ondemand::object root;
    if (doc.get_object().get(root)) continue;
    for (auto field : root) {
      std::string_view key;
      if (field.unescaped_key().get(key) || key != "reports") continue;
      simdjson::ondemand::array reports;
      if (field.value().get_array().get(reports)) break;
      for (auto report : reports) {
        simdjson::ondemand::object reportObject;
        if (report.get_object().get(reportObject)) break;
        for (auto reportField : reportObject) {
          std::string_view reportKey;
          if (reportField.unescaped_key().get(reportKey) || reportKey != "ticks") continue;
          simdjson::ondemand::array ticks;
          if (reportField.value().get_array().get(ticks)) break;
          for (auto tick : ticks) {
            simdjson::ondemand::object tickObject;
            if (tick.get_object().get(tickObject)) break;
            for (auto tickField : tickObject) {
              std::string_view tickKey;
              if (tickField.unescaped_key().get(tickKey)) break;
              if (tickKey == "t") {
                std::int64_t t = 0;
                if (!tickField.value().get_int64().get(t)) sink += t;
              } else if (tickKey == "e") {
                simdjson::ondemand::array events;
                if (tickField.value().get_array().get(events)) break;
                for (auto event : events) {
                  simdjson::ondemand::object eventObject;
                  if (event.get_object().get(eventObject)) break;
                  walkEvent(eventObject);
                }
              }
            }
          }
        }
      }
    }
  }
  benchmark::DoNotOptimize(sink);
  state.SetLabel(simdjson::builtin_implementation()->name());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK_CAPTURE(BM_OnDemandEventWalk, mixed, &Message)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OnDemandEventWalk, effects, &EffectHeavyMessage)->Unit(benchmark::kMillisecond);

// The JSON view's own parse (a copy of the bytes and a fresh document each time),
// the part of the whole read that the reports do not add.
void BM_JsonViewParse(benchmark::State& state) {
  const std::string& text = Message();
  for (auto _ : state) {
    engine::Json token = engine::Json::Parse(text);
    benchmark::DoNotOptimize(token);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_JsonViewParse)->Unit(benchmark::kMillisecond);

// What the engine does with a "round" message: JSON parse, action, players, a fresh
// round and every report with its units' merged and sorted tick events. The target
// is at most twice BM_RawSimdjsonParse of the same message.
void BM_WholeRoundRead(benchmark::State& state, const std::string& (*message)()) {
  const std::string& text = message();
  Catalogue();
  std::size_t events = 0, effects = 0;
  for (auto _ : state) {
    BattleParser parser;
    auto info = std::make_unique<BattleInfo>();
    engine::Json token = engine::Json::Parse(text);
    benchmark::DoNotOptimize(BattleParser::ParseWSMessage(token));
    parser.ParsePlayersData(token, *info, [] {});
    info->ResetForNewRound();
    int done = 0;
    parser.ParseActionRound(token, *info, [&] { ++done; });
    benchmark::DoNotOptimize(done);
    // Counting and freeing the round are not part of the read.
    state.PauseTiming();
    events = 0;
    for (const auto& report : *info->BattleReports) {
      for (const auto& entry : report->AllUnits) events += entry.second->TickEvents.size();
    }
    effects = info->EffectTickEvents ? info->EffectTickEvents->size() : 0;
    info.reset();
    token = engine::Json();
    state.ResumeTiming();
  }
  state.counters["bytes"] = static_cast<double>(text.size());
  state.counters["unit_events"] = static_cast<double>(events);
  state.counters["effect_events"] = static_cast<double>(effects);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK_CAPTURE(BM_WholeRoundRead, mixed, &Message)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeRoundRead, effects, &EffectHeavyMessage)->Unit(benchmark::kMillisecond);

// The reading of the reports alone, from a document parsed once: the part of
// BM_WholeRoundRead that comes after the parse, which has to stay within one
// BM_RawSimdjsonParse of the same message for the whole read to stay within two.
void BM_RoundReportsRead(benchmark::State& state, const std::string& (*message)()) {
  const engine::Json token = engine::Json::Parse(message());
  Catalogue();
  for (auto _ : state) {
    BattleParser parser;
    auto info = std::make_unique<BattleInfo>();
    info->ResetForNewRound();
    int done = 0;
    parser.ParseActionRound(token, *info, [&] { ++done; });
    benchmark::DoNotOptimize(done);
    state.PauseTiming();
    info.reset();
    state.ResumeTiming();
  }
}
BENCHMARK_CAPTURE(BM_RoundReportsRead, mixed, &Message)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RoundReportsRead, effects, &EffectHeavyMessage)->Unit(benchmark::kMillisecond);

// The reading a round message gets as it arrives, beside the main loop: its document
// and its reports into a match state of their own.
void BM_ReadServerMessage(benchmark::State& state, const std::string& (*message)()) {
  const std::string& text = message();
  Catalogue();
  for (auto _ : state) {
    BattleParser::ReadMessage read = BattleParser::ReadServerMessage(text, UnitCatalogue::Current());
    benchmark::DoNotOptimize(read.reportCount);
    state.PauseTiming();
    read = BattleParser::ReadMessage();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK_CAPTURE(BM_ReadServerMessage, mixed, &Message)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadServerMessage, effects, &EffectHeavyMessage)->Unit(benchmark::kMillisecond);

// What is left of a round message on the main loop once it was read beside it: the
// players, the round reset (which frees the previous round) and the adoption of the
// read round, then the message dropped. The target is at most one BM_RawSimdjsonParse
// of the same message.
void BM_RoundMainLoopShare(benchmark::State& state, const std::string& (*message)()) {
  const std::string& text = message();
  Catalogue();
  BattleParser parser;
  BattleInfo info;
  info.ResetForNewRound();
  std::size_t reports = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto read =
        std::make_unique<BattleParser::ReadMessage>(BattleParser::ReadServerMessage(text, UnitCatalogue::Current()));
    state.ResumeTiming();
    parser.ParsePlayersData(read->token, info, [] {});
    info.ResetForNewRound();
    int done = 0;
    parser.AdoptRound(*read, info, [&] { ++done; });
    benchmark::DoNotOptimize(done);
    read.reset();
    reports = info.BattleReports ? info.BattleReports->size() : 0;
  }
  state.counters["reports"] = static_cast<double>(reports);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK_CAPTURE(BM_RoundMainLoopShare, mixed, &Message)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RoundMainLoopShare, effects, &EffectHeavyMessage)->Unit(benchmark::kMillisecond);

// The least a walk of the ticks over the parsed document costs: every member of every
// event object visited with its kind, nothing decoded or built.
void BM_DomEventWalk(benchmark::State& state, const std::string& (*message)()) {
  const engine::Json token = engine::Json::Parse(message());
  std::size_t sink = 0;
  for (auto _ : state) {
    token["reports"].ForEachElement([&](const engine::Json& report) {
      report["ticks"].ForEachElement([&](const engine::Json& entry) {
        entry["e"].ForEachElement([&](const engine::Json& event) {
          event.ForEachMember([&](std::string_view key, const engine::Json& value) {
            sink += key.size() + static_cast<std::size_t>(value.type());
          });
        });
      });
    });
  }
  benchmark::DoNotOptimize(sink);
}
BENCHMARK_CAPTURE(BM_DomEventWalk, mixed, &Message)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DomEventWalk, effects, &EffectHeavyMessage)->Unit(benchmark::kMillisecond);

// One unit, n events: a third dies-and-acts at one moment, the rest spread out. The
// time per event must stay flat as n grows.
void BM_DeathMerge(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<std::shared_ptr<TickEvent>> events;
  events.reserve(static_cast<std::size_t>(n));
  const TickEvent::EventType cycle[] = {TickEvent::EventType::ATTACK, TickEvent::EventType::HIT,
                                        TickEvent::EventType::DEAD};
  for (int i = 0; i < n; ++i) {
    auto e = std::make_shared<TickEvent>();
    e->UnitID = "u";
    e->TickTime = (i % 3 == 0) ? 1000 : i * 10;
    e->Type = cycle[i % 3];
    events.push_back(std::move(e));
  }
  for (auto _ : state) {
    TickEventList list;
    TickEventMerger merger;
    merger.AddUnit("u", &list);
    for (const auto& e : events) merger.Merge(e->TickTime, e);
    merger.Finish(n * 10);
    benchmark::DoNotOptimize(list.data());
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_DeathMerge)->RangeMultiplier(4)->Range(256, 65536)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
