/*
 * Expands a single list of event names and default tokens into the string definitions, the lookup
 * entries and the table of defaults, so that an index means the same event in both tables. The
 * entries point at the live strings, so lookups follow the current configuration. Check and
 * Configure share one validation that works on a copy, and Configure writes the copy back only
 * when it passes.
 */
#include "events/AnalyticsEventCatalogue.h"

#include <array>
#include <set>

namespace vp {

namespace {

using C = AnalyticsEventCatalogue;

// A new event takes an item here and a static string of the same name in the class; both tables
// take their size and order from this list.
#define VP_EVENTS(X)                                                                               \
    X(DOUBLE_HANDS_PLAYED, "vp0001")                                                               \
    X(HANDS_PLAYED, "vp0002")                                                                      \
    X(ADD_COINS_BUTTON_GAMEPLAY_PAGE, "vp0003")                                                    \
    X(ADD_COINS_BUTTON_GAMES_PAGE, "vp0004") X(BONUS_COLLECTED, "vp0005")                          \
        X(NOT_ENOUGH_CREDITS_POPUP, "vp0006") X(NOTIFICATION_1_WEEK, "vp0007")                     \
            X(NOTIFICATION_2_WEEKS, "vp0008") X(NOTIFICATION_3_WEEKS, "vp0009")                    \
                X(NOTIFICATION_4_WEEKS, "vp0010") X(NOTIFICATION_24_HOURS, "vp0011")               \
                    X(NOTIFICATION_48_HOURS, "vp0012") X(NOTIFICATION_72_HOURS, "vp0013")          \
                        X(NOTIFICATION_COLLECT_BONUS, "vp0014")                                    \
                            X(NUMBER_OF_SOCIAL_FRIENDS_INVITED, "vp0015")                          \
                                X(PLAYERS_INVITING_SOCIAL_FRIENDS, "vp0016") X(                    \
                                    REVIEW_ENJOYING_NOT_REALLY, "vp0017")                          \
                                    X(REVIEW_ENJOYING_YES, "vp0018") X(VIDEOS_INITIATED, "vp0019") \
                                        X(XPM_BUTTON_GAMES_PAGE, "vp0020")                         \
                                            X(XPM_BUTTON_HOME_PAGE, "vp0021")                      \
                                                X(NOTIFICATIONS_OPTIONS_OFF, "vp0022")             \
                                                    X(NOTIFICATIONS_PERMISSION_OFF, "vp0023")

#define VP_DEFINE(Name, Default) std::string C::Name{Default};
}  // namespace
// The definitions stand outside the unnamed namespace because a static member must be defined in a
// namespace that encloses its class.
VP_EVENTS(VP_DEFINE)
namespace {
#undef VP_DEFINE

// The name is made from the identifier itself, so text and member cannot drift apart: HANDS_PLAYED
// gives "HANDS_PLAYED" and the address of C::HANDS_PLAYED.
#define VP_ENTRY(Name, Default) C::Entry{#Name, &C::Name},
const std::array kEntries = {VP_EVENTS(VP_ENTRY)};
#undef VP_ENTRY

#define VP_DEFAULT(Name, Default) std::string_view{Default},
// Kept apart from the strings because Configure overwrites those, and ResetToDefaults needs the
// first values.
constexpr std::array kDefaults = {VP_EVENTS(VP_DEFAULT)};
#undef VP_DEFAULT

}  // namespace

std::span<const AnalyticsEventCatalogue::Entry> AnalyticsEventCatalogue::All() {
    return kEntries;
}

std::string_view AnalyticsEventCatalogue::NameOfToken(std::string_view token) {
    // The live strings are compared, so a token that Configure has replaced no longer finds the
    // event it used to name.
    for (const Entry& e : kEntries) {
        if (*e.token == token) return e.name;
    }
    return {};
}

bool AnalyticsEventCatalogue::IsValidToken(std::string_view token) {
    if (token.size() != 6) return false;
    for (char c : token) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

namespace {

// The 23 tokens after the change, or the reason the change cannot be made.
std::string TokensAfter(const std::map<std::string, std::string>& tokens,
                        std::array<std::string, kEntries.size()>& next) {
    // Starting from the tokens in force lets the map name just some of the events; the rest keep
    // theirs and still take part in the distinctness test.
    for (std::size_t i = 0; i < kEntries.size(); ++i) next[i] = *kEntries[i].token;
    for (const auto& [name, token] : tokens) {
        std::size_t i = 0;
        while (i < kEntries.size() && kEntries[i].name != name) ++i;
        if (i == kEntries.size()) return "unknown analytics event \"" + name + "\"";
        if (!AnalyticsEventCatalogue::IsValidToken(token)) {
            return "event token of " + name + " must be six lower-case letters or digits";
        }
        next[i] = token;
    }
    // Tested after the whole map is applied, so two events can swap tokens in one call. With the
    // defaults in force, giving HANDS_PLAYED "vp0001" alone leaves 22 distinct tokens out of 23
    // and is refused.
    std::set<std::string> seen(next.begin(), next.end());
    if (seen.size() != next.size()) return "event tokens must be distinct";
    return {};
}

}  // namespace

std::string AnalyticsEventCatalogue::Check(const std::map<std::string, std::string>& tokens) {
    std::array<std::string, kEntries.size()> next;
    return TokensAfter(tokens, next);
}

std::string AnalyticsEventCatalogue::Configure(const std::map<std::string, std::string>& tokens) {
    std::array<std::string, kEntries.size()> next;
    std::string problem = TokensAfter(tokens, next);
    if (!problem.empty()) return problem;
    for (std::size_t i = 0; i < kEntries.size(); ++i) *kEntries[i].token = next[i];
    return {};
}

void AnalyticsEventCatalogue::ResetToDefaults() {
    for (std::size_t i = 0; i < kEntries.size(); ++i)
        *kEntries[i].token = std::string(kDefaults[i]);
}

}  // namespace vp
