/*
 * Keeps one registered helper per engine context and runs global routines on it, creating it on
 * demand when none is live.
 */
#include "Halyard/RoutineHelper.h"

#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/EngineContext.h"
#include "engine/Log.h"

namespace vp {

namespace {
struct SharedHelper {
    RoutineHelper* helper = nullptr;
};
}  // namespace

RoutineHelper*& RoutineHelper::InstanceSlot() {
    return EngineContext::Current().Get<SharedHelper>().helper;
}

namespace {
// A helper already marked for destruction counts as absent although its pointer is still set, so a
// new one can take over before OnDestroy runs.
bool IsLive(const RoutineHelper* helper) {
    return helper != nullptr && !helper->destroyPending && !helper->element().IsDestroyPending();
}
}  // namespace

void RoutineHelper::Awake() {
    if (IsLive(instance)) return;
    instance = this;
    element().SurviveScreenLoads();
}

void RoutineHelper::OnDestroy() {
    // A replaced helper can be destroyed after its successor has registered, so it must not clear
    // the successor's entry.
    if (instance == this) instance = nullptr;
}

RoutineHandle RoutineHelper::StartGlobalRoutine(Routine routine) {
    if (!IsLive(instance)) {
        Engine* engine = Engine::Current();
        if (engine == nullptr) {
            Log::Error("RoutineHelper: no engine is running; the routine is not started");
            return {};
        }
        Element& holder = engine->Surviving().CreateChild("RoutineHelperHolder");
        instance = nullptr;
        // The new helper's Awake sets instance, which the call below relies on.
        holder.AddComponent<RoutineHelper>();
    }
    return instance->StartRoutine(std::move(routine));
}

void RoutineHelper::StopGlobalRoutine(RoutineHandle& handle) {
    if (IsLive(instance)) {
        instance->StopRoutine(handle);
    } else {
        handle.Stop();
    }
}

VP_REGISTER_COMPONENT(RoutineHelper);

}  // namespace vp
