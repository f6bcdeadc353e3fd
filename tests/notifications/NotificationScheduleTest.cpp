/*
 * Runs the reminder schedule from end to end: EngageNotifications puts notifications into
 * LocalNotificationService, and the tests read them back from its pending list, the toast element
 * and the log. Time passes through Clock::Advance, and due notifications fire on the next frame,
 * so an advance is followed by Frames before anything is checked. NextRun stands for closing and
 * restarting the app, which leaves what the service stored in the data directory. Scheduling an id
 * that is already pending replaces it, and most of the expectations build on that rule.
 */
#include <gmock/gmock.h>

#include "Halyard/FrameworkFixture.h"
#include "Halyard/PrefKeys.h"
#include "notifications/EngageNotifications.h"
#include "platform/desktop/LocalNotificationService.h"
#include "rewards/CoinGift.h"
#include "screens/StartScreen.h"

namespace vp {
namespace {

using ::testing::ElementsAre;

class NotificationScheduleTest : public test::FrameworkTest {
  protected:
    // The preference is set after the start, and NextRun does not set it again. Tests that
    // schedule after a restart therefore rely on its value surviving FreshProcess.
    void SetUp() override {
        FrameworkTest::SetUp();
        StartOnAPhone();
        PrefKeys::ShowNotifications.Set(1);
    }
    // The device is set before Start, so the framework already sees Android while it starts.
    void StartOnAPhone() {
        SetDevice(RuntimePlatform::Android, "Pixel 7");
        Start(ConfigWith([](nlohmann::json& j) { j["desktop"]["desktopNotifications"] = false; }));
    }
    // The game closed and started again on the same phone: the service reads the schedule of
    // the data directory anew.
    void NextRun() {
        FreshProcess();
        StartOnAPhone();
    }
    void TearDown() override {
        // The callback is static, and the gift test gives it a lambda that captures a local by
        // reference. Clearing it here keeps later tests from calling it after that local is gone.
        EngageNotifications::giftRemainingSeconds = nullptr;
        FrameworkTest::TearDown();
    }
    // Ids come in the service's own order, which ElementsAre also compares: the gift's id 0 is
    // expected last, after 1 to 7, so the list is not sorted by id.
    static std::vector<int> PendingIds() {
        std::vector<int> ids;
        for (const auto& n : LocalNotificationService::Instance().Pending()) ids.push_back(n.id);
        return ids;
    }
    // Returns a pointer into a static copy of the pending list, because a pointer into the
    // returned list itself could dangle. The next call overwrites the copy, so use a result before
    // calling again. An unknown id gives nullptr.
    static const ScheduledNotification* Pending(int id) {
        static std::vector<ScheduledNotification> pending;
        pending = LocalNotificationService::Instance().Pending();
        for (const auto& n : pending)
            if (n.id == id) return &n;
        return nullptr;
    }
};

TEST_F(NotificationScheduleTest, SchedulesTheSevenReengagementNotifications) {
    const auto now = Clock::Now();
    EngageNotifications::ScheduleNotifications();
    EXPECT_THAT(PendingIds(), ElementsAre(1, 2, 3, 4, 5, 6, 7));
    // Indexed by id, so entry 0 is only a filler: id 4 reads days[4] = 7 and must fire 168 hours
    // after now.
    const int days[] = {0, 1, 2, 3, 7, 14, 21, 28};
    for (int id = 1; id <= 7; ++id) {
        const ScheduledNotification* n = Pending(id);
        ASSERT_NE(n, nullptr);
        // An exact comparison, which holds only while the clock stands still between reading now
        // and scheduling.
        EXPECT_EQ(n->notification.fireTime - now, std::chrono::hours(24 * days[id])) << id;
        EXPECT_EQ(n->notification.title, "Deuces Wild Ferrow");
        EXPECT_EQ(n->notification.intentData, std::to_string(id));
        EXPECT_EQ(n->channelId, "0");
    }
    EXPECT_EQ(Pending(1)->notification.text,
              "Come back and play the best Deuces Wild game on mobile!");
    EXPECT_EQ(Pending(2)->notification.text, "Don\u2019t miss out on your free coin bonus!");
    EXPECT_EQ(Pending(6)->notification.text,
              "Haven't seen you in a while at Deuces Wild Ferrow. Get back in the game!");
    // Taken after the other lookups, since another call to Pending would invalidate this
    // reference.
    const LocalNotification& first = Pending(1)->notification;
    EXPECT_EQ(first.smallIcon, "default_icon");
    EXPECT_TRUE(first.autoCancel);
    EXPECT_FLOAT_EQ(first.color[0], 0.9019608f);
    EXPECT_FLOAT_EQ(first.color[1], 0.078431375f);
    EXPECT_EQ(first.color[2], 0.0f);
    EXPECT_EQ(first.color[3], 1.0f);
    // The logged line is text, id and delay in seconds; one day is 86400.
    EXPECT_EQ(LogCount("ScheduleNotification: Come back and play the best Deuces Wild game on "
                       "mobile! / 1 / 86400"),
              1u);
    // The channel is registered once however often it is registered.
    const auto channels = LocalNotificationService::Instance().Channels();
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0].id, "0");
    EXPECT_EQ(channels[0].name, "Default Channel");
    EXPECT_EQ(channels[0].description, "Generic notifications");
    EXPECT_EQ(channels[0].importance, 4);
}

