/*
 * Plays short bundled clips through the SDL mixer in real time and checks which playbacks each
 * returned id still controls. The fixture opens a new Mixer for each of its tests and skips them
 * when no audio device opens; the tests put one or more pools, or a MixerAudio, on top of that
 * shared mixer. A test loads a clip to get a sound id, plays it to get a stream id, then queries
 * or controls the stream. The last test stands outside the fixture because it needs the device to
 * fail to open.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "backends/sdl/Mixer.h"
#include "backends/sdl/MixerAudio.h"
#include "backends/sdl/MixerSoundPool.h"
#include "support/ServiceHelpers.h"

namespace vp::sdl {
namespace {

std::string Clip(const char* name) {
    return std::string(VPOKER_BINARY_ASSETS) + "/sounds/" + name + ".wav";
}

// Waits (real time: the device plays on its own thread) until the condition holds.
template <class Fn>
bool Eventually(Fn&& fn, double seconds = 3.0) {
    // The steady clock keeps the wait unaffected by changes to the system time.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (fn()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One last look, so a condition that came true during the final sleep still counts.
    return fn();
}

// The tests run with SDL's dummy audio driver, a real device that plays into nothing.
class MixerSoundPoolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        mixer = std::make_shared<Mixer>();
        if (!mixer->Available()) GTEST_SKIP() << "no audio driver (set SDL_AUDIODRIVER=dummy)";
    }
    std::shared_ptr<Mixer> mixer;
};

TEST_F(MixerSoundPoolTest, LoadsEachFileOnceAndRefusesWhatIsNotASound) {
    MixerSoundPool pool(mixer, 4);
    const int button = pool.Load(Clip("button2"));
    const int card = pool.Load(Clip("card1"));
    EXPECT_GE(button, 1);
    EXPECT_NE(button, card);
    EXPECT_EQ(pool.Load(Clip("button2")), button);
    // The mixer counts samples from 0 while the pool's ids start at 1, so sample 0 is button2, the
    // first file loaded.
    EXPECT_NEAR(mixer->SampleSeconds(0), 0.085, 0.01);

    EXPECT_EQ(pool.Load("/nonexistent/dir/x.wav"), -1);
    const test::TempDir temp;
    const std::string junk = (temp / "not_a_sound.wav").string();
    // The temporary stream closes at the end of this statement, so the junk is on disk before Load
    // opens it.
    std::ofstream(junk) << "RIFF but not really";
    EXPECT_EQ(pool.Load(junk), -1);
    // Play answers 0 for a sound id that was never handed out, whether it is Load's failure value
    // or simply too high.
    EXPECT_EQ(pool.Play(-1, 1, -1, 1, 0, 1), 0);
    EXPECT_EQ(pool.Play(99, 1, -1, 1, 0, 1), 0);
}

TEST_F(MixerSoundPoolTest, TwoQuickPlaysBothSoundAndOnlyTheLatestIdReachesItsStream) {
    MixerSoundPool pool(mixer, 4);
    const int win = pool.Load(Clip("win7"));
    // Both playbacks run once without looping, so the clip must outlast all the checks up to the
    // last Stop.
    const int first = pool.Play(win, 1, -1, 1, 0, 1);
    const int second = pool.Play(win, 1, -1, 1, 0, 1);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, first);
    EXPECT_TRUE(pool.IsPlaying(first));
    EXPECT_TRUE(pool.IsPlaying(second));

    pool.SetVolume(second, 0.25f, -1);
    // Both streams come from the same sound, so this shows that control goes by stream id and not
    // by sound id.
    pool.Pause(second);
    EXPECT_TRUE(pool.IsPaused(second));
    EXPECT_FALSE(pool.IsPaused(first));
    pool.Resume(second);
    EXPECT_FALSE(pool.IsPaused(second));
    pool.Stop(second);
    EXPECT_FALSE(pool.IsPlaying(second));
    EXPECT_TRUE(pool.IsPlaying(first));
    pool.Stop(first);
    EXPECT_FALSE(pool.IsPlaying(first));
}

TEST_F(MixerSoundPoolTest, AOneShotEndsAndItsStaleIdNeverReachesTheNextPlayback) {
    // With a single channel the second playback has to reuse the one the first has left.
    MixerSoundPool pool(mixer, 1);
    const int button = pool.Load(Clip("button2"));
    const int loop = pool.Load(Clip("ambient01"));
    const int once = pool.Play(button, 1, -1, 1, 0, 1);
    // The clip lasts about 0.085 s, well inside the three seconds allowed.
    EXPECT_TRUE(Eventually([&] { return !pool.IsPlaying(once); }));

    const int looping = pool.Play(loop, 1, -1, 1, -1, 1);  // same channel, new stream
    // The old id must be ignored here: if it were resolved to its former channel, these two calls
    // would silence the new loop.
    pool.Stop(once);
    pool.Pause(once);
    EXPECT_TRUE(pool.IsPlaying(looping));
    EXPECT_FALSE(pool.IsPaused(looping));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(pool.IsPlaying(looping));
}

TEST_F(MixerSoundPoolTest, AFullPoolGivesWayByPriorityThenAge) {
    MixerSoundPool pool(mixer, 2);
    const int loop = pool.Load(Clip("ambient01"));
    const int a = pool.Play(loop, 1, -1, 1, -1, 1);
    // The fourth argument is the priority and -1 in the fifth loops the clip. The pool is now full
    // with a at 1 and b at 2, so a request at 0 is refused, while one at 1 takes the place of a
    // and leaves b alone.
    const int b = pool.Play(loop, 1, -1, 2, -1, 1);
    // Lower than everything playing: not started.
    EXPECT_EQ(pool.Play(loop, 1, -1, 0, -1, 1), 0);
    EXPECT_TRUE(pool.IsPlaying(a));
    // Equal to the lowest: the lowest gives way.
    const int c = pool.Play(loop, 1, -1, 1, -1, 1);
    EXPECT_GT(c, 0);
    EXPECT_FALSE(pool.IsPlaying(a));
    EXPECT_TRUE(pool.IsPlaying(b));
    EXPECT_TRUE(pool.IsPlaying(c));
    // Two pools (a second sound manager on its way out) keep to their own channels.
    MixerSoundPool other(mixer, 2);
    // Streams b and c fill the first pool's two channels, so a third start on the same mixer would
    // push one out if the pools shared channels.
    const int o = other.Play(other.Load(Clip("ambient01")), 1, -1, 1, -1, 1);
    EXPECT_TRUE(other.IsPlaying(o));
    EXPECT_TRUE(pool.IsPlaying(b));
    EXPECT_TRUE(pool.IsPlaying(c));
}

TEST_F(MixerSoundPoolTest, EngineSourcesPlayClipsByIdAndLoopUntilStopped) {
    MixerAudio audio(mixer);
    const auto ambient = audio.Play("ambient01", 0.5f, true);
    const auto button = audio.Play("button2", 1.0f, false);
    ASSERT_NE(ambient, 0u);
    ASSERT_NE(button, 0u);
    EXPECT_TRUE(audio.IsPlaying(ambient));
    // The one-shot must end by itself while the loop started before it plays on.
    EXPECT_TRUE(Eventually([&] { return !audio.IsPlaying(button); }));
    audio.SetVolume(ambient, 0.0f);
    EXPECT_TRUE(audio.IsPlaying(ambient)) << "a muted loop goes on";
    audio.Stop(ambient);
    EXPECT_FALSE(audio.IsPlaying(ambient));
    EXPECT_EQ(audio.Play("no_such_clip", 1, false), 0u);
    // Joined to the sounds directory this would lead to an existing file, so the 0 shows that the
    // id itself is refused.
    EXPECT_EQ(audio.Play("../sounds/button2", 1, false), 0u) << "clip ids are names, not paths";
}

TEST(MixerSilent, WithoutADeviceEverythingIsQuietAndNothingBreaks) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied because the setenv below may invalidate the pointer getenv returned. From then on the
    // pointer is only compared with null, to tell an unset variable from a set one.
    const std::string saved = old != nullptr ? old : "";
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    {
        // The variable has to be changed before the mixer is built, and the inner scope destroys
        // mixer, pool and audio before it is restored.
        auto mixer = std::make_shared<Mixer>();
        EXPECT_FALSE(mixer->Available());
        MixerSoundPool pool(mixer, 2);
        const int button = pool.Load(Clip("button2"));
        // Loading works without a device: good files get ids, bad ones are still refused and
        // lengths are known.
        EXPECT_GE(button, 1);
        EXPECT_EQ(pool.Load("/nonexistent/x.wav"), -1);
        EXPECT_NEAR(mixer->SampleSeconds(0), 0.085, 0.01);
        // The caller still gets a usable stream id, though the stream never counts as playing.
        const int s = pool.Play(button, 1, -1, 1, 0, 1);
        EXPECT_GT(s, 0);
        EXPECT_FALSE(pool.IsPlaying(s));
        pool.SetVolume(s, 0, -1);
        pool.Pause(s);
        pool.Stop(s);
        MixerAudio audio(mixer);
        const auto loop = audio.Play("ambient01", 1, true);
        EXPECT_TRUE(audio.IsPlaying(loop)) << "a silent loop still counts as playing";
        // A one-shot counts as finished at once, so code waiting for its end does not hang.
        EXPECT_FALSE(audio.IsPlaying(audio.Play("button2", 1, false)));
    }
    if (old != nullptr)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace vp::sdl
