#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "services/LocalNotifications.h"

namespace vp {

struct ScheduledNotification {
    int id = 0;
    std::string channelId;
    LocalNotification notification;
};

// Shows a posted notification while the game runs: the window shows it as a toast; without a
// window it is logged.
class NotificationPoster {
  public:
    virtual ~NotificationPoster() = default;
    virtual void ShowToast(const std::string& title, const std::string& text) = 0;
};

// Desktop stand-in of the platform's local-notification service. The schedule lives in
// notifications.json in the data directory, so it outlasts the run; a new request replaces
// the pending one with the same id. Due notifications are posted while the game runs (Update),
// as a toast and, where the system has notify-send, as a desktop notification.
class LocalNotificationService final : public services::LocalNotifications {
  public:
    static LocalNotificationService& Instance();

    void RegisterChannel(const NotificationChannel& channel) override;
    void SendNotification(const LocalNotification& notification, const std::string& channelId,
                          int id) override;
    void CancelNotification(int id) override;

    // The notification that opened the app, handed over once; nullopt when the app was opened
    // otherwise or it was handed over already.
    std::optional<NotificationIntent> GetLastIntent() override;
    // The app was opened from notification id (vpoker play --from-notification ID). The
    // title and text are taken from the schedule when the notification is known there.
    void SetLaunchNotification(int id);

    // Posts the notifications that are due.
    void Update();

    std::vector<ScheduledNotification> Pending();
    std::vector<NotificationChannel> Channels();

    // nullptr: posted notifications are logged.
    void SetPoster(NotificationPoster* poster) { poster_ = poster; }
    void SetDesktopNotifications(bool on) { desktopNotifications_ = on; }

  private:
    void EnsureLoaded();
    void Save();
    void Post(const ScheduledNotification& n);

    bool loaded_ = false;
    std::filesystem::path path_;
    std::vector<NotificationChannel> channels_;
    std::vector<ScheduledNotification> pending_;
    std::vector<ScheduledNotification> delivered_;
    std::optional<NotificationIntent> launchIntent_;
    NotificationPoster* poster_ = nullptr;
    bool desktopNotifications_ = true;
};

}  // namespace vp
