#include "platform/desktop/AppActivity.h"

#include "engine/Log.h"

namespace vp {

namespace {
struct ActivityState {
    std::function<void()> minimize;
    int requests = 0;
};
ActivityState& State() {
    static ActivityState s;
    return s;
}
}  // namespace

void AppActivity::MoveTaskToBack(bool nonRoot) {
    (void)nonRoot;  // the desktop has one window, whatever the activity's place in its task
    ActivityState& s = State();
    ++s.requests;
    if (s.minimize) {
        s.minimize();
    } else {
        Log::Info("The app moves to the background (no window to minimise)");
    }
}

void AppActivity::SetMinimizer(std::function<void()> minimize) {
    State().minimize = std::move(minimize);
}

int AppActivity::BackgroundRequests() {
    return State().requests;
}

void AppActivity::Reset() {
    State() = ActivityState{};
}

}  // namespace vp
