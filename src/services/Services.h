#pragma once

#include <stdexcept>
#include <string>

#include "engine/EngineContext.h"

namespace vp::services {

// The phone services (ads, analytics, social login, local notifications, HTTP, the URL opener,
// the advertising id, the activity) as the game calls them. The game names only the
// interfaces of this folder; the start-up puts an implementation of each in the engine context
// of the run, under the interface, and the game finds it there:
//
//   services::Get<services::UrlOpener>().Open(link);
//
// Each interface has a slot of its own in the context. The slot names how to reach the
// implementation in that context, not the object itself: the implementation lives in a slot of
// its own, made on first use and destroyed with the context like every other slot.
template <class Interface>
struct Binding {
    Interface& (*resolve)(EngineContext& context) = nullptr;
};

// Puts Implementation (a slot of the context, made on first use) behind Interface in this
// context. A second call replaces the first.
template <class Interface, class Implementation>
void Provide(EngineContext& context) {
    context.Get<Binding<Interface>>().resolve = [](EngineContext& c) -> Interface& {
        return c.Get<Implementation>();
    };
}

// Whether the context has an implementation of Interface.
template <class Interface>
bool IsProvided(const EngineContext& context) {
    const Binding<Interface>* binding = context.Find<Binding<Interface>>();
    return binding != nullptr && binding->resolve != nullptr;
}

// The implementation of Interface in the current context. A run whose start-up wired none is a
// fault of the program, not of its input: std::logic_error.
template <class Interface>
Interface& Get() {
    EngineContext& context = EngineContext::Current();
    const Binding<Interface>* binding = context.Find<Binding<Interface>>();
    if (binding == nullptr || binding->resolve == nullptr)
        throw std::logic_error(std::string("no ") + Interface::kName +
                               " service is wired into this run");
    return binding->resolve(context);
}

}  // namespace vp::services
