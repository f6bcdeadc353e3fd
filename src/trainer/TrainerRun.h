#pragma once

#include <array>
#include <functional>
#include <span>

#include "cards/Card.h"
#include "cards/HandDetector.h"
#include "cards/Paytable.h"
#include "trainer/TrainerRandom.h"
#include "trainer/TrainerSearch.h"

namespace vp {

// One search as the game runs it, a step per frame, the body of the waiting routine:
//
//     run.Start(...)      the first pattern, at once, inside the call that starts it
//     run.Step() x 31     patterns 2..32, one per frame
//     run.Step()          the final sort; Trainer::winPerc is set and onDone gets the result
//     run.Step()          the idle step after it: answers false, the run has ended
//
// The run owns its search and a generator of its own, seeded from the shared generator at each
// start. Stopping it (or starting it again) at any time leaves no trace: onDone is not called.
class TrainerRun {
  public:
    using DoneCallback = std::function<void(const TrainerResult&)>;

    explicit TrainerRun(HandDetector& detector);
    TrainerRun(const TrainerRun&) = delete;
    TrainerRun& operator=(const TrainerRun&) = delete;

    // deck: the draw pile at the moment of the deal, without the five dealt cards. False,
    // with an error logged, when the search refuses its arguments (then nothing runs).
    bool Start(std::span<const Card> deck, const std::array<Card, 5>& hand,
               const Paytable& paytable, int betIncrement, DoneCallback onDone);
    // One frame's step; true while the run has further steps to take.
    bool Step();
    void Stop();

    // From Start until the step after the result was handed over.
    bool IsRunning() const { return phase != Phase::Ended; }
    const TrainerSearch& Search() const { return search; }

  private:
    enum class Phase { Searching, Finished, Ended };

    TrainerRandom random;
    TrainerSearch search;
    DoneCallback onDone;
    Phase phase = Phase::Ended;
};

}  // namespace vp
