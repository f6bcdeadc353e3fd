#pragma once

#include <functional>
#include <memory>
#include <string>

namespace vp {

// The timer behind the free coin gift. It lives in the preference store, so it keeps running
// while the game is closed: the first gift is ready at once, each collected gift starts a
// four-hour countdown and asks for the gift notification (id 0) at its end. It only keeps
// time; the shop pays the coins. Main thread only.
class CoinGift {
  public:
    static constexpr int coinsPerGift = 500;
    static constexpr int GIFT_SECONDS = 14400;  // four hours
    static constexpr int GIFT_NOTIFICATION_ID = 0;
    static constexpr const char* GIFT_TEXT = "Claim your FREE coin bonus!";

    // How the gift notification is asked for: title, text, notification id, delay in seconds.
    // Unset, it goes to the framework's notification service (HLY::notifications); tests put
    // a recorder here.
    using NotificationScheduler = std::function<void(
        const std::string& title, const std::string& text, int id, int delayInSeconds)>;
    static void SetNotificationScheduler(NotificationScheduler scheduler);
    // The re-engagement schedule asks the timer for the gift's remaining seconds when it
    // reschedules the gift notification; the screens that can reschedule install this.
    static void InstallNotificationHook();
    // The notification's title: the game name.
    static void SetNotificationTitle(std::string title);

    // The single timer of the run, constructed on first use (a new run, a new engine context,
    // constructs it again from the store).
    static CoinGift& getInstance();

    // Seconds until the gift is ready; 0 means ready. A stored start time that does not parse
    // (the culture's date format changed between runs, or the store was edited) counts as a
    // ready gift: the next collection writes a fresh one.
    int getRemainingSeconds();
    // Starts a countdown of timeInSeconds for a gift of amountCoins, with its notification
    // when notifications are on.
    void scheduleGift(int amountCoins, int timeInSeconds, const std::string& text);
    // Records a collected gift (the caller has paid it), starts the next four-hour countdown
    // and returns the stored gift amount.
    int receiveGift();
    int getReceivedGiftsCount() const;

    // The length of the running countdown.
    int secondsToWait() const { return secondsToWait_; }

    // The countdown text: hours, "h ", two-digit minutes, "m ", two-digit seconds, "s"
    // ("4h 00m 00s"). Negative counts read as 0.
    static std::string FormatCountdown(int seconds);

    CoinGift(const CoinGift&) = delete;
    CoinGift& operator=(const CoinGift&) = delete;

  private:
    // Only getInstance constructs the timer.
    struct Token {
        explicit Token() = default;
    };

  public:
    explicit CoinGift(Token);

  private:
    int secondsToWait_ = 0;
    std::string lastUnparsable_;  // warned about once
};

}  // namespace vp
