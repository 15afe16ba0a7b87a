/*
 * Lets a test check which events a battle engine raised, in what order and on which frame. The
 * constructor subscribes handlers that append to entries or playback, and the query methods then
 * search entries by text. Events raised before construction are not recorded, and status replies
 * only after ListenForStatus. The handlers capture the recorder's address, so it must stay in one
 * place while they are subscribed.
 */
#pragma once
// Subscribes to every event of a battle engine and writes what it saw as short texts,
// each with the frame it came in. Playback clock ticks are kept apart (one a frame).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "battle/battle_engine.h"
#include "engine/core/enum_table.h"
#include "engine/core/world.h"
#include "game/model/battle_player.h"
#include "game/model/intermission_data.h"
#include "game/model/post_match_data.h"

namespace Skarnvald::testing {

class EngineRecorder {
 public:
  struct Entry {
    std::int64_t frame;
    std::string text;
  };

  explicit EngineRecorder(BattleEngine& engine) : engine_(engine) {
    // Copied into the handlers below, so each entry gets the frame current at the moment its event
    // is raised.
    auto add = [this](std::string text) { entries.push_back({engine::Time::frameCount(), std::move(text)}); };
    subs +=
        engine.OnEnterAndBattleSceneInitComplete.Add([add](BattleInfo& info) { add("EnterComplete " + info.GameID); });
    subs += engine.OnStart.Add([add] { add("Start"); });
    subs += engine.OnCloseScene_Start.Add([add] { add("CloseScene_Start"); });
    subs += engine.OnCloseScene_Complete.Add([add] { add("CloseScene_Complete"); });
    subs += engine.OnState_Buy.Add([add] { add("State_Buy"); });
    subs += engine.OnState_BuyEnd.Add([add] { add("State_BuyEnd"); });
    subs += engine.OnState_Playback.Add([add] { add("State_Playback"); });
    subs += engine.OnState_RoundEnd.Add([add] { add("State_RoundEnd"); });
    subs += engine.OnState_GameEnd.Add([add] { add("State_GameEnd"); });
    subs += engine.OnAction_IntermissionStart.Add(
        [add](const IntermissionData& d) { add("IntermissionStart " + Describe(d)); });
    subs += engine.OnAction_IntermissionNext.Add(
        [add](const IntermissionData& d) { add("IntermissionNext " + Describe(d)); });
    subs += engine.OnAction_IntermissionPick.Add(
        [add](const IntermissionData& d) { add("IntermissionPick " + Describe(d)); });
    subs += engine.OnAction_IntermissionEnd.Add([add] { add("IntermissionEnd"); });
    subs += engine.OnAction_Countdown.Add([add](float seconds, BattleEngine::State state) {
      std::string s = std::to_string(seconds);
      // Turns six fixed decimals into a short number: "2.500000" becomes "2.5", and "10.000000"
      // becomes "10." and then "10". The decimal point stops the trimming before it reaches the
      // zero of 10.
      s.erase(s.find_last_not_of('0') + 1);
      if (s.back() == '.') s.pop_back();
      add("Countdown " + s + " " + std::string(engine::EnumName(state)));
    });
    subs += engine.OnAction_PlayerSelfLost.Add([add] { add("PlayerSelfLost"); });
    subs += engine.OnAction_WaitingForOpponentsBattleToEnd.Add([add] { add("WaitingForOpponents"); });
    subs += engine.OnAction_PostRoundData.Add([add](const std::shared_ptr<BattlePlayer>&) { add("PostRoundData"); });
    // Self may be null; "-" then takes the place of the id, so the text keeps its three parts.
    subs += engine.OnAction_BattlePlayersUpdated.Add(
        [add](const BattleInfo::PlayerMap& players, const std::shared_ptr<BattlePlayer>& self) {
          add("PlayersUpdated " + std::to_string(players.size()) + " " + (self ? self->Stats.ID : "-"));
        });
    subs += engine.OnAction_BenchUpdate.Add([add](const std::shared_ptr<BenchData>&) { add("BenchUpdate"); });
    subs += engine.OnAction_ShopUpdate.Add([add](const std::shared_ptr<ShopData>&) { add("ShopUpdate"); });
    subs += engine.OnAction_BoardUpdate.Add([add](const BattleInfo::UnitList&) { add("BoardUpdate"); });
    // Records the attempt and drops the float, so expected texts don't depend on it.
    subs += engine.OnAction_ConnectionLost.Add(
        [add](int attempt, float) { add("ConnectionLost " + std::to_string(attempt)); });
    subs += engine.OnAction_ConnectionRestored.Add([add] { add("ConnectionRestored"); });
    subs += engine.OnPlaybackTimeUpdate.Add([this](float t) { playback.push_back({engine::Time::frameCount(), t}); });
  }

  // Takes the status reply's slot (the reply is only read when the slot is set).
  void ListenForStatus() {
    // An assignment, not a subscription: it replaces a handler already in the slot, and subs
    // doesn't hold it. The recorder must therefore outlive the engine's use of the slot.
    engine_.OnAction_MatchStatusReceived = [this](const PostMatchData& d) {
      entries.push_back(
          {engine::Time::frameCount(), "MatchStatus " + std::to_string(d.Players ? d.Players->size() : 0)});
    };
  }

  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e.text);
    return out;
  }
  // Gives the frame of the first match, or -1 if the text never came. As -1 sorts before real
  // frames, check that both events came before comparing their order.
  std::int64_t FrameOf(const std::string& text) const {
    for (const auto& e : entries)
      if (e.text == text) return e.frame;
    return -1;
  }
  // Compares whole texts: "Countdown" alone doesn't count an entry that goes on with seconds and
  // state.
  int Count(const std::string& text) const {
    int n = 0;
    for (const auto& e : entries) n += e.text == text;
    return n;
  }

  std::vector<Entry> entries;
  std::vector<std::pair<std::int64_t, float>> playback;

 private:
  // Null options and an empty list both count as 0, so data with neither a player id nor options
  // reads "- 0".
  static std::string Describe(const IntermissionData& d) {
    return (d.LatestActivePlayerID.empty() ? std::string("-") : d.LatestActivePlayerID) + " " +
           std::to_string(d.Options ? d.Options->size() : 0);
  }
  BattleEngine& engine_;
  // Declared after entries and playback, so it is destroyed before the lists that its handlers
  // write to.
  engine::Subscriptions subs;
};

}  // namespace Skarnvald::testing
