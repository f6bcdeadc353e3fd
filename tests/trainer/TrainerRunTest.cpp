/*
 * Drives TrainerRun by hand, without an engine: Start evaluates the first hold pattern, and every
 * Step stands for one frame. Steps 1 to 31 evaluate the other patterns, step 32 sorts and calls
 * the callback, and step 33 returns false. The tests also cover stopping, restarting, seeding and
 * refused arguments.
 */
#include "trainer/TrainerRun.h"

#include <gtest/gtest.h>

#include "engine/Random.h"
#include "support/HandHelpers.h"
#include "trainer/Trainer.h"

namespace vp {
namespace {

using test::Hand;
using test::Variant;

// The order of the members matters: hand is built from paytable, pile from both, and run is given
// detector. The callback captures this, so a fixture must stay where it is while its run is
// active.
struct RunFixture {
    std::unique_ptr<Paytable> paytable = Variant("DEUCES WILD");
    std::array<Card, 5> hand = Hand(*paytable, "2c Jd 7h Js 5c");
    std::vector<Card> pile = PileWithoutHand(*paytable->deck, hand);
    HandDetector detector;
    TrainerRun run{detector};
    int doneCalls = 0;
    TrainerResult result;

    bool Start(int bet = 1) {
        return run.Start(pile, hand, *paytable, bet, [this](const TrainerResult& r) {
            ++doneCalls;
            result = r;
        });
    }
};

TEST(TrainerRun, FirstPatternAtStartThenOnePerFrameResultAfter32Frames) {
    RunFixture f;
    ASSERT_TRUE(f.Start());
    EXPECT_EQ(f.run.Search().PatternsEvaluated(), 1);  // inside the starting call
    for (int frame = 1; frame <= 31; ++frame) {
        ASSERT_TRUE(f.run.Step());
        EXPECT_EQ(f.run.Search().PatternsEvaluated(), frame + 1);
        EXPECT_EQ(f.doneCalls, 0);
    }
    ASSERT_TRUE(f.run.Step());  // frame 32: the sort and the hand-over
    EXPECT_EQ(f.doneCalls, 1);
    EXPECT_EQ(Trainer::winPerc, f.result.winPerc);
    EXPECT_TRUE(f.run.IsRunning());
    EXPECT_FALSE(f.run.Step());  // the idle step ends it
    EXPECT_FALSE(f.run.IsRunning());
    EXPECT_FALSE(f.run.Step());
    EXPECT_EQ(f.doneCalls, 1);
}

TEST(TrainerRun, StoppedOrRestartedRunHandsOverNothing) {
    RunFixture f;
    ASSERT_TRUE(f.Start());
    for (int frame = 0; frame < 10; ++frame) f.run.Step();
    f.run.Stop();
    EXPECT_FALSE(f.run.IsRunning());
    for (int frame = 0; frame < 40; ++frame) f.run.Step();
    EXPECT_EQ(f.doneCalls, 0);

    // A new deal starts the search afresh while the old one runs.
    ASSERT_TRUE(f.Start());
    for (int frame = 0; frame < 10; ++frame) f.run.Step();
    ASSERT_TRUE(f.Start(5));
    int frames = 0;
    while (f.run.Step()) ++frames;
    // Start has already done one pattern, so 31 patterns and the hand-over remain, which makes 32
    // true results. The ten steps of the replaced search do not shorten this.
    EXPECT_EQ(frames, 32);
    EXPECT_EQ(f.doneCalls, 1);
}

TEST(TrainerRun, SeedingTheSharedGeneratorRepeatsTheSearch) {
    RunFixture a;
    RunFixture b;
    // Seeding must come before Start, which already evaluates a pattern. The first run is finished
    // before the second seeding, because both would otherwise draw from the same generator in
    // turn.
    Random::Seed(77);
    ASSERT_TRUE(a.Start(3));
    while (a.run.Step()) {
    }
    Random::Seed(77);
    ASSERT_TRUE(b.Start(3));
    while (b.run.Step()) {
    }
    for (int k = 0; k < 32; ++k) {
        EXPECT_EQ(a.result.entries[k].pattern, b.result.entries[k].pattern);
        EXPECT_EQ(a.result.entries[k].sum, b.result.entries[k].sum);
    }
}

TEST(TrainerRun, RefusedArgumentsStartNothing) {
    RunFixture f;
    // A bet of 9 is refused, and Step on a run that never started just returns false.
    EXPECT_FALSE(f.Start(9));
    EXPECT_FALSE(f.run.IsRunning());
    EXPECT_FALSE(f.run.Step());
    EXPECT_EQ(f.doneCalls, 0);
}

}  // namespace
}  // namespace vp
