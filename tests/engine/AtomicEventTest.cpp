#include "engine/AtomicEvent.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace vp {
namespace {

// Subscribing and unsubscribing from many threads at once loses no subscription and keeps
// none that was removed: every change is published with a compare-and-exchange.
TEST(AtomicEventTest, ConcurrentSubscribersAreAllKept) {
    AtomicEvent<> event;
    std::atomic<int> calls{0};
    constexpr int kThreads = 8, kEach = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            std::vector<AtomicEvent<>::Token> mine;
            for (int i = 0; i < kEach; ++i) mine.push_back(event.Add([&] { ++calls; }));
            // Half of them go again.
            for (int i = 0; i < kEach; i += 2) event.Remove(mine[static_cast<std::size_t>(i)]);
        });
    }
    // Raising while others subscribe reads one published list at a time.
    for (int i = 0; i < 50; ++i) event.Raise();
    for (auto& t : threads) t.join();
    calls = 0;
    event.Raise();
    EXPECT_EQ(calls.load(), kThreads * kEach / 2);
}

TEST(AtomicEventTest, ChangesDuringARaiseCountFromTheNextRaise) {
    AtomicEvent<int> event;
    std::vector<int> seen;
    AtomicEvent<int>::Token self = 0;
    self = event.Add([&](int v) {
        seen.push_back(v);
        event.Remove(self);
        event.Add([&](int w) { seen.push_back(100 + w); });
    });
    EXPECT_TRUE(event.HasSubscribers());
    event.Raise(1);
    event.Raise(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 102}));
    event.Remove(12345);  // unknown tokens change nothing
    EXPECT_TRUE(event.HasSubscribers());
}

}  // namespace
}  // namespace vp
