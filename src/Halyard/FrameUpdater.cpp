/*
 * Raises the current engine context's per-frame event and keeps its object alive across screen
 * loads.
 */
#include "Halyard/FrameUpdater.h"

#include "engine/Element.h"
#include "engine/EngineContext.h"

namespace vp {

FrameUpdater::UpdateEvent& FrameUpdater::UpdateEventSlot() {
    return EngineContext::Current().Get<UpdateEvent>();
}

void FrameUpdater::Start() {
    element().SurviveScreenLoads();
}

void FrameUpdater::Update() {
    // Without subscribers the frame costs only this test.
    if (OnUpdate.HasSubscribers()) OnUpdate.Raise();
}

VP_REGISTER_COMPONENT(FrameUpdater);

}  // namespace vp
