/*
 * Checks the queue's order on one thread, then lets four producers push while the main thread
 * pops, to show that no item is lost or reordered.
 */
#include "engine/core/thread_safe_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

TEST(ThreadSafeQueue, PopsInOrderAndDrainsTheRest) {
  ThreadSafeQueue<std::string> q;
  EXPECT_FALSE(q.TryPop());
  q.Push("a");
  q.Push("b");
  q.Push("c");
  EXPECT_EQ(*q.TryPop(), "a");
  EXPECT_EQ(q.DrainAll(), (std::vector<std::string>{"b", "c"}));
  EXPECT_TRUE(q.Empty());
}

TEST(ThreadSafeQueue, ProducersOnOtherThreadsLoseNothing) {
  ThreadSafeQueue<int> q;
  constexpr int kThreads = 4;
  constexpr int kEach = 10000;
  std::vector<std::thread> producers;
  for (int t = 0; t < kThreads; ++t)
    producers.emplace_back([&q, t] {
      // The value carries its producer: 23456 is item 3456 of producer 2, which v / kEach
      // recovers.
      for (int i = 0; i < kEach; ++i) q.Push(t * kEach + i);
    });
  std::vector<int> last(kThreads, -1);
  int taken = 0;
  auto take = [&](int v) {
    int t = v / kEach;
    EXPECT_GT(v, last[t]);  // each producer's items stay in order
    last[t] = v;
    ++taken;
  };
  // Pops half while producers may still be pushing; the rest is drained after the join, when no
  // more can arrive.
  while (taken < kThreads * kEach / 2)
    if (auto v = q.TryPop()) take(*v);
  for (auto& p : producers) p.join();
  for (int v : q.DrainAll()) take(v);
  EXPECT_EQ(taken, kThreads * kEach);
}

}  // namespace
}  // namespace engine
