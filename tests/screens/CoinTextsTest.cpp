/*
 * Checks the coin wording that players read: the received-coins sentence, with digits grouped by
 * the current culture, and the bonus button's two captions.
 */
#include <gtest/gtest.h>

#include "engine/Culture.h"
#include "screens/ModeSelection.h"
#include "screens/UIGotCoinsPopup.h"

namespace vp {
namespace {

TEST(CoinTexts, CoinsReceivedCarryTheCulturesDigitGrouping) {
    struct Case {
        const char* culture;
        long long coins;
        const char* text;
    };
    const Case cases[] = {
        {"en-US", 500, "You just received 500 Coins."},
        {"en-US", 1000, "You just received 1,000 Coins."},
        {"de-DE", 1000, "You just received 1.000 Coins."},
        {"en-US", 1234567, "You just received 1,234,567 Coins."},
    };
    for (const Case& c : cases) {
        Culture::Set(c.culture);
        EXPECT_EQ(UIGotCoinsPopup::Text(c.coins), c.text) << c.culture;
    }
    // The culture is shared static state, so en-US is put back for later tests.
    Culture::Set("en-US");
}

TEST(CoinTexts, BonusButtonShowsTheOfferOrTheCountdown) {
    EXPECT_EQ(ModeSelection::BonusButtonText(0), "COLLECT\n500 COINS");
    // 14399 is one second short of four hours: 3 * 3600 + 59 * 60 + 59.
    EXPECT_EQ(ModeSelection::BonusButtonText(14399), "NEXT BONUS:\n3h 59m 59s");
}

}  // namespace
}  // namespace vp
