#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/Clock.h"

namespace vp {

// Reports to analytics which notification brought the player back: at launch the one the
// platform says opened the app; on a later focus gain the most recently fired one of its own
// table of recorded fire dates (kept in "RegisteredNotifications" as "id$date text;" entries).
// Lives across screen loads; a second tracker removes itself.
//
// The frame loop calls OnApplicationFocus(true) at launch before Start, as engines do, which is
// how the tracker tells the launch from a later return.
class NotificationTracker {
  public:
    NotificationTracker() = default;
    ~NotificationTracker();
    NotificationTracker(const NotificationTracker&) = delete;
    NotificationTracker& operator=(const NotificationTracker&) = delete;

    static NotificationTracker* _instance;
    static bool isFirstStart;
    // Notification id to its local fire time, in table order.
    static std::vector<std::pair<int, Clock::TimePoint>> notificationTriggerDates;

    // The start-up step. Returns false when another tracker is registered and this one is to
    // be removed.
    bool Start();
    void OnApplicationFocus(bool focus);
    bool IsRemoved() const { return removed_; }

    // Records a notification scheduled elsewhere to fire delay seconds from now.
    static void RegisterNotification(int id, int delay);
    static void SaveData();
    // Reads the stored table. An entry whose id or date text does not parse (for instance a
    // date written under another culture) is dropped with a warning; the rest loads.
    static void LoadData();
    // Removes every entry that has fired, and stores the table.
    static void ClearRegisteredNotifications();
    static void TrackNotificationsEvent(const std::string& id);
    static void TrackLastFiredNotification();

    // Seconds left until the entry fires, floored; at most 0 once it has fired.
    static int RemainingSeconds(Clock::TimePoint fireDate);
    // Back to the state at program start (tests).
    static void ResetForTesting();

  private:
    bool removed_ = false;
};

}  // namespace vp
