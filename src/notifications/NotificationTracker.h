#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/ContextField.h"

namespace vp {

// Reports to analytics which notification brought the player back: at launch the one the
// platform says opened the app; on a later focus gain the most recently fired one of its own
// table of recorded fire dates (kept in "RegisteredNotifications" as "id$date text;" entries).
// Lives across screen loads; a second tracker removes its object.
//
// A window reports the focus of the launch before the first frame, so before Start: that is
// how the tracker tells the launch from a later return. A run without a window reports no
// focus at all; Start then handles the launch as that focus event would have.
class NotificationTracker : public Component {
  public:
  private:
    // The class-level values live in the engine context: each run has its own.
    struct State;
    static State& Shared();
    static NotificationTracker*& InstanceSlot();
    static bool& IsFirstStartSlot();
    static std::vector<std::pair<int, Clock::TimePoint>>& TriggerDatesSlot();
    static bool& LaunchFocusSeenSlot();
    static bool& TableLoadedSlot();

  public:
    static inline ContextField<&NotificationTracker::InstanceSlot> _instance;
    static inline ContextField<&NotificationTracker::IsFirstStartSlot> isFirstStart;
    // Notification id to its local fire time, in table order.
    static inline ContextField<&NotificationTracker::TriggerDatesSlot> notificationTriggerDates;

    // The start-up step (when the tracker first becomes active).
    void Start() override;
    void OnApplicationFocus(bool focus) override;
    void OnDestroy() override;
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

  private:
    static inline ContextField<&NotificationTracker::LaunchFocusSeenSlot> launchFocusSeen;
    static inline ContextField<&NotificationTracker::TableLoadedSlot> tableLoaded;
    bool removed_ = false;
};

}  // namespace vp
