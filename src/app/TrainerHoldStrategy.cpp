// `--hold trainer`: holds what the trainer's search recommends for the dealt hand.
#include "app/HoldStrategy.h"
#include "cards/HandDetector.h"
#include "trainer/Trainer.h"
#include "trainer/TrainerRandom.h"
#include "trainer/TrainerSearch.h"

namespace vp {

namespace {

// Runs the whole search at once on the pile the deal leaves (the deck less the five cards),
// with a detector of its own so that the game's shared one keeps its paytable. The generator
// is seeded from the shared one at every hand, so a seeded autoplay repeats.
class TrainerHold : public HoldStrategy {
  public:
    std::array<bool, 5> ChooseHolds(const HoldSituation& situation) override {
        random.Seed(Trainer::SeedFromShared());
        const std::vector<Card> pile = PileWithoutHand(*situation.paytable.deck, situation.dealt);
        std::array<bool, 5> holds{};
        if (!search.Begin(situation.paytable, situation.betNumber, situation.dealt, pile))
            return holds;
        search.RunToEnd();
        const HoldPattern& best = search.Result().Recommended().pattern;
        for (std::size_t i = 0; i < holds.size(); ++i) holds[i] = best[i] == 1;
        return holds;
    }

  private:
    TrainerRandom random;
    HandDetector detector;
    TrainerSearch search{random, detector};
};

}  // namespace

VP_REGISTER_HOLD_STRATEGY("trainer", "hold what the trainer's search recommends", TrainerHold);

}  // namespace vp
