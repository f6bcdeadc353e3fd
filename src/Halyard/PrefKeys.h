#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Preferences.h"

namespace vp {

// Every key the game keeps in the preference store, with its type. An absent integer reads 0
// and an absent string reads ""; no read passes a default of its own. Each accessor is named
// exactly as its key.
struct IntPref {
    std::string_view key;
    std::int32_t Get() const { return Preferences::GetInt(key); }
    void Set(std::int32_t value) const { Preferences::SetInt(key, value); }
};

struct StringPref {
    std::string_view key;
    std::string Get() const { return Preferences::GetString(key); }
    void Set(std::string_view value) const { Preferences::SetString(key, value); }
};

// A key made at run time ("ShowBadge_" + mode id).
struct DynamicIntPref {
    std::string key;
    std::int32_t Get() const { return Preferences::GetInt(key); }
    void Set(std::int32_t value) const { Preferences::SetInt(key, value); }
};

namespace PrefKeys {

// Bankroll and betting.
inline constexpr StringPref coins{"coins"};  // decimal text of the 64-bit bankroll; "" = never set
inline constexpr IntPref coinsPerBet{"coinsPerBet"};  // 0 = never chosen (the game uses 5)
// The bet last chosen, 1..5 credits, restored with the denomination; 0 = never chosen (bet 1).
inline constexpr IntPref betNumber{"betNumber"};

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
};
inline constexpr std::array<Entry, 26> ALL = {{
    {"coins", true},
    {"coinsPerBet", false},
    {"NumerOfStarts", false},
    {"ShowSessionInterstitial", false},
    {"fromGameScreen", false},
    {"firstStartupDateTime", true},
    {"lastStartupDateTime", true},
    {"debugmode", false},
    {"IsSoundOn", false},
    {"IsAmbientOn", false},
    {"ShowNotifications", false},
    {"TrainerActive", false},
    {"CoachMode", false},
    {"CoachWarnThreshold", false},
    {"trainerTooltipShowCounter", false},
    {"NumberOfPlays", false},
    {"PlayerHasSeenReviewPrompt", false},
    {"coinGiftFirstTimer", false},
    {"giftCountdownStartTime", true},
    {"secondsToWait", false},
    {"nextGiftAmountCoins", false},
    {"receivedGiftsCount", false},
    {"hasToTrackNotificationEvent", false},
    {"timeLastRewardAd", true},
    {"RegisteredNotifications", true},
    {"Show_Social_Tooltip", false},
}};

}  // namespace PrefKeys

}  // namespace vp
