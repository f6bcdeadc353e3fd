#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>

namespace vp {

// The analytics events the game reports. Each constant holds the event token of the
// attribution account: six lower-case letters or digits, one per event. The tokens are
// configuration, with fixed defaults until the configuration sets its own.
// AnalyticsHandlerAttribution derives from this class, so the constants read as
// AnalyticsHandlerAttribution::HANDS_PLAYED.
class AnalyticsEventCatalogue {
  public:
    static std::string DOUBLE_HANDS_PLAYED;
    static std::string HANDS_PLAYED;
    static std::string ADD_COINS_BUTTON_GAMEPLAY_PAGE;
    static std::string ADD_COINS_BUTTON_GAMES_PAGE;
    static std::string BONUS_COLLECTED;
    static std::string NOT_ENOUGH_CREDITS_POPUP;
    static std::string NOTIFICATION_1_WEEK;
    static std::string NOTIFICATION_2_WEEKS;
    static std::string NOTIFICATION_3_WEEKS;
    static std::string NOTIFICATION_4_WEEKS;
    static std::string NOTIFICATION_24_HOURS;
    static std::string NOTIFICATION_48_HOURS;
    static std::string NOTIFICATION_72_HOURS;
    static std::string NOTIFICATION_COLLECT_BONUS;
    static std::string NUMBER_OF_SOCIAL_FRIENDS_INVITED;
    static std::string PLAYERS_INVITING_SOCIAL_FRIENDS;
    static std::string REVIEW_ENJOYING_NOT_REALLY;
    static std::string REVIEW_ENJOYING_YES;
    static std::string VIDEOS_INITIATED;
    static std::string XPM_BUTTON_GAMES_PAGE;
    static std::string XPM_BUTTON_HOME_PAGE;
    static std::string NOTIFICATIONS_OPTIONS_OFF;
    static std::string NOTIFICATIONS_PERMISSION_OFF;

    struct Entry {
        std::string_view name;  // "HANDS_PLAYED"
        std::string* token;
    };
    // The 23 events in declaration order.
    static std::span<const Entry> All();
    // The catalogue name of a token ("HANDS_PLAYED"), or empty when no event has it.
    static std::string_view NameOfToken(std::string_view token);
    // Sets the tokens named in the map (by event name). Every token must be six lower-case
    // letters or digits and all 23 must stay distinct; otherwise nothing changes and the
    // reason is returned.
    static std::string Configure(const std::map<std::string, std::string>& tokens);
    // The reason Configure would give for these tokens, changing nothing ("" when none).
    static std::string Check(const std::map<std::string, std::string>& tokens);
    // Puts the defaults back. It stays because the tokens are process-wide: the catalogue sits
    // in the core, below the engine, so a run cannot keep them in its context. The start-up's
    // slot that configured them calls this when that context goes (a test that configures them
    // by hand puts them back itself).
    static void ResetToDefaults();
    static bool IsValidToken(std::string_view token);
};

}  // namespace vp
