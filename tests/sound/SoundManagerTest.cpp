/*
 * Drives SoundManager on a headless engine to pin down its two ways of making sound: one-shots go
 * to a native sound pool, while the ambient loop, and calls that pass true as their last argument,
 * go through the engine's audio. The fixture installs a small screen with three sources, runs a
 * frame and keeps pointers to the manager and the recording pool. The tests then call the manager
 * and read back what the pool, the engine's audio or the source holds.
 */
#include "sound/SoundManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "backends/headless/HeadlessDriver.h"
#include "engine/AudioSource.h"
#include "engine/Element.h"
#include "engine/EngineTestSupport.h"
#include "engine/Preferences.h"
#include "engine/SoundPool.h"
#include "support/ServiceHelpers.h"

namespace vp {
namespace {

// Each source has a volume of its own, so an expected 0.5, 0.8 or 0.4 points to one source. The id
// card1 differs from its clip card_click, which keeps ids and file names apart.
constexpr const char* kScreen = R"({"screen": "sounds", "elements": [
  {"name": "SoundManager", "components": [{"type": "SoundManager"}], "children": [
    {"name": "button2", "components": [{"type": "AudioSource", "fields": {"clip": "button2", "volume": 0.5}}]},
    {"name": "card1", "components": [{"type": "AudioSource", "fields": {"clip": "card_click", "volume": 0.8}}]},
    {"name": "ambient01", "components": [{"type": "AudioSource", "fields": {"clip": "ambient01", "volume": 0.4, "loop": true}}]}
  ]}
]})";

class SoundManagerTest : public ::testing::Test {
  protected:
    // The manager and the pool are looked up only after the screen is installed and a frame has
    // run. A failed ASSERT here skips the test body, so the tests use both pointers unchecked.
    void SetUp() override {
        Preferences::OpenInMemory();
        test::Install(driver, kScreen, "sounds");
        driver.Frames(1);
        manager = SoundManager::instance();
        ASSERT_NE(manager, nullptr);
        pool = RecordingSoundPool::Latest();
        ASSERT_NE(pool, nullptr);
    }

    HeadlessDriver driver{0.01};
    SoundManager* manager = nullptr;
    RecordingSoundPool* pool = nullptr;
};

TEST_F(SoundManagerTest, EveryClipButTheAmbientLoopIsLoadedOnceIntoThePool) {
    EXPECT_EQ(pool->maxStreams, 3);
    ASSERT_EQ(pool->samples.size(), 2u);
    // Files are named after the clip, not after the sound id.
    EXPECT_EQ(std::filesystem::path(pool->samples[0].path).filename(), "button2.wav");
    EXPECT_EQ(std::filesystem::path(pool->samples[1].path).filename(), "card_click.wav");
    EXPECT_EQ(std::filesystem::path(pool->samples[1].path).parent_path().filename(), "sounds");
    // -1 means no stream: button2 is loaded but has not been played, and the ambient loop is not
    // in the pool.
    EXPECT_EQ(manager->StreamIdOf("button2"), -1);
    EXPECT_EQ(manager->StreamIdOf("ambient01"), -1);
    // The manager outlives the screen.
    EXPECT_EQ(manager->element().OwnerScreen(), nullptr);
}

TEST_F(SoundManagerTest, OneShotsPlayThroughThePoolAtTheSourcesVolume) {
    manager->PlaySound("card1");
    ASSERT_EQ(pool->playbacks.size(), 1u);
    const auto& p = pool->playbacks[0];
    EXPECT_FLOAT_EQ(p.leftVolume, 0.8f);
    EXPECT_FLOAT_EQ(p.rightVolume, -1.0f);
    EXPECT_EQ(p.priority, 1);
    EXPECT_EQ(p.loop, 0);
    EXPECT_FLOAT_EQ(p.rate, 1.0f);
    EXPECT_EQ(manager->StreamIdOf("card1"), p.streamId);
    EXPECT_TRUE(driver.Audio().Plays().empty());  // not through the engine's audio
}

TEST_F(SoundManagerTest, SettingsFactorsApplyToEffectsAndTheAmbientLoop) {
    struct Case {
        float sound;
        float ambient;
        float effectVolume;
        float ambientVolume;
    };
    // The cases run in turn on one manager, so the last one also shows that factors scale the
    // source's own volume and do not build up: after 0 and 0, factors of 1 bring back 0.5 and 0.4.
    for (const Case& c : {Case{1, 0, 0.5f, 0.0f}, Case{0, 1, 0.0f, 0.4f}, Case{0, 0, 0, 0},
                          Case{1, 1, 0.5f, 0.4f}}) {
        manager->ChangeVolumeAll(c.sound);
        // Set after the factor for all sounds, so that the ambient one decides: in the second case
        // 0 for all and then 1 for ambient leaves the loop at 0.4.
        manager->ChangeVolumeSound(SoundManager::AMBIENT, c.ambient);
        manager->PlaySound("button2");
        EXPECT_FLOAT_EQ(pool->playbacks.back().leftVolume, c.effectVolume);
        EXPECT_FLOAT_EQ(manager->Source(SoundManager::AMBIENT)->Volume(), c.ambientVolume);
    }
}

