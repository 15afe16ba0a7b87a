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
    std::function<void(Event<int>&, std::vector<Subscription>&)> action;  // run by b
    std::string firstRound;
    std::string secondRound;
  };
  const std::vector<Case> cases = {
      {"nothing", [](auto&, auto&) {}, "abc", "abc"},
      {"b removes itself", [](Event<int>&, auto& hs) { hs[1].Reset(); }, "abc", "ac"},
      {"b removes c (not yet run)", [](Event<int>&, auto& hs) { hs[2].Reset(); }, "ab", "ab"},
      {"b removes a (already run)", [](Event<int>&, auto& hs) { hs[0].Reset(); }, "abc", "bc"},
      {"b clears the list", [](Event<int>& e, auto&) { e.Clear(); }, "ab", ""},
      {"b resets an empty subscription", [](Event<int>&, auto&) { Subscription().Reset(); }, "abc", "abc"},
      {"b moves c's subscription away and back",
       [](Event<int>&, auto& hs) {
         Subscription keep = std::move(hs[2]);
         hs[2] = std::move(keep);
       },
       "abc", "abc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Event<int> e;
    std::string ran;
    std::vector<Subscription> hs;
    hs.reserve(3);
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
  std::vector<Subscription> subs;
  subs.push_back(e.Add([&] { subs.push_back(e.Add([&] { ++added; })); }));
  e.Invoke();
  EXPECT_EQ(added, 0);
  e.Invoke();
  EXPECT_EQ(added, 1);
  EXPECT_EQ(e.Count(), 3u);
}

TEST(Event, EmptyHandlerIsNotAddedAndSubscribersAreCounted) {
  Event<const std::string&> e;
  EXPECT_FALSE(e.Add(nullptr).active());
  EXPECT_FALSE(e.HasSubscribers());
  std::string got;
  Subscription h = e.Add([&](const std::string& s) { got = s; });
  EXPECT_TRUE(h.active());
  EXPECT_TRUE(e.HasSubscribers());
  e("x");
  EXPECT_EQ(got, "x");
  h.Reset();
  h.Reset();
  EXPECT_FALSE(e.HasSubscribers());
}

TEST(Event, ASubscriptionRemovesItsHandlerWhenItsHolderGoes) {
  Event<> e;
  int calls = 0;
  {
    Subscription scoped = e.Add([&] { ++calls; });
    e.Invoke();
  }
  e.Invoke();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(e.HasSubscribers());

  // Moving keeps the handler; the moved-from one no longer owns it.
  Subscription first = e.Add([&] { ++calls; });
  Subscription second = std::move(first);
  first.Reset();
  e.Invoke();
  EXPECT_EQ(calls, 2);
  // Assigning over a live subscription removes the handler it held.
  second = e.Add([&] { calls += 10; });
  e.Invoke();
  EXPECT_EQ(calls, 12);
  EXPECT_EQ(e.Count(), 1u);
  // A detached handler stays for as long as the event lives.
  e.Add([&] { ++calls; }).Detach();
  EXPECT_EQ(e.Count(), 2u);
}

TEST(Event, ASubscriptionOutlivingItsEventIsHarmless) {
  Subscription left;
  {
    Event<int> e;
    left = e.Add([](int) {});
    EXPECT_TRUE(left.active());
  }
  EXPECT_FALSE(left.active());
  left.Reset();
}

}  // namespace
}  // namespace engine
