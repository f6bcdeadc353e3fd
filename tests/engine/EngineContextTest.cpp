// One context per run: slots made on first use and gone with their context, the current
// context of scopes and engines, and two engines side by side in one process.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "backends/headless/HeadlessDriver.h"
#include "engine/Clock.h"
#include "engine/EngineContext.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Time.h"

namespace vp {
namespace {

constexpr StringPrefKey kCoins{"coins"};

std::vector<std::string>& Gone() {
    static std::vector<std::string> gone;
    return gone;
}

// Notes its going, and which context was current then.
struct First {
    ~First() { Gone().push_back(&EngineContext::Current() == owner ? "first here" : "first?"); }
    EngineContext* owner = &EngineContext::Current();
};
struct Second {
    ~Second() { Gone().push_back(&EngineContext::Current() == owner ? "second here" : "second?"); }
    EngineContext* owner = &EngineContext::Current();
};

TEST(EngineContextTest, SlotsAreMadeOnFirstUseAndGoLastMadeFirstInTheirContext) {
    Gone().clear();
    {
        auto context = EngineContext::Make();
        EngineContext::Scope in(*context);
        EXPECT_EQ(context->Find<First>(), nullptr);
        First& a = context->Get<First>();
        context->Get<Second>();
        EXPECT_EQ(&context->Get<First>(), &a);
        EXPECT_EQ(context->Find<First>(), &a);
    }
    EXPECT_EQ(Gone(), (std::vector<std::string>{"second here", "first here"}));
}

// A worker thread (the link opener's reaper logs from one) may look a slot up while the main
// thread makes others: every thread gets the one slot there is.
template <int N>
struct Numbered {
    int value = N;
};
TEST(EngineContextTest, ThreadsFindAndMakeSlotsSafely) {
    auto context = EngineContext::Make();
    std::vector<std::thread> threads;
    std::vector<const void*> seen(8);
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            context->Get<Numbered<1>>();
            context->Get<Numbered<2>>();
            context->Get<Numbered<3>>();
            seen[static_cast<std::size_t>(t)] = &context->Get<Numbered<4>>();
        });
    for (std::thread& th : threads) th.join();
    for (const void* p : seen) EXPECT_EQ(p, context->Find<Numbered<4>>());
    EXPECT_EQ(context->Get<Numbered<3>>().value, 3);
}

TEST(EngineContextTest, ScopesNestAndPutTheContextBeforeBack) {
    EngineContext& outer = EngineContext::Current();
    auto a = EngineContext::Make();
    auto b = EngineContext::Make();
    {
        EngineContext::Scope inA(*a);
        EXPECT_EQ(&EngineContext::Current(), a.get());
        {
            EngineContext::Scope inB(*b);
            EXPECT_EQ(&EngineContext::Current(), b.get());
        }
        EXPECT_EQ(&EngineContext::Current(), a.get());
    }
    EXPECT_EQ(&EngineContext::Current(), &outer);
}

TEST(EngineContextTest, AFreshContextStartsFromTheDefaults) {
    Clock::SetFixed(Clock::TimePoint{std::chrono::seconds{1'000}});
    Preferences::SetString(kCoins, "77");
    Log::SetConsoleLevel(LogLevel::Error);
    auto fresh = EngineContext::Make();
    {
        EngineContext::Scope in(*fresh);
        EXPECT_NE(Clock::Now(), Clock::TimePoint{std::chrono::seconds{1'000}});
        EXPECT_EQ(Preferences::GetString(kCoins), "");
        EXPECT_FALSE(Input::PointerPressed());
        EXPECT_EQ(Time::FrameCount(), 0u);
    }
    // The first context is as it was.
    EXPECT_EQ(Clock::Now(), Clock::TimePoint{std::chrono::seconds{1'000}});
    EXPECT_EQ(Preferences::GetString(kCoins), "77");
}

TEST(EngineContextTest, OneEngineRunsInAContextAtATime) {
    HeadlessDriver first(0.1);
    EXPECT_EQ(Engine::Current(), &first.GetEngine());
    EXPECT_THROW(Engine{}, std::logic_error);
    // A context made on the stack cannot be kept alive by an engine.
    EngineContext onStack;
    EngineContext::Scope in(onStack);
    EXPECT_THROW(Engine{}, std::logic_error);
}

// The frame clock and input belong to the engine: one started after another in the same context
// begins at frame 0 with no key down and nothing queued (a queued pointer would name elements
// of the scene that went with the first).
TEST(EngineContextTest, EachEngineStartsWithAFrameClockAndInputOfItsOwn) {
    Time::SetTimeScale(0.5f);  // outside any engine: the context's own, which engines ignore
    {
        HeadlessDriver first(0.1);
        first.Frames(3);
        Input::SetBackKey(true);
        Input::NavKeyPressed(NavKey::Down);
        first.Frames(1);
        EXPECT_TRUE(Input::GetBackKey());
        EXPECT_NEAR(Time::Elapsed(), 0.4, 1e-9);
        Input::PointerDown({10.0f, 10.0f});  // for a frame that never comes
        Input::TextTyped("left over");
    }
    HeadlessDriver second(0.1);
    EXPECT_EQ(Time::FrameCount(), 0u);
    EXPECT_EQ(Time::Elapsed(), 0.0);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(Input::GetBackKey());
    EXPECT_FALSE(Input::PointerPressed());
    EXPECT_TRUE(Input::TakePointerInputs().empty());
    second.Frames(1);
    EXPECT_EQ(Time::FrameCount(), 1u);
    EXPECT_FALSE(Input::GetBackKeyDown());
    EXPECT_EQ(Input::GetNavKeyDown(NavKey::Down), 0);
    EXPECT_EQ(Input::TypedText(), "");
}

TEST(EngineContextTest, TwoEnginesKeepTheirOwnClocksStoresAndGenerators) {
    auto a = EngineContext::Make();
    auto b = EngineContext::Make();
    HeadlessDriver da(0.1, a);
    HeadlessDriver db(0.25, b);
    {
        EngineContext::Scope in(*a);
        Preferences::SetString(kCoins, "100");
        Random::Seed(5);
    }
    {
        EngineContext::Scope in(*b);
        Preferences::SetString(kCoins, "200");
        Random::Seed(5);
    }
    da.Frames(3);
    db.Frames(2);
    // Outside both, the test's own context knows neither.
    EXPECT_EQ(Engine::Current(), nullptr);
    EXPECT_EQ(Preferences::GetString(kCoins), "");
    {
        EngineContext::Scope in(*a);
        EXPECT_EQ(Engine::Current(), &da.GetEngine());
        EXPECT_EQ(Time::FrameCount(), 3u);
        EXPECT_NEAR(Time::Elapsed(), 0.3, 1e-9);
        EXPECT_EQ(Preferences::GetString(kCoins), "100");
        EXPECT_EQ(Random::Range(0, 1'000'000), [] {
            RandomGenerator same(5);
            return same.Range(0, 1'000'000);
        }());
    }
    {
        EngineContext::Scope in(*b);
        EXPECT_EQ(Engine::Current(), &db.GetEngine());
        EXPECT_EQ(Time::FrameCount(), 2u);
        EXPECT_NEAR(Time::Elapsed(), 0.5, 1e-9);
        EXPECT_EQ(Preferences::GetString(kCoins), "200");
        // a's draw took nothing from b's generator.
        RandomGenerator same(5);
        EXPECT_EQ(Random::Range(0, 1'000'000), same.Range(0, 1'000'000));
    }
}

}  // namespace
}  // namespace vp
