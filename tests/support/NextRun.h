#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/Clock.h"
#include "engine/Culture.h"
#include "engine/EngineContext.h"
#include "engine/PreferenceStore.h"
#include "platform/desktop/DesktopServices.h"

namespace vp::test {

// The game closed and started again, inside one test: each Restart makes a new context current
// (a new process as far as the game can tell), into which the preference store goes over
// whole (an in-memory store cannot be opened again), with the clock pinned where it reads now
// and the culture as it is, and the desktop stand-ins behind the phone services as the start-up
// puts them. Everything else the run before kept is gone with its context. The
// context before the first restart comes back when this goes.
class NextRun {
  public:
    NextRun() = default;
    NextRun(const NextRun&) = delete;
    NextRun& operator=(const NextRun&) = delete;
    ~NextRun() {
        scope_.reset();
        context_.reset();
    }

    void Restart() {
        EngineContext& before = EngineContext::Current();
        const Clock::TimePoint now = Clock::Now();
        const std::string culture = Culture::Name();
        auto next = EngineContext::Make();
        DesktopServices::Install(*next);
        next->Get<PreferenceStore>() = std::move(before.Get<PreferenceStore>());
        scope_.reset();
        context_ = std::move(next);
        scope_.emplace(*context_);
        Clock::SetFixed(now);
        Culture::Set(culture);
    }

  private:
    std::shared_ptr<EngineContext> context_;
    std::optional<EngineContext::Scope> scope_;
};

}  // namespace vp::test
