#pragma once
// Participants of the loading screen's tests: "enter" with a players block of humans and
// bots, ranked or not, with some featured achievements.
#include <string>
#include <vector>

namespace Skarnvald::testing {

struct Participant {
  const char* id;
  const char* name;
  const char* captain;  // captain type; unknown types have no model
  bool bot;
  bool ranked;
  int featured;  // featured achievements in the first slots
};

inline std::string PlayerJson(const Participant& p) {
  std::string s = std::string(R"({"id":")") + p.id + R"(","name":")" + p.name +
                  R"(","health":100,"captain":{"type":")" + p.captain + R"("})";
  if (p.bot) s += R"(,"isBot":true)";
  if (p.ranked) s += R"(,"rank":{"points":120,"rank":12})";
  std::string featured;
  for (int i = 0; i < p.featured; ++i)
    featured += (i ? "," : "") + std::string(R"("slot)") + std::to_string(i + 1) +
                R"(":{"type":"lucky","current_value":1,"goal_value":3,"max_level":3})";
  s += R"(,"achievements":{"achievement_score":)" + std::to_string(40 + p.featured) + R"(,"featured":{)" + featured +
       "}}";
  return s + "}";
}

inline std::string Enter(const std::vector<Participant>& players) {
  std::string list;
  for (const auto& p : players) list += (list.empty() ? "" : ",") + PlayerJson(p);
  return R"({"action":"enter","gameId":"g-9","realm":{"name":"ostrel"},"players":[)" + list + "]}";
}

inline const std::vector<Participant> kEight = {
    {"u-42", "Me", "vaelorin_prime", false, true, 3}, {"p2", "Grelbo", "ordrugg_one", false, true, 1},
    {"p3", "Three", "ordrugg_one", false, false, 0},  {"p4", "Bot Four", "vaelorin_prime", true, true, 2},
    {"p5", "Five", "vaelorin_prime", false, true, 2}, {"p6", "Bot Six", "ordrugg_one", true, false, 0},
    {"p7", "Seven", "ordrugg_one", false, true, 0},   {"p8", "Eight", "vaelorin_prime", false, false, 3},
};

}  // namespace Skarnvald::testing
