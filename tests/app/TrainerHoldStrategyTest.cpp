#include <gtest/gtest.h>

#include "app/HoldStrategy.h"
#include "engine/Random.h"
#include "support/HandHelpers.h"

namespace vp {
namespace {

TEST(TrainerHoldStrategy, HoldsTheSearchsRecommendation) {
    auto strategy = HoldStrategies::Create("trainer");
    ASSERT_NE(strategy, nullptr);
    Random::Seed(5);
    const auto jacks = test::Variant("JACKS OR BETTER");
    const auto royal = test::Hand(*jacks, "Ts Js Qs Ks As");
    EXPECT_EQ(strategy->ChooseHolds({royal, *jacks, 5}),
              (std::array<bool, 5>{true, true, true, true, true}));
    // Four to a royal and an odd card: draw to the royal, by far the best of the 32.
    const auto four = test::Hand(*jacks, "Ts Js 3d Qs Ks");
    EXPECT_EQ(strategy->ChooseHolds({four, *jacks, 5}),
              (std::array<bool, 5>{true, true, false, true, true}));
}

}  // namespace
}  // namespace vp
