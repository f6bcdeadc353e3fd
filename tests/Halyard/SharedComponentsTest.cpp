/*
 * Exercises the helpers that screens share: a per-frame event, a component limited to one
 * instance, routines that belong to no screen, and an object factory. The engine tests build a
 * screen, give it to the engine with SetScreen, step frames and often load a second screen to see
 * what lives on.
 */
#include <gtest/gtest.h>

#include "Halyard/FrameUpdater.h"
#include "Halyard/FrameworkFixture.h"
#include "Halyard/HandlerCreator.h"
#include "Halyard/RoutineHelper.h"
#include "Halyard/SigletonBehaviour.h"

namespace vp {
namespace {

using SharedComponentsTest = test::FrameworkTest;

// A screen as the engine builds one from its file, with elements under its root.
std::unique_ptr<Screen> MakeScreen(const std::string& name) {
    return std::make_unique<Screen>(name, name + ".json");
}

TEST_F(SharedComponentsTest, FrameUpdaterRaisesOncePerFrameAndSurvivesScreenLoads) {
    auto screen = MakeScreen("one");
    Element& holder = screen->Root().CreateChild("Updater");
    holder.AddComponent<FrameUpdater>();
    Driver().GetEngine().SetScreen(std::move(screen));
    int calls = 0;
    const auto token = FrameUpdater::OnUpdate.Add([&] { ++calls; });
    Frames(3);
    EXPECT_EQ(calls, 3);
    Driver().GetEngine().SetScreen(MakeScreen("two"));
    Frames(2);
    // Three calls from before plus one for each of the two frames after the screen holding the
    // updater was replaced.
    EXPECT_EQ(calls, 5);
    // The handler refers to the local calls, so it has to be removed before the test returns.
    FrameUpdater::OnUpdate.Remove(token);
    Frames(2);
    EXPECT_EQ(calls, 5);
}

class Jukebox : public SigletonBehaviour<Jukebox> {};

TEST_F(SharedComponentsTest, SigletonBehaviourKeepsTheFirstAndRemovesLaterOnes) {
    EXPECT_EQ(Jukebox::instance(), nullptr);
    auto screen = MakeScreen("one");
    Element& a = screen->Root().CreateChild("A");
    Jukebox& first = a.AddComponent<Jukebox>();
    Driver().GetEngine().SetScreen(std::move(screen));
    EXPECT_EQ(Jukebox::instance(), &first);
    EXPECT_TRUE(first.element().IsChildOf(Driver().GetEngine().Surviving()));

    Element& b = Driver().GetEngine().Surviving().CreateChild("B");
    b.AddComponent<Jukebox>();
    // The later component takes its whole element with it, which the look-up of "B" shows after
    // one frame.
    Frames(1);
    EXPECT_EQ(Driver().Find("B"), nullptr);
    EXPECT_EQ(Jukebox::instance(), &first);

    // The registered one destroyed: the next look-up finds none, then one placed later.
    Element::Destroy(first.element());
    Frames(1);
    // The look-up gives null, not a stale pointer. The reference first must not be used from here
    // on.
    EXPECT_EQ(Jukebox::instance(), nullptr);
    Element& c = Driver().GetEngine().Surviving().CreateChild("C");
    Jukebox& third = c.AddComponent<Jukebox>();
    EXPECT_EQ(Jukebox::instance(), &third);
}

Routine Ticks(int& count) {
    for (;;) {
        // Counts before the first wait, so starting the routine already adds one.
        ++count;
        co_await NextFrame();
    }
}

TEST_F(SharedComponentsTest, GlobalRoutinesOutliveScreensUntilStopped) {
    int count = 0;
    // No helper has been placed yet: the call creates the shared one on an element of its own.
    RoutineHandle handle = RoutineHelper::StartGlobalRoutine(Ticks(count));
    ASSERT_TRUE(handle.IsRunning());
    ASSERT_NE(Driver().Find("RoutineHelperHolder"), nullptr);
    RoutineHelper* shared = RoutineHelper::instance;

    // A second helper placed in a screen does not replace the shared one.
    auto screen = MakeScreen("one");
    screen->Root().CreateChild("Other").AddComponent<RoutineHelper>();
    Driver().GetEngine().SetScreen(std::move(screen));
    EXPECT_EQ(RoutineHelper::instance, shared);
    Frames(2);
    Driver().GetEngine().SetScreen(MakeScreen("two"));
    Frames(2);
    // One at the start plus the 2 + 2 frames, across both screen loads.
    EXPECT_EQ(count, 5);
    // Ticks never ends by itself and refers to the local count, so it must be stopped before the
    // test returns.
    RoutineHelper::StopGlobalRoutine(handle);
    Frames(2);
    EXPECT_EQ(count, 5);
    EXPECT_FALSE(handle.IsRunning());
}

struct Widget {
    int made = 7;
};

TEST(HandlerCreatorTest, MakesANewObjectEachTime) {
    const HandlerFactory<Widget> factory = &HandlerCreator<Widget>::Create;
    const auto a = factory();
    const auto b = factory();
    EXPECT_EQ(a->made, 7);
    // Both objects are still alive here, so differing addresses prove that there are two.
    EXPECT_NE(a.get(), b.get());
}

}  // namespace
}  // namespace vp
