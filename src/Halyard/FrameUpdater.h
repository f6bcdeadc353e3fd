#pragma once

#include "engine/AtomicEvent.h"
#include "engine/Component.h"

namespace vp {

// A per-frame event for code that is not a component. Lives across screen loads once it is
// active; raises OnUpdate once per frame while anything is subscribed.
//
//   auto token = FrameUpdater::OnUpdate.Add([] { ... });
//   FrameUpdater::OnUpdate.Remove(token);
//
// Add and Remove publish the new subscriber list with a compare-and-exchange, so subscribing
// from another thread is safe; raising reads the list once.
class FrameUpdater : public Component {
  public:
    using UpdateEvent = AtomicEvent<>;
    // The run's event (the engine context).
    static UpdateEvent& UpdateEventSlot();
    static inline ContextEvent<&FrameUpdater::UpdateEventSlot> OnUpdate;

    void Start() override;
    void Update() override;
};

}  // namespace vp