TEST_F(NotificationScheduleTest, ADailyPlayerIsNeverRemindedAndAnAbsentOneIs) {
    // Each round replaces the schedule one hour before id 1 would fire. The last one is made at
    // hour 46, so at hour 69 its id 1 is still due at hour 70.
    for (int day = 0; day < 3; ++day) {
        EngageNotifications::ScheduleNotifications();
        Clock::Advance(std::chrono::hours(23));
        Frames(1);
    }
    EXPECT_THAT(PendingIds(), ElementsAre(1, 2, 3, 4, 5, 6, 7));
    EXPECT_EQ(Driver().Find("NotificationToast"), nullptr);

    // Five days away: ids 1, 2 and 3 have fired, the others wait.
    Clock::Advance(std::chrono::hours(24 * 5));
    Frames(1);
    EXPECT_THAT(PendingIds(), ElementsAre(4, 5, 6, 7));
    ASSERT_NE(Driver().Find("NotificationToast"), nullptr);
    EXPECT_EQ(Driver().Text("NotificationToast/Title"), "Deuces Wild Ferrow");
    EXPECT_EQ(Driver().Text("NotificationToast/Text"),
              "Come back and play the best Deuces Wild game on mobile!");
    // The toasts follow one another.
    Frames(45);
    EXPECT_EQ(Driver().Text("NotificationToast/Text"),
              "Don\u2019t miss out on your free coin bonus!");
}

TEST_F(NotificationScheduleTest, OnOffAndTheGiftNotification) {
    int giftSeconds = 3600;
    EngageNotifications::giftRemainingSeconds = [&] { return giftSeconds; };
    EngageNotifications::RescheduleNotifications();
    // Rescheduling adds the gift notification after the seven reminders, with the delay the
    // callback returns.
    EXPECT_THAT(PendingIds(), ElementsAre(1, 2, 3, 4, 5, 6, 7, 0));
    EXPECT_EQ(Pending(0)->notification.text, "Claim your FREE coin bonus!");
    // Scheduling id 0 again replaces it.
    EngageNotifications::RescheduleNotifications();
    EXPECT_THAT(PendingIds(), ElementsAre(1, 2, 3, 4, 5, 6, 7, 0));

    EngageNotifications::CancelNotifications();
    EXPECT_TRUE(PendingIds().empty());

    // Switched on while the gift is ready: the gift notification comes at once.
    giftSeconds = 0;
    EngageNotifications::RescheduleNotifications();
    Frames(1);
    EXPECT_THAT(PendingIds(), ElementsAre(1, 2, 3, 4, 5, 6, 7));
    EXPECT_EQ(Driver().Text("NotificationToast/Text"), "Claim your FREE coin bonus!");

    // Notifications off: nothing is scheduled.
    EngageNotifications::CancelNotifications();
    PrefKeys::ShowNotifications.Set(0);
    EngageNotifications::ScheduleNotifications();
    EngageNotifications::RescheduleNotifications();
    EXPECT_TRUE(PendingIds().empty());
}

