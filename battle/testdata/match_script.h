#pragma once
// The server messages of one short match, in the order a match server sends them, and
// the events the battle engine raises for each. The own player is "u-42".
#include <string>
#include <vector>

namespace Skarnvald::testing {

struct ScriptedMessage {
  std::string text;
  // Engine events the message raises, in order ("EnterComplete" comes once the
  // battlefield is set up, a few frames after "enter").
  std::vector<std::string> events;
};

inline const std::vector<ScriptedMessage>& MatchScript() {
  static const std::vector<ScriptedMessage> script = {
      {R"({"action":"enter","gameId":"g-1","realm":{"name":"ostrel"}})", {"EnterComplete g-1"}},
      {R"({"action":"start","countdown":5000})", {"Start", "Countdown 5 START"}},
      {R"({"action":"buyround","countdown":30000,)"
       R"("players":[{"id":"u-42","name":"Me","health":100},{"id":"p2","name":"Grelbo","health":100}],)"
       R"("shopData":{"units":[],"isLocked":false,"rerollCost":2,"freeUnits":0},"bench":{"units":[]},)"
       R"("board":{"units":[]}})",
       {"PlayersUpdated 2 u-42", "State_Buy", "ShopUpdate", "BenchUpdate", "BoardUpdate", "Countdown 30 BUY_ROUND"}},
      {R"({"action":"update-data","shopData":{"units":[],"isLocked":true,"rerollCost":2,"freeUnits":0}})",
       {"ShopUpdate"}},
      {R"({"action":"buyroundend","countdown":1000})", {"State_BuyEnd", "Countdown 1 BUY_ROUND_END"}},
      {R"({"action":"round","reports":[{"id":"f1","time":300,"players":["p2","p3"],)"
       R"("units":[{"id":"a1","pid":"u-42","x":1,"y":1}],)"
       R"("ticks":[{"t":300,"e":[{"uid":"a1","type":"move","tile":{"x":1,"y":2}}]}]}]})",
       {}},
      {R"({"action":"startround"})", {"State_Playback"}},
      {R"({"action":"endround","countdown":2000,)"
       R"("players":[{"id":"u-42","name":"Me","health":90},{"id":"p2","name":"Grelbo","health":80}]})",
       {"PlayersUpdated 2 u-42", "State_RoundEnd", "Countdown 2 ROUND_END"}},
      {R"({"action":"catchup-intermission","playerOrder":["p2","u-42"],"activePlayer":"p2",)"
       R"("options":[{"id":"o1","type":"gold","gold":5},{"id":"o2","type":"health","health":10}]})",
       {"IntermissionStart p2 2"}},
      {R"({"action":"catchup-next","activePlayer":"u-42",)"
       R"("shopData":{"units":[],"isLocked":false,"rerollCost":1,"freeUnits":1}})",
       {"IntermissionNext u-42 0", "ShopUpdate"}},
      {R"({"action":"catchup-pick","option":{"id":"o2","type":"health","pickedBy":"u-42"}})", {"IntermissionPick - 0"}},
      {R"({"action":"catchup-end"})", {"IntermissionEnd"}},
      {R"({"action":"finish","statusData":{"players":[{"id":"u-42","place":1},{"id":"p2","place":2}]}})",
       {"State_GameEnd"}},
  };
  return script;
}

// The reply to the "status" command.
inline const ScriptedMessage& StatusReply() {
  static const ScriptedMessage status = {
      R"({"action":"status","statusData":{"players":[{"id":"u-42","place":1},{"id":"p2","place":2}]}})",
      {"MatchStatus 2"}};
  return status;
}

}  // namespace Skarnvald::testing
