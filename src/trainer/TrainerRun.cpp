/*
 * Spreads one search over many calls: Start seeds the generator and evaluates the first hold, and
 * later Steps finish the search. phase decides what a Step does. The callback fires at most once a
 * run, and Stop drops it unfired.
 */
#include "trainer/TrainerRun.h"

#include <utility>

#include "engine/EngineContext.h"
#include "trainer/Trainer.h"

namespace vp {

namespace {
struct LastWinPerc {
    float value = 0.0f;
};
}  // namespace

float& Trainer::WinPercSlot() {
    return EngineContext::Current().Get<LastWinPerc>().value;
}

TrainerRun::TrainerRun(HandDetector& detector) : search(random, detector, Trainer::PlatformLog()) {}

bool TrainerRun::Start(std::span<const Card> deck, const std::array<Card, 5>& hand,
                       const Paytable& paytable, int betIncrement, DoneCallback onDone) {
    // Ends any earlier run first, so a refused Begin leaves phase at Ended and no old callback
    // behind.
    Stop();
    random.Seed(Trainer::SeedFromShared());
    if (!search.Begin(paytable, betIncrement, hand, deck)) return false;
    this->onDone = std::move(onDone);
    phase = Phase::Searching;
    search.StepPattern();
    return true;
}

bool TrainerRun::Step() {
    switch (phase) {
        case Phase::Searching:
            search.StepPattern();
            if (search.IsDone()) {
                // Set before the callback runs, because a Start made inside it sets Searching,
                // which must stand.
                phase = Phase::Finished;
                Trainer::winPerc = search.Result().winPerc;
                // The receiver may start the next run from inside the callback: it gets its
                // own copies of the callback and the result, which a restart cannot pull away.
                const DoneCallback done = std::move(onDone);
                // Cleared before done is called; clearing afterwards would wipe the callback of a
                // run started inside it.
                onDone = nullptr;
                const TrainerResult finished = search.Result();
                if (done) done(finished);
            }
            return true;
        case Phase::Finished:
            phase = Phase::Ended;
            return false;
        case Phase::Ended:
            return false;
    }
    return false;
}

void TrainerRun::Stop() {
    phase = Phase::Ended;
    onDone = nullptr;
}

}  // namespace vp
