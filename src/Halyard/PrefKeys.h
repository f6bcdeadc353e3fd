#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/PrefKey.h"
#include "engine/Preferences.h"

namespace vp {

// Every key the game keeps in the preference store, with its type. An absent integer reads 0
// and an absent string reads ""; no read passes a default of its own. Each key is named exactly
// as it is stored, and read and written as its own type: `PrefKeys::IsSoundOn.Get()`,
// `PrefKeys::coins.Set(text)`.
using IntPref = PrefKey<std::int32_t>;
using StringPref = PrefKey<std::string>;

// A key made at run time ("ShowBadge_" + mode id): it owns its name.
struct DynamicIntPref {
    std::string key;
    // The key refers to the name held here, so only a kept DynamicIntPref gives it.
    IntPref Key() const& { return IntPref::Raw(key); }
    IntPref Key() const&& = delete;
    std::int32_t Get() const { return Key().Get(); }
    void Set(std::int32_t value) const { Key().Set(value); }
};

namespace PrefKeys {

// Bankroll and betting.
inline constexpr StringPref coins{"coins"};  // decimal text of the 64-bit bankroll; "" = never set
inline constexpr IntPref coinsPerBet{"coinsPerBet"};  // 0 = never chosen (the game uses 5)
// The bet last chosen, 1..5 credits, restored with the denomination; 0 = never chosen (bet 1).
inline constexpr IntPref betNumber{"betNumber"};

// The round in play: the stake taken and, once dealt, the hand, the pile and the holds (a
// RoundRecord's text); "" when no stake is at risk. Written together with "coins". A round of
// another variant waits under "roundWaiting_" and its variant's class name (a name made at run
// time, see GameRound).
inline constexpr StringPref roundInPlay{"roundInPlay"};

// Launches and runs.
inline constexpr IntPref NumerOfStarts{"NumerOfStarts"};
inline constexpr IntPref ShowSessionInterstitial{"ShowSessionInterstitial"};
inline constexpr IntPref fromGameScreen{"fromGameScreen"};
inline constexpr StringPref firstStartupDateTime{"firstStartupDateTime"};
inline constexpr StringPref lastStartupDateTime{"lastStartupDateTime"};
inline constexpr IntPref debugmode{"debugmode"};

// Sound and options.
inline constexpr IntPref IsSoundOn{"IsSoundOn"};
inline constexpr IntPref IsAmbientOn{"IsAmbientOn"};
inline constexpr IntPref ShowNotifications{"ShowNotifications"};
inline constexpr IntPref TrainerActive{"TrainerActive"};
// The exact coach: 0 off, 1 a panel after the draw, 2 also a warning before a costly draw.
inline constexpr IntPref CoachMode{"CoachMode"};
// The warning's threshold: 0 any mistake, 1 over 0.1 credit, 2 over 1 credit.
inline constexpr IntPref CoachWarnThreshold{"CoachWarnThreshold"};

// Trainer hint and review prompt.
inline constexpr IntPref trainerTooltipShowCounter{"trainerTooltipShowCounter"};
inline constexpr IntPref NumberOfPlays{"NumberOfPlays"};
inline constexpr IntPref PlayerHasSeenReviewPrompt{"PlayerHasSeenReviewPrompt"};

// Coin gift.
inline constexpr IntPref coinGiftFirstTimer{"coinGiftFirstTimer"};
inline constexpr StringPref giftCountdownStartTime{"giftCountdownStartTime"};
inline constexpr IntPref secondsToWait{"secondsToWait"};
inline constexpr IntPref nextGiftAmountCoins{"nextGiftAmountCoins"};
inline constexpr IntPref receivedGiftsCount{"receivedGiftsCount"};
inline constexpr IntPref hasToTrackNotificationEvent{"hasToTrackNotificationEvent"};
inline constexpr StringPref timeLastRewardAd{"timeLastRewardAd"};

// Notifications and mode selection.
inline constexpr StringPref RegisteredNotifications{"RegisteredNotifications"};
inline constexpr IntPref Show_Social_Tooltip{"Show_Social_Tooltip"};
inline DynamicIntPref ShowBadge(std::string_view modeId) {
    return DynamicIntPref{"ShowBadge_" + std::string(modeId)};
}

// The game library: the last game opened there (a class name, or "file:" + the file name of
// one of the player's paytables), its order (1 = by return, 0 = by name) and the game the
// paytable editor copies (named as the last game is).
inline constexpr StringPref libraryLastGame{"libraryLastGame"};
inline constexpr IntPref librarySort{"librarySort"};
inline constexpr StringPref paytableEditorSource{"paytableEditorSource"};

// The fixed keys, for tools and tests that walk the whole store.
struct Entry {
    std::string_view key;
    bool isString;
    // The key read as either type (a walk that checks what each key holds).
    constexpr IntPref AsInt() const { return IntPref::Raw(key); }
    constexpr StringPref AsString() const { return StringPref::Raw(key); }
};
constexpr Entry Of(IntPref key) {
    return {key.Name(), false};
}
constexpr Entry Of(StringPref key) {
    return {key.Name(), true};
}
inline constexpr std::array<Entry, 26> ALL = {{
    Of(coins),
    Of(coinsPerBet),
    Of(NumerOfStarts),
    Of(ShowSessionInterstitial),
    Of(fromGameScreen),
    Of(firstStartupDateTime),
    Of(lastStartupDateTime),
    Of(debugmode),
    Of(IsSoundOn),
    Of(IsAmbientOn),
    Of(ShowNotifications),
    Of(TrainerActive),
    Of(CoachMode),
    Of(CoachWarnThreshold),
    Of(trainerTooltipShowCounter),
    Of(NumberOfPlays),
    Of(PlayerHasSeenReviewPrompt),
    Of(coinGiftFirstTimer),
    Of(giftCountdownStartTime),
    Of(secondsToWait),
    Of(nextGiftAmountCoins),
    Of(receivedGiftsCount),
    Of(hasToTrackNotificationEvent),
    Of(timeLastRewardAd),
    Of(RegisteredNotifications),
    Of(Show_Social_Tooltip),
}};

}  // namespace PrefKeys

}  // namespace vp
