/*
 * Keeps a table of notification ids and fire times, mirrored in a preference, and uses it to
 * report which notification preceded the player's return. RegisterNotification adds entries, and
 * gaining focus reports one and then purges the fired ones. The launch is handled once, by
 * whichever of OnApplicationFocus and Start comes first, and the shared flags tell them what the
 * other has done. Changes made by these methods are saved at once, so reading the preference again
 * in Start loses none of them.
 */
#include "notifications/NotificationTracker.h"

#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <string_view>

#include "Halyard/Analytics/AnalyticsHandlers.h"
#include "Halyard/HLY.h"
#include "Halyard/PrefKeys.h"
#include "engine/Culture.h"
#include "engine/Element.h"
#include "engine/EngineContext.h"
#include "engine/Log.h"
#include "services/LocalNotifications.h"
#include "services/Services.h"

namespace vp {

struct NotificationTracker::State {
    NotificationTracker* instance = nullptr;
    bool isFirstStart = true;
    // Set by the launch focus, so that Start doesn't report the launch a second time.
    bool launchFocusSeen = false;
    // Set by LoadData, so that the launch focus reads the preference just when nothing has yet.
    bool tableLoaded = false;
    std::vector<std::pair<int, Clock::TimePoint>> notificationTriggerDates;
};

NotificationTracker::State& NotificationTracker::Shared() {
    return EngineContext::Current().Get<State>();
}
NotificationTracker*& NotificationTracker::InstanceSlot() {
    return Shared().instance;
}
bool& NotificationTracker::IsFirstStartSlot() {
    return Shared().isFirstStart;
}
std::vector<std::pair<int, Clock::TimePoint>>& NotificationTracker::TriggerDatesSlot() {
    return Shared().notificationTriggerDates;
}
bool& NotificationTracker::LaunchFocusSeenSlot() {
    return Shared().launchFocusSeen;
}
bool& NotificationTracker::TableLoadedSlot() {
    return Shared().tableLoaded;
}

namespace {

using Table = std::vector<std::pair<int, Clock::TimePoint>>;

// Keeps one entry per id: a known id gets the new time in its old place, and a new id goes to the
// end.
void SetEntry(Table& table, int id, Clock::TimePoint when) {
    for (auto& entry : table) {
        if (entry.first == id) {
            entry.second = when;
            return;
        }
    }
    table.emplace_back(id, when);
}

// The whole text must be a number within int range: "12" gives 12, while "12x", an empty text or
// an overflowing number gives nothing.
std::optional<int> ParseId(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

void NotificationTracker::OnDestroy() {
    // A duplicate that Start removed must not clear the slot, which still belongs to the first
    // tracker.
    if (_instance == this) _instance = nullptr;
}

void NotificationTracker::Start() {
    // No focus event came with the launch (a run without a window): handle the launch now.
    if (isFirstStart && !launchFocusSeen) OnApplicationFocus(true);
    // Must follow the launch handling above, since OnApplicationFocus chooses its branch by this
    // flag.
    isFirstStart = false;
    LoadData();
    ClearRegisteredNotifications();
    if (_instance == nullptr) {
        _instance = this;
    } else if (_instance != this) {
        // Another tracker already holds the slot. The return keeps this one from being marked to
        // survive screen loads.
        removed_ = true;
        Element::Destroy(element());
        return;
    }
    element().SurviveScreenLoads();
}

void NotificationTracker::OnApplicationFocus(bool focus) {
    if (!focus) return;
    if (isFirstStart) {
        launchFocusSeen = true;
        // The launch focus comes before the start-up step has read the stored table; read it
        // here, or clearing the fired entries below would store an empty table over it.
        if (!tableLoaded) LoadData();
        if (const auto intent = services::Get<services::LocalNotifications>().GetLastIntent()) {
            Log::Info("NOTIFICATION INTENT DATA = ID: " + std::to_string(intent->id) + " ... " +
                      intent->title + " ... " + intent->text);
            TrackNotificationsEvent(std::to_string(intent->id));
        }
    } else {
        // Has to run before the clearing below, which erases the very entries it searches.
        TrackLastFiredNotification();
    }
    ClearRegisteredNotifications();
}

void NotificationTracker::RegisterNotification(int id, int delay) {
    SetEntry(notificationTriggerDates, id, Clock::Now() + std::chrono::seconds(delay));
    SaveData();
}

void NotificationTracker::SaveData() {
    std::string text;
    // Writes "id$date;" for each entry. LoadData cuts at ';' and at the first '$' of a piece, so
    // the date text must not contain a ';'. An empty table is stored as an empty text.
    for (const auto& [id, when] : notificationTriggerDates)
        text += std::to_string(id) + "$" + Culture::FormatDateTime(when) + ";";
    PrefKeys::RegisteredNotifications.Set(text);
}

void NotificationTracker::LoadData() {
    tableLoaded = true;
    notificationTriggerDates.clear();
    const std::string stored = PrefKeys::RegisteredNotifications.Get();
    if (stored.empty()) return;
    // A view into stored, which therefore has to stay alive and unchanged through the loop.
    std::string_view rest(stored);
    int dropped = 0;
    while (!rest.empty()) {
        const std::size_t semi = rest.find(';');
        // Without a closing ';' the position is npos and substr takes all that is left, so a last
        // entry lacking its separator is still read. The usual trailing ';' leaves rest empty and
        // ends the loop.
        const std::string_view piece = rest.substr(0, semi);
        rest = semi == std::string_view::npos ? std::string_view{} : rest.substr(semi + 1);
        const std::size_t dollar = piece.find('$');
        const std::string_view idText = piece.substr(0, dollar);
        // Stray separators such as ";;" are skipped without a warning.
        if (idText.empty()) continue;
        const std::string_view dateText =
            dollar == std::string_view::npos ? std::string_view{} : piece.substr(dollar + 1);
        const auto id = ParseId(idText);
        const auto when = Culture::ParseDateTime(dateText);
        if (!id || !when) {
            // One line for each of the first few, cut short; a count for the rest.
            if (++dropped <= 3) {
                const std::string shown = piece.size() > 64
                                              ? std::string(piece.substr(0, 64)) + "..."
                                              : std::string(piece);
                Log::Warning("RegisteredNotifications: entry \"" + shown +
                             "\" does not parse and is dropped");
            }
            continue;
        }
        // If an id occurs twice, the later date wins.
        SetEntry(notificationTriggerDates, *id, *when);
    }
    // With 5 bad entries, three get their own line and this one reports 2 more.
    if (dropped > 3)
        Log::Warning("RegisteredNotifications: " + std::to_string(dropped - 3) +
                     " more entries do not parse and are dropped");
}

int NotificationTracker::RemainingSeconds(Clock::TimePoint fireDate) {
    // In whole seconds first: the difference of two far-apart time points does not fit the
    // clock's nanoseconds (a stored date centuries away), their seconds always do.
    const auto seconds = [](Clock::TimePoint t) {
        return std::chrono::floor<std::chrono::seconds>(t.time_since_epoch());
    };
    const Clock::TimePoint now = Clock::Now();
    const auto whole = seconds(fireDate) - seconds(now);
    // The parts below a second, which can come out negative. Firing at 10.2 with now at 7.9 gives
    // whole 3 and fraction -0.7, so 2.3 seconds are left and the result is 2.
    const auto fraction =
        (fireDate - Clock::TimePoint(seconds(fireDate))) - (now - Clock::TimePoint(seconds(now)));
    const double left =
        static_cast<double>(whole.count()) + std::chrono::duration<double>(fraction).count();
    // A stored date decades away does not fit the answer: it is kept at the ends of the range.
    const double floored = std::floor(static_cast<float>(left));
    // Tested before the cast, because converting a double outside the int range is undefined.
    if (floored >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (floored <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(floored);
}

void NotificationTracker::ClearRegisteredNotifications() {
    // Flooring makes an entry with less than a second left count as fired.
    // TrackLastFiredNotification draws the line at the same place, so what is erased here is what
    // it could have reported.
    std::erase_if(notificationTriggerDates.Ref(),
                  [](const auto& entry) { return RemainingSeconds(entry.second) <= 0; });
    SaveData();
}

// Looks the id up as exact text; one that isn't in the table sends and logs nothing.
void NotificationTracker::TrackNotificationsEvent(const std::string& id) {
    using A = AnalyticsHandlerAttribution;
    struct Row {
        const char* id;
        const std::string* event;
        const char* name;
    };
    const Row rows[] = {
        {"0", &A::NOTIFICATION_COLLECT_BONUS, "NOTIFICATION_COLLECT_BONUS"},
        {"1", &A::NOTIFICATION_24_HOURS, "NOTIFICATION_24_HOURS"},
        {"2", &A::NOTIFICATION_48_HOURS, "NOTIFICATION_48_HOURS"},
        {"3", &A::NOTIFICATION_72_HOURS, "NOTIFICATION_72_HOURS"},
        {"4", &A::NOTIFICATION_1_WEEK, "NOTIFICATION_1_WEEK"},
        {"5", &A::NOTIFICATION_2_WEEKS, "NOTIFICATION_2_WEEKS"},
        {"6", &A::NOTIFICATION_3_WEEKS, "NOTIFICATION_3_WEEKS"},
        {"7", &A::NOTIFICATION_4_WEEKS, "NOTIFICATION_4_WEEKS"},
    };
    for (const Row& row : rows) {
        if (id != row.id) continue;
        const std::string line = std::string("Tracking Event: ") + row.name;
        // Both branches send the event and log it; they differ just in which comes first.
        if (id == "0") {
            Log::Info(line);
            HLY::analytics.TrackEvent(*row.event);
        } else {
            HLY::analytics.TrackEvent(*row.event);
            Log::Info(line);
        }
        return;
    }
}

void NotificationTracker::TrackLastFiredNotification() {
    // No report while notifications are switched off or the start counter is still 0.
    if (PrefKeys::ShowNotifications.Get() == 0 || PrefKeys::NumerOfStarts.Get() == 0) return;
    const std::pair<int, Clock::TimePoint>* latest = nullptr;
    int latestRemaining = 0;
    for (const auto& entry : notificationTriggerDates) {
        const int remaining = RemainingSeconds(entry.second);
        if (remaining > 0) continue;
        // Fired entries have values of 0 or less, so the largest is the most recent: of -500 and
        // -30, the entry at -30 is reported. On a tie the earlier entry in the table stays.
        if (latest == nullptr || remaining > latestRemaining) {
            latest = &entry;
            latestRemaining = remaining;
        }
    }
    if (latest != nullptr) TrackNotificationsEvent(std::to_string(latest->first));
}

VP_REGISTER_COMPONENT(NotificationTracker);

}  // namespace vp
