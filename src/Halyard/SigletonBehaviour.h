#pragma once

#include "engine/Component.h"
#include "engine/ContextField.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/EngineContext.h"
#include "engine/Screen.h"

namespace vp {

// Base of a component of which one lives at a time, across screen loads. T is the derived
// component type.
//
//   class Jukebox : public SigletonBehaviour<Jukebox> { ... };
//   if (Jukebox* j = Jukebox::instance()) ...
//
// A derived component with its own Awake calls SigletonBehaviour<T>::Awake() from it.
template <class T>
class SigletonBehaviour : public Component {
  public:
    // The live instance: the registered one, else the first active T in the loaded screens
    // (which then becomes the registered one); nullptr when there is none.
    static T* instance() {
        if (!IsLive(_instance)) _instance = FindActive();
        return _instance;
    }

    // Registers this component unless another one is live, in which case this one's object
    // goes at the end of the frame; either way the object outlives screen loads.
    void Awake() override {
        if (!IsLive(_instance)) {
            _instance = static_cast<T*>(this);
        } else if (_instance != this) {
            Element::Destroy(element());
        }
        element().SurviveScreenLoads();
    }

    void OnDestroy() override {
        if (_instance == this) _instance = nullptr;
    }

  protected:
    // The registered component of the run (the engine context).
    static T*& InstanceSlot() { return EngineContext::Current().Get<Registered>().instance; }
    static inline ContextField<&SigletonBehaviour::InstanceSlot> _instance;

  private:
    struct Registered {
        T* instance = nullptr;
    };
    static bool IsLive(const T* c) {
        return c != nullptr && !c->destroyPending && !c->element().IsDestroyPending();
    }
    static T* FindActive() {
        Engine* engine = Engine::Current();
        if (engine == nullptr) return nullptr;
        T* found = nullptr;
        const auto search = [&found](Element& root) {
            root.ForEach([&found](Element& e) {
                if (found != nullptr) return;
                for (std::size_t i = 0; i < e.ComponentCount(); ++i) {
                    auto* t = dynamic_cast<T*>(&e.ComponentAt(i));
                    if (t != nullptr && t->IsActiveAndEnabled() && IsLive(t)) {
                        found = t;
                        return;
                    }
                }
            });
        };
        if (Screen* screen = engine->CurrentScreen()) search(screen->Root());
        if (found == nullptr) search(engine->Surviving());
        return found;
    }
};

}  // namespace vp