TEST_F(SoundManagerTest, OnlyTheLatestStreamOfAnIdCanBeStoppedPausedOrChanged) {
    manager->PlaySound("button2");
    manager->PlaySound("button2");
    ASSERT_EQ(pool->playbacks.size(), 2u);
    const int second = pool->playbacks[1].streamId;
    manager->StopSound("button2");
    manager->PauseSound("button2");
    manager->ChangeVolumeSound("button2", 0.0f);
    // The pause and the volume change still reach the stream after the stop, so stopping does not
    // forget its id.
    ASSERT_EQ(pool->streamCalls.size(), 3u);
    for (const auto& call : pool->streamCalls) EXPECT_EQ(call.streamId, second);
    EXPECT_EQ(pool->streamCalls[0].op, RecordingSoundPool::StreamOp::Stop);
    EXPECT_EQ(pool->streamCalls[1].op, RecordingSoundPool::StreamOp::Pause);
    EXPECT_FLOAT_EQ(pool->streamCalls[2].leftVolume, 0.0f);
    EXPECT_FLOAT_EQ(pool->streamCalls[2].rightVolume, -1.0f);
}

TEST_F(SoundManagerTest, VolumeOfAnIdNeverPlayedNativelyChangesOnlyItsSource) {
    manager->ChangeVolumeSound("card1", 0.5f);
    EXPECT_TRUE(pool->streamCalls.empty());
    // The factor scales the source's volume: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(manager->Source("card1")->Volume(), 0.4f);
}

TEST_F(SoundManagerTest, AmbientLoopsThroughTheEngine) {
    manager->LoopSound(SoundManager::AMBIENT);
    ASSERT_EQ(driver.Audio().Plays().size(), 1u);
    EXPECT_TRUE(driver.Audio().Plays()[0].loop);
    EXPECT_FLOAT_EQ(driver.Audio().Plays()[0].volume, 0.4f);
    EXPECT_TRUE(manager->IsPlaying(SoundManager::AMBIENT));
    EXPECT_TRUE(pool->playbacks.empty());
    // The engine path of a one-shot plays the source once.
    manager->PlaySound("button2", true);
    EXPECT_FALSE(driver.Audio().Plays().back().loop);
    manager->StopSound(SoundManager::AMBIENT, true);
    EXPECT_FALSE(manager->IsPlaying(SoundManager::AMBIENT));
}

TEST_F(SoundManagerTest, DelayedPlaybackWaitsGameTime) {
    manager->PlaySoundWithDelay("card1", 0.1f);
    EXPECT_TRUE(pool->playbacks.empty());
    driver.Seconds(0.05);
    EXPECT_TRUE(pool->playbacks.empty());
    // 0.05 s falls short of the 0.1 s delay; 0.07 s more makes 0.12 s, two frames past it.
    driver.Seconds(0.07);
    EXPECT_EQ(pool->playbacks.size(), 1u);
}

TEST_F(SoundManagerTest, UnknownIdsAreReportedAndIgnored) {
    test::LogCapture log;
    manager->PlaySound("nope");
    manager->ChangeVolumeSound("nope", 1.0f);
    EXPECT_TRUE(pool->playbacks.empty());
    EXPECT_FALSE(log.Lines().empty());
}

TEST_F(SoundManagerTest, ALaterManagerRemovesItself) {
    SoundManager* first = manager;
    // Loading the same screen again brings in a second SoundManager while the first, which
    // outlives its screen, is still there.
    test::Install(driver, kScreen, "sounds");
    driver.Frames(2);
    EXPECT_EQ(SoundManager::instance(), first);
    int managers = 0;
    // A manager belongs to no screen, so it is counted among the engine's surviving elements.
    driver.GetEngine().Surviving().ForEach([&](Element& e) {
        if (e.GetComponent<SoundManager>() != nullptr) ++managers;
    });
    EXPECT_EQ(managers, 1);
    // The copy made no pool of its own; the first one's still plays.
    EXPECT_EQ(RecordingSoundPool::Latest(), pool);
    first->PlaySound("button2");
    EXPECT_EQ(pool->playbacks.size(), 1u);
}

}  // namespace
}  // namespace vp
