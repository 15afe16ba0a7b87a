#include "engine/core/event.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

// Three handlers a, b, c; what the one named `actor` does when it runs, and who runs
// in this round and in the next one.
TEST(Event, HandlersChangingTheListWhileItFires) {
  struct Case {
    std::string name;
    std::function<void(Event<int>&, std::vector<EventHandle>&)> action;  // run by b
    std::string firstRound;
    std::string secondRound;
  };
  const std::vector<Case> cases = {
      {"nothing", [](auto&, auto&) {}, "abc", "abc"},
      {"b removes itself", [](Event<int>& e, auto& hs) { e.Remove(hs[1]); }, "abc", "ac"},
      {"b removes c (not yet run)", [](Event<int>& e, auto& hs) { e.Remove(hs[2]); }, "ab", "ab"},
      {"b removes a (already run)", [](Event<int>& e, auto& hs) { e.Remove(hs[0]); }, "abc", "bc"},
      {"b clears the list", [](Event<int>& e, auto&) { e.Clear(); }, "ab", ""},
      {"b removes an unknown handle", [](Event<int>& e, auto&) { e.Remove(12345); }, "abc", "abc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Event<int> e;
    std::string ran;
    std::vector<EventHandle> hs;
    bool acted = false;
    hs.push_back(e.Add([&](int) { ran += "a"; }));
    hs.push_back(e.Add([&](int) {
      ran += "b";
      if (!acted) {
        acted = true;
        c.action(e, hs);
      }
    }));
    hs.push_back(e.Add([&](int) { ran += "c"; }));
    e.Invoke(1);
    EXPECT_EQ(ran, c.firstRound);
    ran.clear();
    e.Invoke(2);
    EXPECT_EQ(ran, c.secondRound);
  }
}

TEST(Event, HandlerAddedWhileFiringRunsFromTheNextRound) {
  Event<> e;
  int added = 0;
  e.Add([&] { e.Add([&] { ++added; }); });
  e.Invoke();
  EXPECT_EQ(added, 0);
  e.Invoke();
  EXPECT_EQ(added, 1);
  EXPECT_EQ(e.Count(), 3u);
}

TEST(Event, EmptyHandlerIsNotAddedAndSubscribersAreCounted) {
  Event<const std::string&> e;
  EXPECT_EQ(e.Add(nullptr), 0u);
  EXPECT_FALSE(e.HasSubscribers());
  std::string got;
  EventHandle h = e.Add([&](const std::string& s) { got = s; });
  EXPECT_TRUE(e.HasSubscribers());
  e("x");
  EXPECT_EQ(got, "x");
  e.Remove(h);
  e.Remove(h);
  EXPECT_FALSE(e.HasSubscribers());
}

}  // namespace
}  // namespace engine
