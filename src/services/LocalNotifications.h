#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/Clock.h"

namespace vp {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;
    bool canBypassDnd = false;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
    int lockScreenVisibility = 0;
};

// One local notification as the platform takes it.
struct LocalNotification {
    std::string title;
    std::string text;
    Clock::TimePoint fireTime;
    std::array<float, 4> color{0, 0, 0, 0};  // red, green, blue, alpha as fractions
    std::string smallIcon;
    bool autoCancel = false;
    std::string intentData;
};

// The notification that opened the app.
struct NotificationIntent {
    int id = 0;
    std::string title;
    std::string text;
    std::string intentData;
};

namespace services {

// The platform's local-notification service: a new request replaces the pending one with the
// same id.
class LocalNotifications {
  public:
    static constexpr const char* kName = "local notification";

    virtual ~LocalNotifications() = default;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    virtual void SendNotification(const LocalNotification& notification,
                                  const std::string& channelId, int id) = 0;
    virtual void CancelNotification(int id) = 0;
    // The notification that opened the app, handed over once; nullopt when the app was opened
    // otherwise or it was handed over already.
    virtual std::optional<NotificationIntent> GetLastIntent() = 0;
};

}  // namespace services
}  // namespace vp
