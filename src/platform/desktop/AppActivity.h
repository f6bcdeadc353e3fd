#pragma once

#include <functional>

namespace vp {

// The phone activity's move-to-background call. On the desktop the game's window is minimised
// and the game keeps running (a window backend may install its own way). Without a window
// (headless runs) the request is only logged and counted.
class AppActivity {
  public:
    static void MoveTaskToBack(bool nonRoot);
    static void SetMinimizer(std::function<void()> minimize);
    static int BackgroundRequests();
};

}  // namespace vp
