#pragma once

#include <deque>
#include <string>
#include <utility>

#include "platform/desktop/LocalNotificationService.h"

namespace vp {

class Element;

// Posted notifications, and the desktop's own short messages, as a toast at the top of the
// running game: a surviving object
// "NotificationToast" with the texts NotificationToast/Title and NotificationToast/Text,
// shown for SECONDS each, one after the other.
class NotificationToast final : public NotificationPoster {
  public:
    static constexpr float SECONDS = 4.0f;

    static NotificationToast& Instance();

    void ShowToast(const std::string& title, const std::string& text) override;
    // A short message of the desktop itself in the same place (a link no browser could open).
    void ShowMessage(const std::string& title, const std::string& text);
    void Update(float dt);
    bool IsShowing() const { return toast_ != nullptr; }
    // Drops the toast without touching the engine's objects (the engine is going).
    void Forget();

  private:
    void ShowNext();
    void Dismiss();

    std::deque<std::pair<std::string, std::string>> queue_;
    Element* toast_ = nullptr;
    float shown_ = 0;
};

}  // namespace vp
