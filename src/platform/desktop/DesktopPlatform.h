#pragma once

#include <string_view>

#include "engine/Component.h"

namespace vp {

// The desktop stand-ins that need frame time: the ad SDKs deliver their answers, the ads on
// screen run, the local-notification service posts what is due.
class DesktopPlatform {
  public:
    // One frame of dt real seconds.
    static void Update(float dt);
};

// The frame pump of the stand-ins on a surviving object of the running game: while it lives,
// ads show as in-game overlays and posted notifications as toasts, and every frame advances
// the stand-ins by the frame's real time. While the mediation SDK has an ad on screen and was
// asked to pause the game, game time stands still.
class DesktopPlatformPump : public Component {
  public:
    static constexpr std::string_view OBJECT_NAME = "DesktopPlatform";

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    bool pausedGame_ = false;
    float timeScaleBefore_ = 1.0f;
};

}  // namespace vp
