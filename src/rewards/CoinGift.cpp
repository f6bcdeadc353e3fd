/*
 * Keeps a countdown as a start time and a length in the preference store, and works out the time
 * left from the clock on each query, so nothing has to tick. receiveGift records a collection and
 * calls scheduleGift, which stores the new countdown and may request a notification.
 * getRemainingSeconds reads the start from the store but the length from secondsToWait_, so the
 * two must be updated together. The instance, scheduler and title belong to the engine context.
 */
#include "rewards/CoinGift.h"

#include <chrono>
#include <climits>
#include <cstdio>
#include <optional>

#include "Halyard/HLY.h"
#include "Halyard/PrefKeys.h"
#include "engine/Clock.h"
#include "engine/Culture.h"
#include "engine/EngineContext.h"
#include "engine/Log.h"
#include "game/GameRound.h"
#include "notifications/EngageNotifications.h"

namespace vp {

namespace {

constexpr const char* kNone = "none";
constexpr const char* kFirstTimer = "firstTimer";

struct GiftState {
    std::unique_ptr<CoinGift> instance;
    CoinGift::NotificationScheduler scheduler;
    std::string title = GameRound::gameName;
};

GiftState& State() {
    return EngineContext::Current().Get<GiftState>();
}

}  // namespace

void CoinGift::SetNotificationScheduler(NotificationScheduler scheduler) {
    State().scheduler = std::move(scheduler);
}

void CoinGift::SetNotificationTitle(std::string title) {
    State().title = std::move(title);
}

CoinGift& CoinGift::getInstance() {
    GiftState& s = State();
    if (!s.instance) s.instance = std::make_unique<CoinGift>(Token{});
    return *s.instance;
}

void CoinGift::InstallNotificationHook() {
    // An installed hook is left alone. The lambda looks the timer up on every call instead of
    // holding a reference, so it follows a change of engine context.
    if (!EngageNotifications::giftRemainingSeconds) {
        EngageNotifications::giftRemainingSeconds = [] {
            return CoinGift::getInstance().getRemainingSeconds();
        };
    }
}

CoinGift::CoinGift(Token) {
    PrefKeys::timeLastRewardAd.Set(kNone);
    // Seeds the store once. The firstTimer mark makes getRemainingSeconds return 0, so the first
    // gift needs no wait; later runs only reload the length of the countdown.
    if (PrefKeys::coinGiftFirstTimer.Get() == 0) {
        PrefKeys::coinGiftFirstTimer.Set(1);
        PrefKeys::giftCountdownStartTime.Set(kFirstTimer);
        PrefKeys::nextGiftAmountCoins.Set(coinsPerGift);
        PrefKeys::receivedGiftsCount.Set(0);
        PrefKeys::secondsToWait.Set(0);
        PrefKeys::timeLastRewardAd.Set(kNone);
    } else {
        secondsToWait_ = PrefKeys::secondsToWait.Get();
    }
}

int CoinGift::getRemainingSeconds() {
    const std::string start = PrefKeys::giftCountdownStartTime.Get();
    if (start == kNone || start == kFirstTimer) return 0;
    const std::optional<Clock::TimePoint> startTime = Culture::ParseDateTime(start);
    if (!startTime) {
        // Remembers the bad text so that repeated queries log it once; a different bad text is
        // logged again.
        if (start != lastUnparsable_) {
            lastUnparsable_ = start;
            const std::string shown = start.size() > 64 ? start.substr(0, 64) + "..." : start;
            Log::Warning("The gift's stored start time \"" + shown +
                         "\" is not a date of this culture; the gift counts as ready");
        }
        return 0;
    }
    // Whole seconds, rounded down; the stored text has no fraction, now may have one.
    // Seconds of each first: a start time centuries away is further from now than the
    // clock's nanoseconds reach.
    const long long elapsed =
        std::chrono::floor<std::chrono::seconds>(Clock::Now().time_since_epoch()).count() -
        std::chrono::floor<std::chrono::seconds>(startTime->time_since_epoch()).count();
    // With a wait of 14400, a start at 10:00:00 and now at 10:30:00.7, elapsed is 1800 and 12600
    // seconds remain.
    const long long remaining = static_cast<long long>(secondsToWait_) - elapsed;
    if (remaining <= 0) return 0;
    // A clock set far back lengthens the countdown; it still fits the answer's type.
    return remaining > INT_MAX ? INT_MAX : static_cast<int>(remaining);
}

void CoinGift::scheduleGift(int amountCoins, int timeInSeconds, const std::string& text) {
    Log::Info("Next gift in " + std::to_string(timeInSeconds) + " seconds");
    PrefKeys::nextGiftAmountCoins.Set(amountCoins);
    secondsToWait_ = timeInSeconds;
    const GiftState& s = State();
    // This setting governs just the notification; the countdown below starts either way.
    if (PrefKeys::ShowNotifications.Get() == 1) {
        if (s.scheduler) {
            s.scheduler(s.title, text, GIFT_NOTIFICATION_ID, timeInSeconds);
        } else {
            HLY::notifications.ScheduleNotification(s.title, text, GIFT_NOTIFICATION_ID,
                                                    timeInSeconds);
        }
    }
    PrefKeys::giftCountdownStartTime.Set(Culture::FormatDateTime(Clock::Now()));
    // The next run's constructor reads this value back into secondsToWait_.
    PrefKeys::secondsToWait.Set(timeInSeconds);
}

// Does not test whether the gift is ready: a call during a countdown still counts a gift and
// restarts the wait, so callers check getRemainingSeconds first.
int CoinGift::receiveGift() {
    PrefKeys::giftCountdownStartTime.Set(kNone);
    PrefKeys::receivedGiftsCount.Set(PrefKeys::receivedGiftsCount.Get() + 1);
    scheduleGift(coinsPerGift, GIFT_SECONDS, GIFT_TEXT);
    PrefKeys::hasToTrackNotificationEvent.Set(1);
    return PrefKeys::nextGiftAmountCoins.Get();
}

int CoinGift::getReceivedGiftsCount() const {
    return PrefKeys::receivedGiftsCount.Get();
}

// Hours are not wrapped into days. 14399 gives "3h 59m 59s", and even the largest int fits the
// buffer.
std::string CoinGift::FormatCountdown(int seconds) {
    const int s = seconds < 0 ? 0 : seconds;
    char text[32];
    std::snprintf(text, sizeof text, "%dh %02dm %02ds", s / 3600, (s / 60) % 60, s % 60);
    return text;
}

}  // namespace vp
