#pragma once

#include <functional>
#include <string>

namespace vp {

// The re-engagement schedule: ids 1 to 7 at 1, 2, 3, 7, 14, 21 and 28 days from now, and id 0
// when the next coin gift is ready. All of it only while "ShowNotifications" is 1.
class EngageNotifications {
  public:
    static constexpr int GIFT_NOTIFICATION_ID = 0;
    static constexpr const char* GIFT_TEXT = "Claim your FREE coin bonus!";

    static void ScheduleNotifications();
    static void RescheduleNotifications();
    static void CancelNotifications();

    // The title of every notification and the mode name used in the texts (the game's
    // names).
    static std::string gameName;
    static std::string gameModeName;
    // The gift's remaining seconds (the gift timer installs it; 0 until then).
    static std::function<int()> giftRemainingSeconds;

    // The text of re-engagement notification id (1 to 7).
    static std::string Text(int id);
    static int DelaySeconds(int id);
};

}  // namespace vp
