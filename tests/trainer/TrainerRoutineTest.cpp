/*
 * Runs the trainer search as a routine on a component, with a headless driver supplying frames at
 * 60 per second. TrainerHolder starts the search and counts its reports; the tests advance frames
 * and check when the report comes, when the routine ends, and that a stopped search stays silent.
 */
#include <gtest/gtest.h>

#include "engine/EngineTestSupport.h"
#include "support/HandHelpers.h"
#include "trainer/Trainer.h"

namespace vp::test {
namespace {

// Holds the search the way the game core does: started at the deal, kept to be stopped.
class TrainerHolder : public Component {
  public:
    std::unique_ptr<Paytable> paytable = Variant("DEUCES WILD");
    std::array<Card, 5> hand = Hand(*paytable, "2c 2d 7h Js 5c");
    HandDetector detector;
    RoutineHandle startTrainer;
    int doneCalls = 0;
    TrainerResult result;

    void StartTrainerRun(int bet) {
        // Has to come before the handle is overwritten, or the older search could no longer be
        // stopped and would report as well. On the first run the handle has not been started yet.
        StopRoutine(startTrainer);
        startTrainer = StartRoutine(Trainer::checkOdds(
            PileWithoutHand(*paytable->deck, hand), hand,
            [this](const TrainerResult& r) {
                ++doneCalls;
                result = r;
            },
            *paytable, bet, detector));
    }
};

class TrainerRoutineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Install(driver, R"({"elements": [{"name": "GameCore"}]})");
        holder = &driver.Find("GameCore")->AddComponent<TrainerHolder>();
        driver.Frames(1);
    }
    HeadlessDriver driver{1.0 / 60.0};
    TrainerHolder* holder = nullptr;
};

TEST_F(TrainerRoutineTest, HandsTheResultOver32FramesAfterTheDealAndEndsAFrameLater) {
    holder->StartTrainerRun(5);
    EXPECT_TRUE(holder->startTrainer.IsRunning());
    driver.Frames(31);
    EXPECT_EQ(holder->doneCalls, 0);
    driver.Frames(1);
    EXPECT_EQ(holder->doneCalls, 1);
    EXPECT_EQ(Trainer::winPerc, holder->result.winPerc);
    // The report does not end the routine; it takes one more frame to finish.
    EXPECT_TRUE(holder->startTrainer.IsRunning());
    driver.Frames(1);
    EXPECT_FALSE(holder->startTrainer.IsRunning());
    driver.Frames(10);
    EXPECT_EQ(holder->doneCalls, 1);
}

TEST_F(TrainerRoutineTest, ANewDealStopsTheRunningSearchWithoutATrace) {
    holder->StartTrainerRun(1);
    driver.Frames(20);
    holder->StartTrainerRun(2);  // the next deal
    // Had the first search survived, its report would have come 12 frames into this stretch, since
    // 20 of its 32 frames were already over.
    driver.Frames(31);
    EXPECT_EQ(holder->doneCalls, 0);  // the first search never reports
    driver.Frames(1);
    EXPECT_EQ(holder->doneCalls, 1);

    holder->StartTrainerRun(3);
    driver.Frames(5);
    holder->StopRoutine(holder->startTrainer);
    driver.Frames(40);
    EXPECT_EQ(holder->doneCalls, 1);
}

}  // namespace
}  // namespace vp::test
