#include "Halyard/FrameUpdater.h"

#include "engine/Element.h"

namespace vp {

FrameUpdater::UpdateEvent FrameUpdater::OnUpdate;

void FrameUpdater::Start() {
    element().SurviveScreenLoads();
}

void FrameUpdater::Update() {
    if (OnUpdate.HasSubscribers()) OnUpdate.Raise();
}

VP_REGISTER_COMPONENT(FrameUpdater);

}  // namespace vp
