#pragma once

#include <map>
#include <memory>
#include <string>

#include "Halyard/HandlerCreator.h"

namespace vp {

class EngineContext;

class INotificationHandler {
  public:
    virtual ~INotificationHandler() = default;
    virtual void ScheduleNotification(const std::string& title, const std::string& text,
                                      int notificationID, int delayInSeconds) = 0;
    virtual void CancelNotification(int notificationID) = 0;
    virtual void RequestNotificationPermission() = 0;
};

// Android and Fire OS: the platform's local-notification service, on channel "0". A desktop
// player takes it too: the desktop's stand-in of that service posts them.
class NotificationHandlerAndroid final : public INotificationHandler {
  public:
    static constexpr const char* CHANNEL_ID = "0";

    void ScheduleNotification(const std::string& title, const std::string& text, int notificationID,
                              int delayInSeconds) override;
    void CancelNotification(int notificationID) override;
    void RequestNotificationPermission() override {}
};

// iOS and the editor (a configuration whose runtimePlatform is "Editor"): every request is
// accepted and does nothing.
class NotificationHandlerIOS final : public INotificationHandler {
  public:
    void ScheduleNotification(const std::string&, const std::string&, int, int) override {}
    void CancelNotification(int) override {}
    void RequestNotificationPermission() override {}
};

// The notification service (HLY::notifications): forwards every request to the handler of the
// current platform. Before Init, requests do nothing.
class NotificationManager {
  public:
    static NotificationManager& instance();

    void Init();
    void ScheduleNotification(const std::string& title, const std::string& text, int notificationID,
                              int delayInSeconds);
    void CancelNotification(int notificationID);
    void RequestNotificationPermission();

    bool IsInitialised() const { return notificationHandler != nullptr; }

    std::map<std::string, HandlerFactory<INotificationHandler>, std::less<>> handler;
    std::unique_ptr<INotificationHandler> notificationHandler;

  private:
    // Each engine context makes its own.
    friend class EngineContext;
    NotificationManager() = default;
};

}  // namespace vp
