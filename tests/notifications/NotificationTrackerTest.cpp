/*
 * Checks how NotificationTracker turns an opened notification into a single analytics event. At
 * launch the id comes from the service's launch notification; on a later focus gain it comes from
 * a table of registered ids and their fire times. That table is held in memory and mirrored as
 * text in the RegisteredNotifications preference. Focus gained before the first frame counts as
 * part of the launch, so the order of Start, SetFocus and Frames decides which route a test takes.
 */
#include <gmock/gmock.h>

#include "Halyard/Analytics/AnalyticsHandlers.h"
#include "Halyard/FrameworkFixture.h"
#include "Halyard/PrefKeys.h"
#include "engine/Culture.h"
#include "notifications/EngageNotifications.h"
#include "platform/desktop/LocalNotificationService.h"

namespace vp {
namespace {

using A = AnalyticsHandlerAttribution;

class NotificationTrackerTest : public test::FrameworkTest {
  protected:
    // Both preferences must be nonzero or the tracker reports nothing. The culture is fixed
    // because stored dates are written and parsed in its format. Start is left to the tests, since
    // a launch notification or stored table has to be in place before it.
    void SetUp() override {
        FrameworkTest::SetUp();
        Culture::Set("en-US");
        SetDevice(RuntimePlatform::Android, "Pixel 7");
        PrefKeys::ShowNotifications.Set(1);
        PrefKeys::NumerOfStarts.Set(3);
    }
    // A launch: the framework starts (with the tracker beside it) and the first frame runs.
    void Launch() {
        Start(ConfigWith([](nlohmann::json& j) { j["desktop"]["desktopNotifications"] = false; }));
        Frames(1);
    }
    std::vector<std::string> TrackedNames() const {
        std::vector<std::string> names;
        for (const auto& e : Events()) names.push_back(e["name"]);
        return names;
    }
    // Builds one stored entry, the id, a dollar sign, the date and a closing semicolon; a table is
    // such entries joined directly.
    static std::string Entry(int id, Clock::TimePoint when) {
        return std::to_string(id) + "$" + Culture::FormatDateTime(when) + ";";
    }
};

using Names = std::vector<std::string>;

TEST_F(NotificationTrackerTest, LaunchedFromANotificationReportsItOnce) {
    LocalNotificationService::Instance().SetLaunchNotification(2);
    Launch();
    Frames(3);
    // Losing and regaining focus takes the later-focus route, which must not report the launch
    // notification again.
    Driver().SetFocus(false);
    Driver().SetFocus(true);
    EXPECT_EQ(TrackedNames(), Names{"NOTIFICATION_48_HOURS"});
    EXPECT_EQ(LogCount("NOTIFICATION INTENT DATA = ID: 2 ... "), 1u);
    EXPECT_EQ(LogCount("Tracking Event: NOTIFICATION_48_HOURS"), 1u);
}

// Launch is not used because it already runs a frame, and here the focus has to arrive between
// Start and that frame.
TEST_F(NotificationTrackerTest, TheLaunchFocusOfAWindowComesBeforeTheFirstFrame) {
    LocalNotificationService::Instance().SetLaunchNotification(0);
    Start(ConfigurationFile::Defaults());
    Driver().SetFocus(true);  // before the tracker's start-up step
    Frames(2);
    EXPECT_EQ(TrackedNames(), Names{"NOTIFICATION_COLLECT_BONUS"});
}

TEST_F(NotificationTrackerTest, ANormalLaunchReportsNothing) {
    Launch();
    Driver().SetFocus(true);
    EXPECT_TRUE(Events().empty());
}

TEST_F(NotificationTrackerTest, ALaterFocusGainReportsTheLatestFiredNotification) {
    Launch();
    // The second argument is a delay in seconds. After 300 seconds ids 1 and 2 have fired and id 3
    // has not; id 2 fired last, so it alone is reported.
    NotificationTracker::RegisterNotification(1, 60);
    NotificationTracker::RegisterNotification(2, 120);
    NotificationTracker::RegisterNotification(3, 3600);
    Clock::Advance(std::chrono::seconds(300));
    // Losing focus reports nothing; the table is examined only when focus returns.
    Driver().SetFocus(false);
    EXPECT_TRUE(Events().empty());
    Driver().SetFocus(true);
    EXPECT_EQ(TrackedNames(), Names{"NOTIFICATION_48_HOURS"});
    // Both fired entries are gone; the pending one stays, stored.
    ASSERT_EQ(NotificationTracker::notificationTriggerDates.size(), 1u);
    EXPECT_EQ(NotificationTracker::notificationTriggerDates[0].first, 3);
    // The test clock starts at 1,800,000,000 seconds. Id 3 was registered before the advance, so
    // its date is that start plus 3600, unaffected by the 300 seconds that passed.
    EXPECT_EQ(PrefKeys::RegisteredNotifications.Get(),
              Entry(3, Clock::TimePoint{std::chrono::seconds{1'800'000'000 + 3600}}));
    // The fired entries were removed the first time, so another focus gain finds nothing to
    // report.
    Driver().SetFocus(true);
    EXPECT_EQ(TrackedNames().size(), 1u);
}

TEST_F(NotificationTrackerTest, NothingIsReportedWhenOffOrNeverLaunchedButFiredEntriesGo) {
    for (const IntPref key : {PrefKeys::ShowNotifications, PrefKeys::NumerOfStarts}) {
        FreshProcess();
        // Both preferences are restored before one is zeroed, so each pass tests a single reason
        // for silence.
        PrefKeys::ShowNotifications.Set(1);
        PrefKeys::NumerOfStarts.Set(3);
        key.Set(0);
        Launch();
        NotificationTracker::RegisterNotification(4, 10);
        Clock::Advance(std::chrono::seconds(20));
        Driver().SetFocus(true);
        EXPECT_TRUE(Events().empty()) << key.Name();
        EXPECT_TRUE(NotificationTracker::notificationTriggerDates.empty()) << key.Name();
        EXPECT_EQ(PrefKeys::RegisteredNotifications.Get(), "") << key.Name();
    }
}

TEST_F(NotificationTrackerTest, AnIdOutsideTheTableIsKeptAndClearedButReportsNothing) {
    Launch();
    NotificationTracker::RegisterNotification(9, 10);
    // Registering writes the preference at once, without waiting for a focus change.
    EXPECT_EQ(PrefKeys::RegisteredNotifications.Get(),
              Entry(9, Clock::Now() + std::chrono::seconds(10)));
    Clock::Advance(std::chrono::seconds(11));
    Driver().SetFocus(true);
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(PrefKeys::RegisteredNotifications.Get(), "");
    // The reminders use ids 0 to 7, so these are the nearest values beyond either end.
    NotificationTracker::TrackNotificationsEvent("8");
    NotificationTracker::TrackNotificationsEvent("-1");
    EXPECT_TRUE(Events().empty());
}

TEST_F(NotificationTrackerTest, StoredTableLoadsAndSkipsEntriesThatDoNotParse) {
    const auto later = Clock::Now() + std::chrono::hours(5);
    struct Case {
        std::string stored;
        std::vector<int> ids;
    };
    const Case cases[] = {
        {"", {}},
        {Entry(1, later), {1}},
        {Entry(1, later) + Entry(2, later + std::chrono::hours(1)), {1, 2}},
        // A date written under another culture, a broken id, a piece without "$": dropped;
        // the rest loads.
        {"3$23.12.2026 15:04:05;" + Entry(5, later) + "x$" + Culture::FormatDateTime(later) + ";7;",
         {5}},
    };
    for (const Case& c : cases) {
        // LoadData replaces the table in memory; otherwise ids from the previous case would show
        // up in the next.
        PrefKeys::RegisteredNotifications.Set(c.stored);
        NotificationTracker::LoadData();
        std::vector<int> ids;
        for (const auto& [id, when] : NotificationTracker::notificationTriggerDates)
            ids.push_back(id);
        EXPECT_EQ(ids, c.ids) << c.stored;
    }
    // The last case alone drops three pieces: the date with 23 in the month's place, the id "x"
    // and the bare "7".
    EXPECT_GE(LogCount("does not parse and is dropped"), 3u);
}

// The launch's focus event comes before the start-up step: the table it clears is the stored
// one, so entries still to fire survive the launch.
TEST_F(NotificationTrackerTest, PendingEntriesSurviveALaunch) {
    const auto later = Clock::Now() + std::chrono::hours(5);
    const auto fired = Clock::Now() - std::chrono::hours(1);
    // Stored before Start so the tracker loads it as left by an earlier run. The entry that fired
    // an hour ago is cleared without an event, and the one due in five hours stays.
    PrefKeys::RegisteredNotifications.Set(Entry(1, fired) + Entry(4, later));
    Start(ConfigurationFile::Defaults());
    Driver().SetFocus(true);
    Frames(1);
    EXPECT_EQ(PrefKeys::RegisteredNotifications.Get(), Entry(4, later));
    EXPECT_TRUE(Events().empty()) << "the launch reports only the notification that opened it";
}

TEST_F(NotificationTrackerTest, ASecondTrackerRemovesItselfAndTheFirstSurvivesScreenLoads) {
    Launch();
    NotificationTracker* first = NotificationTracker::_instance;
    ASSERT_NE(first, nullptr);
    Element& other = Driver().GetEngine().Surviving().CreateChild("AnotherTracker");
    other.AddComponent<NotificationTracker>();
    // The duplicate needs frames to run and remove itself. Its whole element goes, not just the
    // component, while _instance keeps pointing at the first.
    Frames(2);
    EXPECT_EQ(NotificationTracker::_instance, first);
    EXPECT_EQ(Driver().Find("AnotherTracker"), nullptr);
    EXPECT_TRUE(first->element().IsChildOf(Driver().GetEngine().Surviving()));
}

}  // namespace
}  // namespace vp
