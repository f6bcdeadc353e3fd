// Two games in one process, each in its engine's own context: a bet and a deal in one take
// nothing from the other's bankroll, store or variant.
#include <gtest/gtest.h>

#include <memory>

#include "Halyard/PrefKeys.h"
#include "backends/headless/HeadlessDriver.h"
#include "engine/Culture.h"
#include "engine/EngineContext.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "game/GameCore.h"
#include "game/GameServices.h"
#include "platform/desktop/DesktopServices.h"
#include "variants/VariantCatalogue.h"

namespace vp {
namespace {

// Builds two complete games side by side and checks that a bet in one leaves the other's coins,
// stored preferences and paytable as they were. GameRound, PrefKeys, Culture and Random are named
// without an object, so the EngineContext in scope decides whose state they reach. Each GameRun
// therefore enters its own context for setup, and the test enters one again before reading that
// state. The driver is given its context at construction and is used outside a scope.
struct GameRun {
    explicit GameRun(const char* variant, const char* coins)
        : context(EngineContext::Make()), driver(0.01, context) {
        EngineContext::Scope in(*context);
        DesktopServices::Install(*context);
        Culture::Set("en-US");
        Random::Seed(3);
        PrefKeys::coins.Set(coins);
        GameServices::Set(GameServices::Quiet());
        GameRound::CurrentPaytable = VariantCatalogue::Create(variant);
        driver.LoadScreen("game");
    }
    // Must stay declared before driver: members are initialised in declaration order, and the
    // driver's constructor is handed this context.
    std::shared_ptr<EngineContext> context;
    HeadlessDriver driver;
};

TEST(TwoRunsTest, EachGameKeepsItsOwnBankrollStoreAndVariant) {
    GameRun jacks("JACKS OR BETTER", "1000");
    GameRun deuces("DEUCES WILD", "3000");
    ASSERT_EQ(jacks.driver.ScreenName(), "game");
    ASSERT_EQ(deuces.driver.ScreenName(), "game");
    EXPECT_EQ(jacks.driver.Text("ModeName"), "JACKS OR BETTER");
    EXPECT_EQ(deuces.driver.Text("ModeName"), "DEUCES WILD");

    ASSERT_TRUE(jacks.driver.Press("DealButton"));
    jacks.driver.Seconds(0.6);
    {
        EngineContext::Scope in(*jacks.context);
        EXPECT_EQ(GameRound::coins, 1000 - 5);
        EXPECT_EQ(PrefKeys::coins.Get(), "995");
    }
    {
        EngineContext::Scope in(*deuces.context);
        EXPECT_EQ(GameRound::coins, 3000);
        EXPECT_EQ(PrefKeys::coins.Get(), "3000");
        EXPECT_EQ(std::string(GameRound::CurrentPaytable->modeName), "DEUCES WILD");
    }
    // Credits are coins divided by the coin value of 5: 3000 / 5 = 600 here, and 995 / 5 = 199
    // below.
    EXPECT_EQ(deuces.driver.Text("CreditsText"), "CREDIT 600");
    EXPECT_EQ(jacks.driver.Text("CreditsText"), "CREDIT 199");
}

}  // namespace
}  // namespace vp
