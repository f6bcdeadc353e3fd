/*
 * Turns the seven re-engagement texts and their delays, plus the coin gift reminder, into requests
 * to HLY::notifications. Scheduling stops early when the player's notification preference is 0,
 * while cancelling ignores the preference, so pending requests can still be withdrawn after it is
 * switched off.
 */
#include "notifications/EngageNotifications.h"

#include "Halyard/HLY.h"
#include "Halyard/PrefKeys.h"

namespace vp {

std::string EngageNotifications::gameName = "Deuces Wild Ferrow";
std::string EngageNotifications::gameModeName = "Deuces Wild";
std::function<int()> EngageNotifications::giftRemainingSeconds;

int EngageNotifications::DelaySeconds(int id) {
    // Entry 0 is filler that lets the id index the table directly: id 3 reads 259200, which is 3
    // days. The range test keeps other ids from reading outside it and gives them 0.
    static constexpr int kDelays[] = {0, 86400, 172800, 259200, 604800, 1209600, 1814400, 2419200};
    return id >= 1 && id <= 7 ? kDelays[id] : 0;
}

std::string EngageNotifications::Text(int id) {
    switch (id) {
        case 1:
            return "Come back and play the best " + gameModeName + " game on mobile!";
        case 2:
            return "Don\u2019t miss out on your free coin bonus!";
        case 3:
            return "The most authentic " + gameModeName + " machine on mobile - check it out!";
        case 4:
            return "Your FREE GIFT is ready! Get it before it expires!";
        case 5:
            return "Improve your play with the best " + gameModeName +
                   " skills trainer. Come join!";
        case 6:
            return "Haven't seen you in a while at " + gameName + ". Get back in the game!";
        case 7:
            return "Last chance: come back now and redeem your free bonus!";
        default:
            return {};
    }
}

void EngageNotifications::ScheduleNotifications() {
    if (PrefKeys::ShowNotifications.Get() == 0) return;
    for (int id = 1; id <= 7; ++id)
        HLY::notifications.ScheduleNotification(gameName, Text(id), id, DelaySeconds(id));
}

void EngageNotifications::RescheduleNotifications() {
    if (PrefKeys::ShowNotifications.Get() == 0) return;
    ScheduleNotifications();
    // Calling an empty std::function throws, so an uninstalled timer is tested for first and
    // counts as 0 seconds.
    const int remaining = giftRemainingSeconds ? giftRemainingSeconds() : 0;
    HLY::notifications.ScheduleNotification(gameName, GIFT_TEXT, GIFT_NOTIFICATION_ID, remaining);
}

void EngageNotifications::CancelNotifications() {
    // Starts at 0, unlike the scheduling loop, to take in the gift's id.
    for (int id = 0; id <= 7; ++id) HLY::notifications.CancelNotification(id);
}

}  // namespace vp
