/*
 * Checks that the clock follows the system clock, stands still once pinned and moves by what it is
 * advanced, and that an offset lasts until another engine context takes over.
 */
#include "engine/Clock.h"

#include <gtest/gtest.h>

#include "engine/EngineContext.h"
#include "support/ServiceHelpers.h"

namespace vp {
namespace {

using namespace std::chrono;

TEST(ClockTest, FollowsTheSystemClockUntilPinned) {
    const auto before = system_clock::now();
    const auto now = Clock::Now();
    EXPECT_GE(now, before);
    EXPECT_LE(now, system_clock::now());
}

TEST(ClockTest, APinnedClockStandsStillAndMovesOnlyWhenAdvanced) {
    const Clock::TimePoint t{seconds{1798038245}};
    Clock::SetFixed(t);
    EXPECT_EQ(Clock::Now(), t);
    EXPECT_EQ(Clock::Now(), t);
    Clock::Advance(seconds{10});
    EXPECT_EQ(Clock::Now(), t + seconds{10});
    Clock::Advance(-hours{5});  // the player sets the device clock back
    EXPECT_EQ(Clock::Now(), t + seconds{10} - hours{5});
    // The 10 seconds and the 5 hours moved the pinned time only, so unpinning lands back on the
    // system clock with no offset left over.
    Clock::SetFixed(std::nullopt);
    EXPECT_LT(abs(Clock::Now() - system_clock::now()), seconds{5});
}

TEST(ClockTest, AdvancingTheSystemClockKeepsTheOffsetForTheRun) {
    Clock::Advance(hours{4});
    const auto ahead = Clock::Now() - system_clock::now();
    EXPECT_GT(ahead, hours{4} - seconds{5});
    EXPECT_LT(ahead, hours{4} + seconds{5});
    // Unpinning keeps the offset; the next run starts on the system clock.
    Clock::SetFixed(std::nullopt);
    EXPECT_GT(Clock::Now() - system_clock::now(), hours{4} - seconds{5});
    const auto next = EngineContext::Make();
    // The scope makes the new context current, so the clock read below is its own and not the one
    // four hours ahead.
    const EngineContext::Scope in(*next);
    EXPECT_LT(abs(Clock::Now() - system_clock::now()), seconds{5});
}

}  // namespace
}  // namespace vp
