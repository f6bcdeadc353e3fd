#pragma once

#include "engine/Component.h"
#include "engine/ContextField.h"
#include "engine/Routine.h"

namespace vp {

// Runs routines that belong to no screen: they go on across screen loads until they end or
// are stopped.
//
//   RoutineHandle h = RoutineHelper::StartGlobalRoutine(Pulse());
//   RoutineHelper::StopGlobalRoutine(h);
class RoutineHelper : public Component {
  public:
    // The shared helper of the run (the engine context).
    static RoutineHelper*& InstanceSlot();
    static inline ContextField<&RoutineHelper::InstanceSlot> instance;

    // The first helper is the shared one and lives across screen loads; later ones are
    // ignored.
    void Awake() override;
    void OnDestroy() override;

    // Starts the routine on the shared helper, creating one on a surviving object named
    // "RoutineHelperHolder" when there is none. Needs a running engine (without one nothing
    // starts and the handle is empty).
    static RoutineHandle StartGlobalRoutine(Routine routine);
    static void StopGlobalRoutine(RoutineHandle& handle);
};

}  // namespace vp
