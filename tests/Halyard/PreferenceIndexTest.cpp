#include <gtest/gtest.h>

#include "Halyard/FrameworkFixture.h"
#include "Halyard/PrefKeys.h"

namespace vp {
namespace {

class PreferenceIndexTest : public test::FrameworkTest {
  protected:
    // Every key of the index that is in the store holds its own type: an integer key reads
    // "" as a string and a string key reads 0 as an integer (nothing is converted).
    static void ExpectTypes() {
        for (const PrefKeys::Entry& e : PrefKeys::ALL) {
            if (!Preferences::HasKey(e.key)) continue;
            if (e.isString) {
                EXPECT_EQ(Preferences::GetInt(e.key), 0) << e.key << " is stored as an integer";
            } else {
                EXPECT_EQ(Preferences::GetString(e.key), "") << e.key << " is stored as a text";
            }
        }
    }
    void PlayHands(int n) {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(Driver().Press("DealButton").ok);
            Driver().Seconds(1.0);
            ASSERT_TRUE(Driver().Press("DealButton").ok);
            Driver().Seconds(4.0);
        }
    }
};

TEST_F(PreferenceIndexTest, KeysAreReadAndWrittenWithTheirTypesAndDefaults) {
    // A new install: every key is absent and reads as its default.
    for (const PrefKeys::Entry& e : PrefKeys::ALL) {
        EXPECT_FALSE(Preferences::HasKey(e.key)) << e.key;
        EXPECT_EQ(Preferences::GetInt(e.key), 0) << e.key;
        EXPECT_EQ(Preferences::GetString(e.key), "") << e.key;
    }
    EXPECT_EQ(PrefKeys::ShowBadge("deuces").Get(), 0);

    // A first run on the game screen.
    Start(ConfigurationFile::Defaults());
    Frames(10);
    Driver().LoadScreen("game");
    // The first gift is ready at once; the player closes its popup to reach the table.
    ASSERT_TRUE(Driver().Visible("BonusCoinsPopup"));
    ASSERT_TRUE(Driver().Press("BonusCoinsCloseButton").ok);
    EXPECT_EQ(PrefKeys::coins.Get(), "2000");
    EXPECT_EQ(PrefKeys::RegisteredNotifications.Get(), "");
    EXPECT_TRUE(Preferences::HasKey("RegisteredNotifications"));
    PlayHands(2);
    EXPECT_EQ(PrefKeys::NumberOfPlays.Get(), 2);
    EXPECT_EQ(PrefKeys::ShowSessionInterstitial.Get(), 0);
    EXPECT_EQ(Driver().Find("AdOverlay"), nullptr) << "no interstitial before the eighth run";
    ASSERT_TRUE(Driver().Press("MenuButton").ok);
    EXPECT_EQ(PrefKeys::fromGameScreen.Get(), 1);
    ExpectTypes();

    // A later run, the eighth, with its first-start values: the game screen shows this run's
    // interstitial once.
    FreshProcess();
    PrefKeys::NumerOfStarts.Set(8);
    PrefKeys::ShowSessionInterstitial.Set(1);
    PrefKeys::fromGameScreen.Set(0);
    Start(ConfigurationFile::Defaults());
    Frames(10);
    Driver().LoadScreen("game");
    EXPECT_EQ(PrefKeys::ShowSessionInterstitial.Get(), 0);
    EXPECT_NE(Driver().Find("AdOverlay"), nullptr);
    ASSERT_TRUE(Driver().Press("AdOverlay/CloseButton").ok);
    Frames(3);
    EXPECT_EQ(Driver().Find("AdOverlay"), nullptr);
    EXPECT_EQ(PrefKeys::NumberOfPlays.Get(), 2);
    ExpectTypes();
}

}  // namespace
}  // namespace vp
