/*
 * Routes notification requests to one handler picked for the running platform. Init chooses and
 * creates that handler; from then on the manager's methods pass their arguments straight through.
 * The Android handler is the one that builds a channel and a notification and gives them to the
 * local notification service, while the iOS handler drops what it receives.
 */
#include "notifications/NotificationManager.h"

#include <chrono>

#include "Halyard/CurrentPlatform.h"
#include "engine/Clock.h"
#include "engine/EngineContext.h"
#include "engine/Log.h"
#include "services/LocalNotifications.h"
#include "services/Services.h"

namespace vp {

void NotificationHandlerAndroid::ScheduleNotification(const std::string& title,
                                                      const std::string& text, int notificationID,
                                                      int delayInSeconds) {
    Log::Info("ScheduleNotification: " + text + " / " + std::to_string(notificationID) + " / " +
              std::to_string(delayInSeconds));
    services::LocalNotifications& service = services::Get<services::LocalNotifications>();
    NotificationChannel channel;
    channel.id = CHANNEL_ID;
    channel.name = "Default Channel";
    channel.description = "Generic notifications";
    channel.importance = 4;
    channel.canBypassDnd = false;
    channel.canShowBadge = false;
    channel.enableLights = false;
    channel.enableVibration = false;
    channel.lockScreenVisibility = 0;
    // Registered on every request, before the send that names the channel: Android 8 and later
    // don't show a notification whose channel is unknown.
    service.RegisterChannel(channel);

    LocalNotification n;
    n.title = title;
    n.text = text;
    // The delay becomes an absolute time here, so a delay of 0 means due at once.
    n.fireTime = Clock::Now() + std::chrono::seconds(delayInSeconds);
    // Colour parts run from 0 to 1, hence the division: 230 of 255 is about 0.90.
    n.color = {230.0f / 255.0f, 20.0f / 255.0f, 0.0f, 1.0f};
    n.smallIcon = "default_icon";
    n.autoCancel = true;
    // The id also travels as text inside the notification, apart from the id given to the service
    // below.
    n.intentData = std::to_string(notificationID);
    service.SendNotification(n, CHANNEL_ID, notificationID);
}

void NotificationHandlerAndroid::CancelNotification(int notificationID) {
    services::Get<services::LocalNotifications>().CancelNotification(notificationID);
}

NotificationManager& NotificationManager::instance() {
    return EngineContext::Current().Get<NotificationManager>();
}

void NotificationManager::Init() {
    // Emptied first because emplace keeps an entry that already exists; a repeated Init thus
    // starts from a fresh table.
    handler = {};
    // The table holds factories, not handlers, so just the chosen platform's handler gets built.
    handler.emplace(CurrentPlatform::IOS, &HandlerCreator<NotificationHandlerIOS>::Create);
    handler.emplace(CurrentPlatform::EDITOR, &HandlerCreator<NotificationHandlerIOS>::Create);
    handler.emplace(CurrentPlatform::ANDROID, &HandlerCreator<NotificationHandlerAndroid>::Create);
    handler.emplace(CurrentPlatform::FIREOS, &HandlerCreator<NotificationHandlerAndroid>::Create);
    const CurrentPlatform& current = CurrentPlatform::instance();
    if (current.platform() == CurrentPlatform::EDITOR && current.IsDesktopPlayer()) {
        // A desktop reads as the editor, whose handler drops every request; its local
        // notifications go to the desktop's own service through the handler that drives one.
        notificationHandler = HandlerCreator<NotificationHandlerAndroid>::Create();
        return;
    }
    notificationHandler = handler.find(current.platform())->second();
}

void NotificationManager::ScheduleNotification(const std::string& title, const std::string& text,
                                               int notificationID, int delayInSeconds) {
    // The pointer is null until Init has run, and the request is then dropped silently.
    if (notificationHandler)
        notificationHandler->ScheduleNotification(title, text, notificationID, delayInSeconds);
}

void NotificationManager::CancelNotification(int notificationID) {
    if (notificationHandler) notificationHandler->CancelNotification(notificationID);
}

void NotificationManager::RequestNotificationPermission() {
    if (notificationHandler) notificationHandler->RequestNotificationPermission();
}

}  // namespace vp
