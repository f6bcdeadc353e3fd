// `--hold random`: holds each card with even odds, so that long runs draw every number of
// cards from none to five. Seeded from the run's seed, so a seeded autoplay repeats.
#include <random>

#include "app/HoldStrategy.h"
#include "engine/Random.h"

namespace vp {

namespace {

class RandomHold : public HoldStrategy {
  public:
    std::array<bool, 5> ChooseHolds(const HoldSituation&) override {
        // Seeded at the first hand: the strategy is made before the run's seed is set.
        if (!seeded_) bits_.seed(Random::CurrentSeed() ^ 0x401d5eedULL);
        seeded_ = true;
        const auto bits = bits_();
        std::array<bool, 5> holds{};
        for (std::size_t i = 0; i < holds.size(); ++i) holds[i] = ((bits >> i) & 1u) != 0;
        return holds;
    }

  private:
    std::mt19937_64 bits_;
    bool seeded_ = false;
};

}  // namespace

VP_REGISTER_HOLD_STRATEGY("random", "hold each card with even odds", RandomHold);

}  // namespace vp
