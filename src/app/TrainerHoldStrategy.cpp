// `--hold trainer`: holds what the trainer's search recommends for the dealt hand.
#include "app/HoldStrategy.h"
#include "cards/HandDetector.h"
#include "trainer/Trainer.h"
#include "trainer/TrainerRandom.h"
#include "trainer/TrainerSearch.h"

namespace vp {

namespace {

std::array<bool, 5> HoldsOf(const HoldPattern& pattern) {
    std::array<bool, 5> holds{};
    for (std::size_t i = 0; i < holds.size(); ++i) holds[i] = pattern[i] == 1;
    return holds;
}

// With the trainer on, holds what the game's own search of the deal recommends, so that the
// feedback after the draw judges the very hold the search gave. Without it (the trainer off,
// or the game refused the search), runs the whole search at once on the pile the deal leaves
// (the deck less the five cards), with a detector of its own so that the game's shared one
// keeps its paytable; its generator is seeded from the shared one at every such hand, so a
// seeded autoplay repeats.
class TrainerHold : public HoldStrategy {
  public:
    std::array<bool, 5> ChooseHolds(const HoldSituation& situation) override {
        if (situation.gameSearch != nullptr)
            return HoldsOf(situation.gameSearch->Recommended().pattern);
        random.Seed(Trainer::SeedFromShared());
        const std::vector<Card> pile = PileWithoutHand(*situation.paytable.deck, situation.dealt);
        if (!search.Begin(situation.paytable, situation.betNumber, situation.dealt, pile))
            return {};
        search.RunToEnd();
        return HoldsOf(search.Result().Recommended().pattern);
    }
    bool WantsGameSearch() const override { return true; }

  private:
    TrainerRandom random;
    HandDetector detector;
    TrainerSearch search{random, detector};
};

}  // namespace

VP_REGISTER_HOLD_STRATEGY("trainer",
                          "hold what the trainer's search recommends (with --trainer on, the "
                          "game's own search of the deal)",
                          TrainerHold);

}  // namespace vp
