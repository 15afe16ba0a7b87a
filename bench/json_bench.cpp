// Reading a round message of game-like objects (1-2 MB) through engine::Json, against
// raw simdjson DOM parsing of the same bytes. Both walk every field.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>

#include <simdjson.h>

#include "engine/data/json.h"

namespace {

// The fixed seed makes the text the same on every run of one build, so timings can be compared.
std::string MakeMessage(int units) {
  std::mt19937 rng(7);
  // Both bounds are included, so pick(0, 1) gives 0 or 1.
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  std::string out = R"({"action":"round","round":12,"reports":[{"players":["p1","p2"],"units":[)";
  for (int u = 0; u < units; ++u) {
    if (u) out += ',';
    // Owners alternate: unit 0 belongs to p1 and unit 1 to p2. Attack speed is drawn in hundredths
    // and printed with six decimals, so 125 becomes 1.250000 and the parser meets real fractions.
    out += "{\"id\":\"unit-" + std::to_string(u) + "\",\"type\":" + std::to_string(pick(1, 90)) +
           ",\"level\":" + std::to_string(pick(1, 3)) + ",\"owner\":\"p" + std::to_string(u % 2 + 1) +
           "\",\"health\":" + std::to_string(pick(300, 2000)) + ",\"armor\":" + std::to_string(pick(0, 40)) +
           ",\"attackSpeed\":" + std::to_string(pick(50, 150) / 100.0) + ",\"critChance\":0.15" +
           ",\"alive\":" + (pick(0, 1) ? "true" : "false") + ",\"position\":{\"x\":" + std::to_string(pick(0, 5)) +
           ",\"y\":" + std::to_string(pick(0, 5)) + "},\"events\":[";
    // The random part is at most 200 and the spacing 250, so event times always rise: event 3
    // falls in 750 to 950, and event 4 no earlier than 1000.
    for (int e = 0; e < 40; ++e) {
      if (e) out += ',';
      out += "{\"t\":" + std::to_string(e * 250 + pick(0, 200)) + ",\"type\":" + std::to_string(pick(0, 7)) +
             ",\"target\":\"unit-" + std::to_string(pick(0, units - 1)) +
             "\",\"value\":" + std::to_string(pick(1, 400)) + ",\"x\":" + std::to_string(pick(0, 50) / 10.0) + "}";
    }
    out += "]}";
  }
  out += "],\"duration\":31000}]}";
  return out;
}

// Built on the first call and kept, so both benchmarks read identical bytes and generation happens
// outside their timed loops.
const std::string& Message() {
  static const std::string message = [] {
    // about 1.5 MB: size one unit, then scale
    const std::size_t perUnit = MakeMessage(2).size() - MakeMessage(1).size();
    // Subtracting the one-unit message from the two-unit one cancels the shared envelope and
    // leaves about one unit's bytes. If that were 3000, 1572864 / 3000 would give 524 units. The
    // final size is approximate because ids and values vary in length.
    return MakeMessage(static_cast<int>(1536 * 1024 / perUnit));
  }();
  return message;
}

void BM_EngineJson(benchmark::State& state) {
  const std::string& text = Message();
  for (auto _ : state) {
    // Parsing is inside the loop, so each iteration times the parse and the full walk together.
    engine::Json root = engine::Json::Parse(text);
    double sum = 0;
    sum += root["round"].GetInt();
    for (const engine::Json& report : root["reports"].Elements()) {
      for (const engine::Json& unit : report["units"].Elements()) {
        // Strings add only their length through a view, so no text is copied here.
        // BM_RawSimdjsonDom reads the same fields; a field added to one walk must go into the
        // other, or the comparison no longer holds.
        sum += unit["id"].GetStringView().size() + unit["type"].GetInt() + unit["level"].GetInt() +
               unit["owner"].GetStringView().size() + unit["health"].GetInt() + unit["armor"].GetInt() +
               unit["attackSpeed"].GetDouble() + unit["critChance"].GetDouble() + unit["alive"].GetBool() +
               unit["position"]["x"].GetInt() + unit["position"]["y"].GetInt();
        for (const engine::Json& ev : unit["events"].Elements()) {
          sum += ev["t"].GetInt() + ev["type"].GetInt() + ev["target"].GetStringView().size() + ev["value"].GetInt() +
                 ev["x"].GetDouble();
        }
      }
      sum += report["duration"].GetInt();
    }
    // Marks the sum as used, so the compiler cannot drop the reads that feed it.
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
  state.counters["message_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_EngineJson)->Unit(benchmark::kMillisecond);

void BM_RawSimdjsonDom(benchmark::State& state) {
  const std::string& text = Message();
  // simdjson may read past the end of its input and needs padding there. The padded copy is made
  // before the loop and so is not timed.
  simdjson::padded_string padded(text);
  // Reused across iterations, so its buffers are allocated once and later parses run without that
  // cost. Each parse invalidates the elements of the one before.
  simdjson::dom::parser parser;
  for (auto _ : state) {
    // value() throws on a parse error, as do the typed conversions below on a field of the wrong
    // type.
    simdjson::dom::element root = parser.parse(padded).value();
    double sum = 0;
    sum += int64_t(root["round"]);
    for (simdjson::dom::element report : root["reports"].get_array()) {
      for (simdjson::dom::element unit : report["units"].get_array()) {
        sum += std::string_view(unit["id"]).size() + int64_t(unit["type"]) + int64_t(unit["level"]) +
               std::string_view(unit["owner"]).size() + int64_t(unit["health"]) + int64_t(unit["armor"]) +
               double(unit["attackSpeed"]) + double(unit["critChance"]) + bool(unit["alive"]) +
               int64_t(unit["position"]["x"]) + int64_t(unit["position"]["y"]);
        for (simdjson::dom::element ev : unit["events"].get_array()) {
          sum += int64_t(ev["t"]) + int64_t(ev["type"]) + std::string_view(ev["target"]).size() + int64_t(ev["value"]) +
                 double(ev["x"]);
        }
      }
      sum += int64_t(report["duration"]);
    }
    benchmark::DoNotOptimize(sum);
  }
  // Counts the message's own bytes without the padding, so the rate is directly comparable with
  // BM_EngineJson.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_RawSimdjsonDom)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
