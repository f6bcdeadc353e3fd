#include "rewards/CoinGift.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "Halyard/PrefKeys.h"
#include "engine/Clock.h"
#include "engine/Culture.h"
#include "engine/Preferences.h"
#include "support/NextRun.h"
#include "support/ServiceHelpers.h"

namespace vp {
namespace {

using namespace std::chrono_literals;

struct Scheduled {
    std::string title;
    std::string text;
    int id;
    int delay;
};

// A fresh install: an empty store, a pinned clock (with a fraction of a second, as a real
// clock has) and a recorder in place of the notification service.
class CoinGiftTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Preferences::OpenInMemory();
        Clock::SetFixed(Clock::TimePoint{std::chrono::seconds{1767225600} + 400ms});
        RecordNotifications();
    }
    void TearDown() override {
        CoinGift::SetNotificationScheduler({});
        Clock::SetFixed(std::nullopt);
        Culture::Set("en-US");
    }
    void RecordNotifications() {
        CoinGift::SetNotificationScheduler(
            [this](const std::string& title, const std::string& text, int id, int delay) {
                scheduled.push_back({title, text, id, delay});
            });
    }
    // The game closed and started again: the store, the clock and the culture stay.
    CoinGift& Restart() {
        run_.Restart();
        RecordNotifications();
        return CoinGift::getInstance();
    }

    std::vector<Scheduled> scheduled;
    test::NextRun run_;
};

TEST_F(CoinGiftTest, FirstLaunchHasTheGiftReadyAndNothingPending) {
    CoinGift& gift = CoinGift::getInstance();
    EXPECT_EQ(gift.getRemainingSeconds(), 0);
    EXPECT_EQ(PrefKeys::coinGiftFirstTimer.Get(), 1);
    EXPECT_EQ(PrefKeys::giftCountdownStartTime.Get(), "firstTimer");
    EXPECT_EQ(PrefKeys::nextGiftAmountCoins.Get(), 500);
    EXPECT_EQ(PrefKeys::receivedGiftsCount.Get(), 0);
    EXPECT_EQ(PrefKeys::timeLastRewardAd.Get(), "none");
    EXPECT_TRUE(scheduled.empty());
}

TEST_F(CoinGiftTest, CollectingStartsFourHoursWithItsNotification) {
    PrefKeys::ShowNotifications.Set(1);
    CoinGift& gift = CoinGift::getInstance();
    EXPECT_EQ(gift.receiveGift(), 500);
    EXPECT_EQ(gift.getReceivedGiftsCount(), 1);
    EXPECT_EQ(PrefKeys::hasToTrackNotificationEvent.Get(), 1);
    EXPECT_EQ(PrefKeys::secondsToWait.Get(), 14400);
    EXPECT_EQ(PrefKeys::giftCountdownStartTime.Get(), Culture::FormatDateTime(Clock::Now()));
    EXPECT_EQ(gift.getRemainingSeconds(), 14400);
    Clock::Advance(10s);
    EXPECT_EQ(gift.getRemainingSeconds(), 14390);
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].title, "Deuces Wild Ferrow");
    EXPECT_EQ(scheduled[0].text, "Claim your FREE coin bonus!");
    EXPECT_EQ(scheduled[0].id, 0);
    EXPECT_EQ(scheduled[0].delay, 14400);
}

TEST_F(CoinGiftTest, NotificationsOffStillStartTheCountdown) {
    PrefKeys::ShowNotifications.Set(0);
    CoinGift& gift = CoinGift::getInstance();
    gift.receiveGift();
    EXPECT_EQ(gift.getRemainingSeconds(), 14400);
    EXPECT_TRUE(scheduled.empty());
}

TEST_F(CoinGiftTest, TheCountdownRunsOnWhileTheGameIsClosed) {
    CoinGift::getInstance().receiveGift();
    PrefKeys::timeLastRewardAd.Set("something");
    Clock::Advance(1h);
    CoinGift& again = Restart();
    EXPECT_EQ(again.getRemainingSeconds(), 3 * 3600);
    EXPECT_EQ(again.secondsToWait(), 14400);
    // A later construction only rewrites the reward-ad time.
    EXPECT_EQ(PrefKeys::timeLastRewardAd.Get(), "none");
    EXPECT_EQ(again.getReceivedGiftsCount(), 1);

    Clock::Advance(3h + 1s);
    EXPECT_EQ(Restart().getRemainingSeconds(), 0);  // ended while closed: ready at launch
    CoinGift::getInstance().receiveGift();
    EXPECT_EQ(CoinGift::getInstance().getReceivedGiftsCount(), 2);
}

TEST_F(CoinGiftTest, TheGiftFollowsTheDeviceClock) {
    CoinGift& gift = CoinGift::getInstance();
    gift.receiveGift();
    Clock::Advance(-2h);  // set back: the countdown grows by as much
    EXPECT_EQ(gift.getRemainingSeconds(), 14400 + 7200);
    Clock::Advance(2h + 5h);  // forward past the end
    EXPECT_EQ(gift.getRemainingSeconds(), 0);
}

TEST_F(CoinGiftTest, AnUnparsableStartTimeCountsAsReady) {
    CoinGift::getInstance().receiveGift();
    PrefKeys::giftCountdownStartTime.Set("Mittwoch, 31. Dezember 2025 ??");
    CoinGift& gift = Restart();
    test::LogCapture log;
    EXPECT_EQ(gift.getRemainingSeconds(), 0);
    EXPECT_EQ(gift.getRemainingSeconds(), 0);
    EXPECT_EQ(log.Count("counts as ready"), 1u);  // one warning, not one per frame
    // Collecting writes a good start time again.
    gift.receiveGift();
    EXPECT_EQ(gift.getRemainingSeconds(), 14400);
    // An empty start time (the key lost) is no date either.
    PrefKeys::giftCountdownStartTime.Set("");
    EXPECT_EQ(gift.getRemainingSeconds(), 0);
}

// The player moved the device to another culture while a countdown ran: the stored text is in
// the old culture's format.
TEST_F(CoinGiftTest, ACultureChangeBetweenRunsMakesTheGiftReady) {
    Culture::Set("de-DE");
    CoinGift::getInstance().receiveGift();
    Clock::Advance(10s);
    EXPECT_EQ(CoinGift::getInstance().getRemainingSeconds(), 14390);
    Culture::Set("en-US");
    CoinGift& again = Restart();
    test::LogCapture log;
    EXPECT_EQ(again.getRemainingSeconds(), 0);
    EXPECT_EQ(log.Count("counts as ready"), 1u);
}

TEST(CoinGiftCountdown, Texts) {
    const std::pair<int, const char*> cases[] = {
        {14400, "4h 00m 00s"},  {14399, "3h 59m 59s"}, {3599, "0h 59m 59s"},
        {90061, "25h 01m 01s"}, {0, "0h 00m 00s"},     {-5, "0h 00m 00s"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(CoinGift::FormatCountdown(seconds), text);
}

}  // namespace
}  // namespace vp
