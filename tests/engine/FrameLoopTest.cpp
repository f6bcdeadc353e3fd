#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>

#include "engine/AudioSource.h"
#include "engine/EngineTestSupport.h"
#include "engine/Time.h"

namespace vp::test {
namespace {

// A window stand-in with a hand-driven clock: each frame's work takes `work` seconds.
class FakeBackend : public Backend {
  public:
    bool PumpEvents(Engine& engine) override {
        if (++pumps > quitAfter) return false;
        if (pumps == 3) engine.SetFocus(false);
        return true;
    }
    void Draw(const Engine& engine) override {
        drawn = 0;
        engine.ForEachVisible([&](const Element&) { ++drawn; });
    }
    void Present() override { now += work; }
    double Now() override { return now; }
    void Sleep(double seconds) override {
        slept.push_back(seconds);
        now += seconds;
    }

    int pumps = 0;
    int quitAfter = 5;
    int drawn = 0;
    double now = 100.0;
    double work = 0.004;
    std::vector<double> slept;
};

class FocusWatcher : public Component {
  public:
    void OnApplicationFocus(bool hasFocus) override { focus.push_back(hasFocus); }
    std::vector<bool> focus;
};

TEST(FrameLoopTest, RunPacesFramesAtTheTargetRateAndStopsOnQuit) {
    Engine engine;
    engine.SetScreen(ScreenLoader::LoadText("loop", R"({"elements": [
        {"name": "A", "children": [{"name": "B"}, {"name": "Hidden", "active": false}]}]})",
                                            "loop.json"));
    auto& watcher = engine.Find("A")->AddComponent<FocusWatcher>();
    Time::SetTargetFrameRate(50);
    FakeBackend backend;
    EXPECT_EQ(engine.Run(backend), 0);
    EXPECT_EQ(Time::FrameCount(), 5u);
    // Each frame sleeps what is left of its 20 ms after 4 ms of work.
    ASSERT_EQ(backend.slept.size(), 5u);
    for (double s : backend.slept) EXPECT_NEAR(s, 0.016, 1e-9);
    EXPECT_NEAR(Time::UnscaledDeltaTime(), 0.02, 1e-6);
    EXPECT_EQ(backend.drawn, 4);  // both roots, A and B: hidden elements are not drawn
    EXPECT_EQ(watcher.focus, (std::vector<bool>{false}));

    // A stall (a debugger, a dragged window) does not fast-forward every wait at once.
    FakeBackend stalled;
    stalled.work = 5.0;
    stalled.quitAfter = 3;
    Time::SetTargetFrameRate(0);
    EXPECT_EQ(engine.Run(stalled), 0);
    EXPECT_TRUE(stalled.slept.empty());
    EXPECT_NEAR(Time::UnscaledDeltaTime(), 0.25, 1e-6);
    // A quit asked for before the loop ends it before the first frame, once.
    engine.Quit();
    FakeBackend idle;
    EXPECT_EQ(engine.Run(idle), 0);
    EXPECT_EQ(idle.pumps, 0);
    EXPECT_FALSE(engine.QuitRequested());
    Time::SetTargetFrameRate(60);
}

// A window that rests: it asks for no redraw of its own and has nothing timed; waiting for
// events moves its clock on (no event ever comes).
class RestingBackend : public Backend {
  public:
    bool PumpEvents(Engine&) override { return now < end; }
    void Draw(const Engine&) override { draws.push_back(now); }
    void Present() override {}
    double Now() override { return now; }
    void Sleep(double seconds) override { now += seconds; }
    bool NeedsRedraw() override { return false; }
    double SecondsToNextWakeUp() override { return std::numeric_limits<double>::infinity(); }
    void WaitForEvents(double seconds) override { now += seconds; }

    double now = 10.0;
    double end = 15.0;
    std::vector<double> draws;
};

// Waits two seconds of game time, then changes what is drawn.
class LateChange : public Component {
  public:
    void Start() override {
        StartRoutine([](LateChange* self) -> Routine {
            co_await Wait(2.0);
            self->wokeAt = Time::Elapsed();
            self->element().SetText("changed");
        }(this));
    }
    double wokeAt = -1;
};

TEST(FrameLoopTest, AnUnchangingSceneIsDrawnOnceAndTheLoopRestsYetRoutinesWakeOnTime) {
    Engine engine;
    engine.SetScreen(ScreenLoader::LoadText("rest", R"({"elements": [
        {"name": "A", "kind": "text", "text": "before"}]})",
                                            "rest.json"));
    auto& late = engine.Find("A")->AddComponent<LateChange>();
    Time::SetTargetFrameRate(60);
    RestingBackend backend;
    EXPECT_EQ(engine.Run(backend), 0);
    // Two pictures in five seconds: the first frame and the changed text.
    ASSERT_EQ(backend.draws.size(), 2u);
    EXPECT_NEAR(late.wokeAt, 2.0, 1.0 / 60 + 1e-6);
    EXPECT_NEAR(backend.draws[1] - backend.draws[0], 2.0, 1.0 / 60 + 1e-6);
    // Full rate only just after a change; otherwise ten steps a second.
    EXPECT_LT(Time::FrameCount(), 120u);
    EXPECT_GT(Time::FrameCount(), 50u);
    EXPECT_NEAR(Time::UnscaledElapsed(), 5.0, 0.11);
}