TEST_F(NotificationScheduleTest, TheScheduleOutlastsTheRunAndABadFileIsSetAside) {
    EngageNotifications::ScheduleNotifications();
    NextRun();
    EXPECT_THAT(PendingIds(), ElementsAre(1, 2, 3, 4, 5, 6, 7));

    // The JSON is cut off in the middle of an array. The temporary stream closes at the end of the
    // statement, so the file is complete on disk before the next run reads it.
    std::ofstream(Dir() / "notifications.json") << "{\"scheduled\": [";
    NextRun();
    EXPECT_TRUE(PendingIds().empty());
    EXPECT_EQ(LogCount("is unreadable"), 1u);
    EXPECT_TRUE(std::filesystem::exists(Dir() / "notifications.json.unreadable"));
    // After the bad file has been moved away, a new schedule must be stored and read back as
    // usual.
    EngageNotifications::ScheduleNotifications();
    NextRun();
    EXPECT_EQ(PendingIds().size(), 7u);
}

TEST_F(NotificationScheduleTest, IosAndTheEditorAcceptAndDoNothing) {
    for (RuntimePlatform p : {RuntimePlatform::IPhonePlayer, RuntimePlatform::Editor}) {
        // SetUp has already started an Android app, so each pass needs a fresh process before the
        // device can change.
        FreshProcess();
        SetDevice(p, "device");
        Start(ConfigurationFile::Defaults());
        PrefKeys::ShowNotifications.Set(1);
        EngageNotifications::RescheduleNotifications();
        EngageNotifications::CancelNotifications();
        HLY::notifications.RequestNotificationPermission();
        EXPECT_TRUE(PendingIds().empty());
        // No log line either: the call ends before it reaches the point where a notification is
        // logged.
        EXPECT_EQ(LogCount("ScheduleNotification:"), 0u);
    }
}

// A desktop has no platform id of its own and reads as the editor; its notifications still go
// to the desktop's service, unless the configuration asks for the editor itself.
TEST_F(NotificationScheduleTest, ADesktopStartSchedulesThemAndAnEditorConfigurationDoesNot) {
    struct Case {
        const char* runtimePlatform;  // desktop.runtimePlatform of the configuration
        std::vector<int> pending;
    };
    const Case cases[] = {{"Editor", {}}, {"", {1, 2, 3, 4, 5, 6, 7}}};
    for (const Case& c : cases) {
        FreshProcess();
        // Needed on each pass, because the pass before has already used up the first launch that
        // leads straight to the mode selection screen.
        Preferences::OpenInMemory();  // a new install
        SetDevice(RuntimePlatform::LinuxPlayer, "Desktop PC");
        Start(ConfigWith([&](nlohmann::json& j) {
            j["desktop"]["runtimePlatform"] = c.runtimePlatform;
            j["desktop"]["desktopNotifications"] = false;
        }));
        // Both cases report the same platform here, so this value alone cannot decide whether
        // reminders are scheduled.
        EXPECT_EQ(CurrentPlatform::instance().platform(), CurrentPlatform::EDITOR);
        // A first launch: the start screen goes straight on to the mode selection screen, which
        // schedules the reminders on arrival.
        Driver().LoadScreen("startScreen");
        Frames(3);
        ASSERT_EQ(Driver().ScreenName(), "modeSelection") << c.runtimePlatform;
        EXPECT_EQ(PendingIds(), c.pending) << c.runtimePlatform;
    }
}

TEST_F(NotificationScheduleTest, TheNotificationThatOpenedTheAppIsHandedOverOnce) {
    EngageNotifications::ScheduleNotifications();
    // At 49 hours ids 1 and 2 have fired, so id 2 is no longer pending when the app restarts, yet
    // its title, text and data must still be found.
    Clock::Advance(std::chrono::hours(24 * 2 + 1));
    Frames(1);
    NextRun();
    LocalNotificationService& service = LocalNotificationService::Instance();
    service.SetLaunchNotification(2);
    const auto intent = service.GetLastIntent();
    ASSERT_TRUE(intent.has_value());
    EXPECT_EQ(intent->id, 2);
    EXPECT_EQ(intent->title, "Deuces Wild Ferrow");
    EXPECT_EQ(intent->text, "Don\u2019t miss out on your free coin bonus!");
    EXPECT_EQ(intent->intentData, "2");
    // Reading the intent consumes it, so one opening cannot be handled twice.
    EXPECT_FALSE(service.GetLastIntent().has_value());
}

}  // namespace
}  // namespace vp
