#include "platform/desktop/AppActivity.h"

#include <SDL.h>

#include "engine/EngineContext.h"
#include "engine/Log.h"

namespace vp {

namespace {
struct ActivityState {
    std::function<void()> minimize;
    int requests = 0;
};
ActivityState& State() {
    return EngineContext::Current().Get<ActivityState>();
}
}  // namespace

void AppActivity::MoveTaskToBack(bool nonRoot) {
    (void)nonRoot;  // the desktop has one window, whatever the activity's place in its task
    ActivityState& s = State();
    ++s.requests;
    if (s.minimize) {
        s.minimize();
        return;
    }
    // The game's window, when one is open: the focused one, else the first made.
    SDL_Window* window = nullptr;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        window = SDL_GetKeyboardFocus();
        if (window == nullptr) window = SDL_GetWindowFromID(1);
    }
    if (window != nullptr) {
        SDL_MinimizeWindow(window);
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

}  // namespace vp