TEST(FrameLoopTest, SomethingBlinkingIsDrawnAtTheAnimationRate) {
    Engine engine;
    engine.SetScreen(ScreenLoader::LoadText("blink", R"({"elements": [
        {"name": "Deal", "kind": "button", "flags": {"isBlinking": true}}]})",
                                            "blink.json"));
    Time::SetTargetFrameRate(60);
    RestingBackend backend;
    backend.end = 12.0;
    engine.Run(backend);
    const double perSecond = static_cast<double>(backend.draws.size()) / 2.0;
    EXPECT_NEAR(perSecond, Engine::kAnimationFramesPerSecond, 3.0);
    // Once it stops blinking, the picture rests again.
    engine.Find("Deal")->SetFlag("isBlinking", false);
    backend.draws.clear();
    backend.end = 14.0;
    engine.Run(backend);
    EXPECT_EQ(backend.draws.size(), 1u);
}

TEST(FrameLoopTest, TheSceneFingerprintFollowsWhatIsDrawn) {
    Engine engine;
    engine.SetScreen(ScreenLoader::LoadText("print", R"({"elements": [
        {"name": "A", "kind": "text", "text": "one", "children": [{"name": "B"}]},
        {"name": "Hidden", "active": false}]})",
                                            "print.json"));
    const std::uint64_t first = engine.SceneFingerprint();
    EXPECT_EQ(engine.SceneFingerprint(), first);
    Element& a = *engine.Find("A");
    Element& hidden = *engine.Find("Hidden");
    const std::vector<std::function<void()>> changes = {
        [&] { a.SetText("two"); },
        [&] { a.rect.anchoredPosition.x += 1; },
        [&] {
            engine.Find("B")->SetColor(Color{1, 0, 0, 1});
        },
        [&] { engine.Find("B")->SetActive(false); },
        [&] { hidden.SetActive(true); },
        [&] { a.SetInteractable(false); },
        [&] { a.CreateChild("C"); },
    };
    std::vector<std::uint64_t> seen{first};
    for (const auto& change : changes) {
        change();
        const std::uint64_t now = engine.SceneFingerprint();
        EXPECT_EQ(std::count(seen.begin(), seen.end(), now), 0);
        seen.push_back(now);
    }
    // What is under a hidden element is not drawn, and does not count.
    hidden.SetActive(false);
    const std::uint64_t hiddenOff = engine.SceneFingerprint();
    hidden.SetText("anything");
    EXPECT_EQ(engine.SceneFingerprint(), hiddenOff);
}

TEST(FrameLoopTest, FrameDurationTimeScaleAndElapsedTime) {
    HeadlessDriver driver(0.05);
    driver.Frames(2);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f);
    Time::SetTimeScale(2.0f);
    driver.Frames(1);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.05f);
    EXPECT_NEAR(Time::Elapsed(), 0.2, 1e-9);
    EXPECT_NEAR(Time::UnscaledElapsed(), 0.15, 1e-9);
    Time::SetTimeScale(-1.0f);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    Time::SetTimeScale(1.0f);
    driver.Seconds(0.5);  // whole frames: exactly ten of them
    EXPECT_EQ(Time::FrameCount(), 13u);
}

TEST(AudioSourceTest, HeadlessAudioRecordsWhatPlayedAndForHowLong) {
    HeadlessDriver driver(0.1);
    Install(driver, R"({"elements": [
      {"name": "Music", "components": [{"type": "AudioSource",
         "fields": {"clip": "ambient_loop", "volume": 0.5, "loop": true, "playOnAwake": true}}]},
      {"name": "Click", "components": [{"type": "AudioSource", "fields": {"clip": "button2"}}]}
    ]})");
    auto& music = *driver.Find("Music")->GetComponent<AudioSource>();
    auto& click = *driver.Find("Click")->GetComponent<AudioSource>();
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_FALSE(click.IsPlaying());
    driver.Audio().SetClipLength("button2", 0.25);
    driver.Frames(1);
    click.Play();
    EXPECT_TRUE(click.IsPlaying());
    driver.Frames(2);
    EXPECT_TRUE(click.IsPlaying());
    driver.Frames(1);
    EXPECT_FALSE(click.IsPlaying());  // a one-shot ends after its length
    music.SetVolume(2.0f);            // clamped to 1 and reaches the sound that plays
    EXPECT_EQ(music.Volume(), 1.0f);
    driver.Frames(50);
    EXPECT_TRUE(music.IsPlaying());  // loops play until stopped
    music.Stop();
    EXPECT_FALSE(music.IsPlaying());
    const auto& plays = driver.Audio().Plays();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].clip, "ambient_loop");
    EXPECT_TRUE(plays[0].loop);
    EXPECT_EQ(plays[0].volume, 0.5f);
    EXPECT_EQ(plays[1].clip, "button2");
    EXPECT_NEAR(plays[1].at, 0.1, 1e-9);
    // Destroying the source stops its sound.
    click.Play();
    Element::Destroy(*driver.Find("Click"));
    driver.Frames(1);
    EXPECT_EQ(driver.Audio().Plays().size(), 3u);
}

}  // namespace
}  // namespace vp::test
