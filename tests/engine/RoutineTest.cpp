/*
 * Checks coroutines that a component starts and the engine advances frame by frame. The fixture
 * gives each test a headless driver with one element and a Runner on it. A test starts Runner's
 * coroutines, steps the driver, and compares the lines they appended to the log with the expected
 * frames. Starting a routine runs it at once up to its first wait, so entries can appear before
 * any frame is stepped.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/EngineTestSupport.h"
#include "engine/Time.h"

namespace vp::test {
namespace {

// Starts routines on demand and notes when their steps ran (frame numbers).
class Runner : public Component {
  public:
    Routine Waiter(double seconds) {
        log.push_back("begin@" + std::to_string(Time::FrameCount()));
        co_await Wait(seconds);
        log.push_back("after@" + std::to_string(Time::FrameCount()));
        co_await NextFrame();
        log.push_back("next@" + std::to_string(Time::FrameCount()));
    }
    Routine Inner() {
        log.push_back("inner");
        co_await Wait(0.05);
        log.push_back("inner-done");
    }
    Routine Outer() {
        co_await Inner();
        log.push_back("outer-done");
    }
    Routine Throws() {
        co_await NextFrame();
        throw std::runtime_error("routine failed");
    }
    // Takes a pointer because the handle exists only once StartRoutine has returned. The first
    // wait gives the caller time to store it, and the handle must outlive the routine.
    Routine StopsItself(RoutineHandle* self) {
        co_await NextFrame();
        // Stopping from inside does not cut the code off here. It runs on to the next co_await and
        // is not resumed after that.
        self->Stop();
        log.push_back("still-running-to-the-wait");
        co_await NextFrame();
        log.push_back("never");
    }
    std::vector<std::string> log;
};

class RoutineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The element must be installed before Find can return it.
        Install(driver, R"({"elements": [{"name": "Holder"}]})");
        runner = &driver.Find("Holder")->AddComponent<Runner>();
    }
    HeadlessDriver driver{0.02};  // 50 frames a second: easy arithmetic
    Runner* runner = nullptr;
};

TEST_F(RoutineTest, WaitsCountGameTimeAndTheTimeScale) {
    driver.Frames(1);  // frame 1
    runner->StartRoutine(runner->Waiter(0.1));
    EXPECT_EQ(runner->log, (std::vector<std::string>{"begin@1"}));  // runs at once
    driver.Frames(4);
    EXPECT_EQ(runner->log.size(), 1u);
    driver.Frames(1);  // frame 6: 0.1 s after frame 1
    driver.Frames(1);
    // Five frames of 0.02 s make 0.1 s, so a wait begun in frame 1 ends in frame 6.
    EXPECT_EQ(runner->log, (std::vector<std::string>{"begin@1", "after@6", "next@7"}));

    runner->log.clear();
    Time::SetTimeScale(0.5f);  // game time runs at half speed: 0.1 s takes ten frames
    runner->StartRoutine(runner->Waiter(0.1));
    driver.Frames(9);
    EXPECT_EQ(runner->log.size(), 1u);
    driver.Frames(1);
    // Begun in frame 7, with each frame now counting 0.01 s, the wait ends ten frames later.
    EXPECT_EQ(runner->log.back(), "after@17");
    driver.Frames(1);
    Time::SetTimeScale(0.0f);  // frozen: waits stop counting, next-frame still goes on
    runner->log.clear();
    runner->StartRoutine(runner->Waiter(0.01));
    driver.Frames(20);
    EXPECT_EQ(runner->log.size(), 1u);
    Time::SetTimeScale(1.0f);
}

TEST_F(RoutineTest, ZeroWaitGoesOnInTheNextFrameAndNestedRoutinesRunToTheirEnd) {
    runner->StartRoutine(runner->Waiter(0.0));
    driver.Frames(2);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"begin@0", "after@1", "next@2"}));
    runner->log.clear();
    RoutineHandle h = runner->StartRoutine(runner->Outer());
    EXPECT_EQ(runner->log, (std::vector<std::string>{"inner"}));
    // 0.05 s is two and a half frames, so Inner ends in the third, and Outer goes on in that same
    // frame.
    driver.Frames(3);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"inner", "inner-done", "outer-done"}));
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, StoppingByHandleLeavesNoTrace) {
    RoutineHandle h = runner->StartRoutine(runner->Outer());
    EXPECT_TRUE(h.IsRunning());
    // Outer and the Inner it waits for count as one running routine, and stopping the handle ends
    // both.
    EXPECT_EQ(driver.GetEngine().RunningRoutineCount(), 1u);
    h.Stop();
    EXPECT_FALSE(h.IsRunning());
    driver.Frames(10);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"inner"}));
    EXPECT_EQ(driver.GetEngine().RunningRoutineCount(), 0u);
    h.Stop();  // twice is harmless, as is an empty handle
    RoutineHandle().Stop();

    RoutineHandle self;
    self = runner->StartRoutine(runner->StopsItself(&self));
    driver.Frames(2);
    EXPECT_EQ(runner->log.back(), "still-running-to-the-wait");
    EXPECT_EQ(driver.GetEngine().RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, RoutinesEndWithTheirOwnerOrWhenItsElementIsHidden) {
    RoutineHandle a = runner->StartRoutine(runner->Waiter(1.0));
    driver.Find("Holder")->SetActive(false);
    EXPECT_FALSE(a.IsRunning());
    // Nothing starts on a hidden element.
    EXPECT_FALSE(runner->StartRoutine(runner->Waiter(1.0)).IsRunning());
    driver.Find("Holder")->SetActive(true);
    RoutineHandle b = runner->StartRoutine(runner->Waiter(1.0));
    Component::Destroy(*runner);
    driver.Frames(1);
    EXPECT_FALSE(b.IsRunning());
    EXPECT_EQ(driver.GetEngine().RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, AThrowingRoutineEndsAndOthersGoOn) {
    RoutineHandle bad = runner->StartRoutine(runner->Throws());
    RoutineHandle good = runner->StartRoutine(runner->Waiter(0.04));
    driver.Frames(5);
    EXPECT_FALSE(bad.IsRunning());
    // The good routine logs at its start, in frame 2 and in frame 3, after the other threw in
    // frame 1.
    EXPECT_EQ(runner->log.size(), 3u);
    EXPECT_FALSE(good.IsRunning());
}

}  // namespace
}  // namespace vp::test
