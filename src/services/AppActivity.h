#pragma once

namespace vp::services {

// The phone activity the game runs in.
class AppActivity {
  public:
    static constexpr const char* kName = "app activity";

    virtual ~AppActivity() = default;
    // Sends the app to the background, as the home key would.
    virtual void MoveTaskToBack(bool nonRoot) = 0;
};

}  // namespace vp::services
