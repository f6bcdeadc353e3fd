#pragma once

namespace vp {

// The desktop stand-ins that need frame time: the ad SDKs deliver their answers, the headless
// ad presenter runs its ads, the local-notification service posts what is due. The frame loop
// calls Update once per frame with the frame time.
class DesktopPlatform {
  public:
    static void Update(float dt);
    // Every stand-in back to its fresh state (tests).
    static void Reset();
};

}  // namespace vp
