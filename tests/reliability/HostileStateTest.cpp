// Damaged and hostile state: whatever a player's machine holds (a broken store, an edited value,
// a date written under another culture, a hand-made configuration, screen or paytable file),
// the owning code says what is wrong in one clear line and goes on from a sound fallback.
// Each row of the table prepares the state, runs the code that reads it and names the line the
// log (or the error) must hold and the fallback that must follow.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "Halyard/FrameworkConfiguration.h"
#include "Halyard/HLYConfiguration.h"
#include "Halyard/PrefKeys.h"
#include "analysis/PaytableFile.h"
#include "backends/headless/HeadlessDriver.h"
#include "engine/Clock.h"
#include "engine/Culture.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Preferences.h"
#include "engine/Screen.h"
#include "game/GameRound.h"
#include "notifications/NotificationTracker.h"
#include "rewards/CoinGift.h"
#include "support/ServiceHelpers.h"

namespace vp {
namespace {

namespace fs = std::filesystem;

// Declared ahead of its definition because HostileCase::run takes a Hostile&, while the fixture in
// turn needs the complete HostileCase as its test parameter.
class Hostile;

// One row of the table: run produces a short text that is compared with fallback, and whatever
// gets reported on the way is searched for message. Both halves must hold, so a sound fallback
// reached in silence fails just as a clear message with a wrong fallback does.
struct HostileCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores, as GoogleTest demands of parameter names.
    const char* name;
    // Prepares the state and runs the code that reads it; returns the fallback it arrived at,
    // as a short text.
    std::function<std::string(Hostile&)> run;
    // Part of a warning or error line (or of the reported error) that must appear; "" when the
    // state is valid as it stands and nothing may be reported.
    std::string message;
    // Compared whole with the text run returns, unlike message, which is looked for as a part. A
    // change in the wording of a helper's result therefore has to be carried into its rows.
    std::string fallback;
};

// GoogleTest finds this by argument lookup when it prints a parameter. Without it a failing row
// would be shown as the raw bytes of the struct instead of its name.
void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

// Fixture whose helpers each put one kind of state in place, run the code that reads it and boil
// the outcome down to a text. They are public because the lambdas of the table call them from
// outside the class. Errors that arrive as a value or an exception go into reported_; the rest is
// picked up by the test's log capture.
class Hostile : public ::testing::TestWithParam<HostileCase> {
  public:
    // The same path serves the store that is written and damaged and the one Preferences opens
    // afterwards, so the reader meets exactly the altered bytes.
    fs::path StorePath() const { return dir_.Path() / "prefs.sqlite"; }
    fs::path File(const char* name) const { return dir_.Path() / name; }

    // A store that held a bankroll, closed, then damaged by the given change of its bytes.
    void DamagedStore(const std::function<void(std::string&)>& damage) {
        // SetUp has opened the in-memory store; it is closed first so that Preferences can be
        // opened on the file at the end.
        Preferences::Close();
        {
            // The inner scope ends the store's life before the file is read below; bytes taken
            // from a store still open might not hold all that was written.
            PreferenceStore store;
            store.Open(StorePath());
            // Both values differ from the fallbacks of 2000 and 5, so the result tells which
            // happened: "coins 12345, credit 25" means the store was read, "coins 2000, credit 5"
            // that it was given up.
            store.SetString("coins", "12345");
            store.SetInt("coinsPerBet", 25);
        }
        std::string bytes = test::ReadFile(StorePath());
        damage(bytes);
        test::WriteFile(StorePath(), bytes);
        Preferences::Open(StorePath().string());
    }

    // The bankroll and denomination the game screen starts with, from the store at its place.
    std::string LoadBankroll() {
        GameRound::LoadBankroll();
        // Reads the memory value and the stored text side by side, which also shows what was
        // written back: " 1500\n" must end as 1500 in both, and "abc" must leave "2000" in the
        // store rather than the bad text.
        return "coins " + std::to_string(GameRound::coins) + ", credit " +
               std::to_string(GameRound::coinsPerBet) + ", stored \"" + PrefKeys::coins.Get() +
               "\"";
    }

    // Writes to whichever store is open, which in these rows is the empty one from SetUp. A record
    // of a round set before this call stays in place and is read in the same load.
    std::string LoadBankrollWithCoins(const std::string& text) {
        PrefKeys::coins.Set(text);
        return LoadBankroll();
    }

    // The gift's countdown after a run that stored this start time (a four-hour wait).
    static std::string GiftWithStart(const std::string& text) {
        // All three keys must be stored before the countdown is asked for, since it is worked out
        // from them.
        PrefKeys::coinGiftFirstTimer.Set(1);
        PrefKeys::secondsToWait.Set(CoinGift::GIFT_SECONDS);
        PrefKeys::giftCountdownStartTime.Set(text);
        // With the clock at 05:26:40 in Berlin, a start at 4:00:00 AM is 5200 s old, which leaves
        // 14400 - 5200 = 9200 s. A start in 2250 lies about 7 billion seconds ahead, more than an
        // int holds, and must come out as 2147483647 instead of wrapping round.
        const int left = CoinGift::getInstance().getRemainingSeconds();
        return left == 0 ? "gift ready" : "gift in " + std::to_string(left) + " s";
    }

    // The notification table read back from this stored text: the ids kept, and what the
    // launch's clearing of the fired entries keeps and stores.
    static std::string NotificationsFrom(const std::string& text) {
        // The stored form is id$date, with a semicolon after each entry.
        PrefKeys::RegisteredNotifications.Set(text);
        NotificationTracker::LoadData();
        std::string ids;
        for (const auto& [id, when] : NotificationTracker::notificationTriggerDates)
            ids += std::to_string(id) + " ";
        // Must come after the first listing, because it removes entries from the same table. An
        // entry dated 1700 parses and so shows in ids, but has already fired and is missing from
        // pending.
        NotificationTracker::ClearRegisteredNotifications();
        std::string pending;
        for (const auto& [id, when] : NotificationTracker::notificationTriggerDates)
            pending += std::to_string(id) + " ";
        return "ids [" + ids + "], pending [" + pending + "]";
    }

    // What the framework starts with when given this configuration file: a file that cannot
    // be read, or that the start-up would stop at, is refused (as --config refuses it).
    std::string ConfigurationFrom(const std::string& text) {
        // Goes through a real file because the size limit and the parse errors belong to reading
        // it. A file can then fail in two places, and the returned text keeps them apart:
        // "refused" when Resolve throws, "refused at the start-up" when it reads well but FindStop
        // objects.
        test::WriteFile(File("config.json"), text);
        FrameworkConfiguration c;
        try {
            c = ConfigurationFile::Resolve(File("config.json"));
        } catch (const std::exception& e) {
            reported_ = e.what();
            return "refused";
        }
        // Reached with a file that could be read. For example "{}" is valid JSON and passes
        // Resolve, yet is stopped here for lack of its PlatformStringConfiguration.
        if (const auto stop = HLYConfiguration::FindStop(c)) {
            reported_ = stop->message;
            return "refused at the start-up";
        }
        const FrameworkConfiguration defaults = ConfigurationFile::Defaults();
        // "sections" means that at least one of the three is absent.
        std::string out = c.ads && c.analytics && c.platformStrings ? "all sections" : "sections";
        // The two null checks stand before the key comparison on purpose: a configuration may have
        // no ads section, and && then stops before the pointer is followed.
        const bool asDefaults = c.switches.Ads == defaults.switches.Ads &&
                                c.switches.Analytics == defaults.switches.Analytics &&
                                c.switches.Notifications == defaults.switches.Notifications &&
                                c.ads && defaults.ads &&
                                c.ads->adNetworkSdkKey == defaults.ads->adNetworkSdkKey;
        if (asDefaults) out += ", built-in values";
        return out;
    }

    // A screen from this text: how many elements it has, whether it failed as a whole, and
    // the number of problems it reported.
    static std::string ScreenFrom(const std::string& text) {
        const auto screen = ScreenLoader::LoadText("hostile", text, "hostile.json");
        int elements = 0;
        // A std::function rather than a plain lambda, since it has to call itself by name to go
        // down the tree.
        std::function<void(Element&)> count = [&](Element& e) {
            for (const auto& child : e.Children()) {
                ++elements;
                count(*child);
            }
        };
        // The root is passed in but not counted, so a screen whose element list is unusable gives
        // 0, while the error screen gives 1 for the element it holds.
        count(screen->Root());
        return std::string(screen->LoadFailed() ? "error screen" : "screen") + ", " +
               std::to_string(elements) + " elements";
    }

    // A screen file played for a few frames with a press on one of its buttons: whether its
    // components that could not start were switched off, and whether the press was refused.
    static std::string ScreenPlayed(const nlohmann::json& screen, const char* press) {
        // Starts the screen on an empty store, so that the press meets the same state on each run.
        Preferences::OpenInMemory();
        HeadlessDriver driver(0.05);
        driver.GetEngine().SetScreen(ScreenLoader::LoadJson("game", screen, "hostile.json"));
        // Frames run before the press so that the components have started, or failed to, by then;
        // those after it let the press take effect. Reaching the return at all shows that the
        // missing element threw nothing out of the engine.
        driver.Frames(3);
        const DriverResult pressed = driver.Press(press);
        driver.Frames(3);
        return std::string("screen played, ") + (pressed ? "pressed" : "press refused");
    }

    // The game screen's file with the named element taken out.
    static nlohmann::json GameScreenWithout(const std::string& name) {
        // The last argument lets the parser skip comments, which plain JSON would refuse; the one
        // before it keeps exceptions on, so a broken game screen file fails the test.
        nlohmann::json screen = nlohmann::json::parse(test::ReadFile(ScreenLoader::FileFor("game")),
                                                      nullptr, true, true);
        // Takes the list by reference and edits it in place. It goes through all levels and
        // removes each element of that name together with its children.
        std::function<void(nlohmann::json&)> drop = [&](nlohmann::json& list) {
            for (auto it = list.begin(); it != list.end();) {
                if (it->value("name", std::string()) == name) {
                    // Erasing invalidates the iterator, so the loop goes on from the one erase
                    // returns and skips the increment; stepping as well would pass over the next
                    // element.
                    it = list.erase(it);
                    continue;
                }
                if (it->contains("children")) drop((*it)["children"]);
                ++it;
            }
        };
        drop(screen["elements"]);
        return screen;
    }

    // A paytable file: its name when it loads, else the error line (also checked as the
    // message).
    std::string PaytableFrom(const std::string& text) {
        test::WriteFile(File("paytable.json"), text);
        const PaytableLoad load = LoadPaytableFile(File("paytable.json").string());
        if (load.paytable) return "loaded " + load.paytable->modeName;
        reported_ = load.error;
        // A name in the file may itself hold line breaks, so the error is checked for being a
        // single line; if one got through, the text would no longer match the row's "refused".
        return load.error.find('\n') == std::string::npos ? "refused" : "refused, on several lines";
    }

    // Empty unless the row went through ConfigurationFrom or PaytableFrom and was refused there.
    const std::string& Reported() const { return reported_; }

  protected:
    void SetUp() override {
        // Fixes the order of month and day: "12/23/2026 4:00:00 AM" is a date here, while
        // "23.12.2026 04:00:00" must be turned down.
        Culture::Set("en-US");
        Culture::SetTimeZone("Europe/Berlin");
        // The instant is 04:26:40 UTC, 05:26:40 in Berlin. The expected countdown of 9200 s
        // depends on both this value and the time zone above.
        Clock::SetFixed(Clock::TimePoint(std::chrono::seconds(1798000000)));  // 2026-12-23
        Preferences::OpenInMemory();
        // These are static and outlive a test. No row expects a bankroll of 0, so the number in a
        // result has to come from the load itself.
        GameRound::coins = 0;
        GameRound::coinsPerBet = 5;
    }
    void TearDown() override {
        // Done here because dir_ is destroyed after TearDown, and a store file inside it should no
        // longer be open by then.
        Preferences::Close();
        Culture::SetTimeZone("");
    }

    test::TempDir dir_;
    std::string reported_;
};

// The megabyte row uses 1 << 20 digits, 1048576 of them, and expects a message that begins with
// the digits yet stays under the test's line limit, so the value has to be cut short in the log.
std::string Digits(std::size_t n) {
    return std::string(n, '7');
}

// Each row is well formed by itself, so with 10000 of them it is the number of rows that the
// refusal names.
std::string Rows(int n) {
    std::string rows;
    for (int i = 0; i < n; ++i)
        rows += std::string(i == 0 ? "" : ",") +
                R"({"combination": "CCJacksOrBetter", "pays": [1, 2, 3, 4, 5]})";
    return rows;
}

// Gives balanced, valid JSON, so it is the depth that gets refused and not the syntax. Nested(1)
// is {"elements": [{"name": "e", "children": []}]}: the second loop closes the elements, the
// return closes the outer list and object.
std::string Nested(int depth) {
    std::string text = R"({"elements": [)";
    for (int i = 0; i < depth; ++i) text += R"({"name": "e", "children": [)";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text + "]}";
}

// Read as Berlin time, this is 21 h 33 min 20 s ahead of the clock, so an entry with this date has
// not fired yet and stays pending.
const std::string kGoodDate = "12/24/2026 3:00:00 AM";  // a day after the pinned clock

// An empty message is a demand too: that row fails on any warning or error. Rows that expect 2000
// coins cannot tell by the number alone whether it is the default or a refund, so the message has
// to.
const HostileCase kCases[] = {
    // --- the store file ---
    {"StoreTruncated",
     [](Hostile& h) {
         h.DamagedStore([](std::string& b) { b.resize(b.size() / 3); });
         return h.LoadBankroll();
     },
     "moved it aside", "coins 2000, credit 5, stored \"2000\""},
    {"StoreZeroed",
     [](Hostile& h) {
         h.DamagedStore([](std::string& b) { b.assign(b.size(), '\0'); });
         return h.LoadBankroll();
     },
     "moved it aside", "coins 2000, credit 5, stored \"2000\""},
    {"StoreRandomBytes",
     [](Hostile& h) {
         // The fixed seed gives the same bytes on each run, as the standard defines this
         // generator's output exactly.
         h.DamagedStore([](std::string& b) {
             std::mt19937 bits(11);
             for (char& c : b) c = static_cast<char>(bits());
         });
         return h.LoadBankroll();
     },
     "moved it aside", "coins 2000, credit 5, stored \"2000\""},
    {"StoreHeaderOnly",
     [](Hostile& h) {
         // SQLite's file header is 100 bytes long, so this leaves an intact header that promises
         // pages which are not there.
         h.DamagedStore([](std::string& b) { b.resize(100); });
         return h.LoadBankroll();
     },
     "moved it aside", "coins 2000, credit 5, stored \"2000\""},
    {"StoreEmptyFile",
     [](Hostile& h) {
         // SQLite takes a file of zero length for a new, empty database, so this is a first start
         // and not damage, and nothing may be reported.
         h.DamagedStore([](std::string& b) { b.clear(); });
         return h.LoadBankroll();
     },
     "", "coins 2000, credit 5, stored \"2000\""},
    {"StoreWithJunkWriteAheadLog",
     [](Hostile& h) {
         // Changes nothing: the helper is used here just to leave a good store on disk.
         h.DamagedStore([](std::string&) {});
         Preferences::Close();
         // SQLite checks the header of a write-ahead log and ignores one that is not valid, so the
         // junk beside the store must not cost the player the 12345 coins.
         test::WriteFile(h.StorePath().string() + "-wal", std::string(5000, '\x5a'));
         Preferences::Open(h.StorePath().string());
         return h.LoadBankroll();
     },
     "", "coins 12345, credit 25, stored \"12345\""},

    // --- the stored bankroll ---
    {"CoinsEmpty", [](Hostile& h) { return h.LoadBankrollWithCoins(""); }, "",
     "coins 2000, credit 5, stored \"2000\""},
    {"CoinsLetters", [](Hostile& h) { return h.LoadBankrollWithCoins("abc"); },
     "The stored bankroll \"abc\" is not a number", "coins 2000, credit 5, stored \"2000\""},
    {"CoinsPastTheLargestBankroll",
     [](Hostile& h) { return h.LoadBankrollWithCoins("99999999999999999999999"); },
     "is not a number", "coins 2000, credit 5, stored \"2000\""},
    {"CoinsNegative", [](Hostile& h) { return h.LoadBankrollWithCoins("-5"); }, "",
     "coins -5, credit 5, stored \"-5\""},
    {"CoinsWithSpacesAround", [](Hostile& h) { return h.LoadBankrollWithCoins(" 1500\n"); }, "",
     "coins 1500, credit 5, stored \"1500\""},
    {"CoinsWithSpaceInside", [](Hostile& h) { return h.LoadBankrollWithCoins("1 500"); },
     "The stored bankroll \"1 500\" is not a number", "coins 2000, credit 5, stored \"2000\""},
    {"CoinsFraction", [](Hostile& h) { return h.LoadBankrollWithCoins("12.50"); },
     "is not a number", "coins 2000, credit 5, stored \"2000\""},
    {"CoinsMegabyteOfDigits", [](Hostile& h) { return h.LoadBankrollWithCoins(Digits(1 << 20)); },
     "The stored bankroll \"7777777777", "coins 2000, credit 5, stored \"2000\""},
    {"DenominationNegative",
     [](Hostile& h) {
         PrefKeys::coinsPerBet.Set(-25);
         return h.LoadBankroll();
     },
     "is below one coin", "coins 2000, credit 5, stored \"2000\""},

    // --- the record of the round in play ---
    {"RoundRecordJunk",
     [](Hostile& h) {
         PrefKeys::roundInPlay.Set("{\"stake\": ");
         return h.LoadBankrollWithCoins("1975");
     },
     "cannot be read; it is dropped", "coins 1975, credit 5, stored \"1975\""},
    {"RoundRecordNegativeStake",
     [](Hostile& h) {
         // Valid JSON this time, but a negative stake must not be "returned", which would take 500
         // coins away.
         PrefKeys::roundInPlay.Set(R"({"stake": -500})");
         return h.LoadBankrollWithCoins("1975");
     },
     "cannot be read; it is dropped", "coins 1975, credit 5, stored \"1975\""},
    {"RoundRecordHugeStake",
     [](Hostile& h) {
         // The number is beyond a double (about 1.8e308), so the parser refuses the whole record
         // and no stake can be read from it: the bankroll stays at 1975.
         PrefKeys::roundInPlay.Set(R"({"stake": 1e400})");
         return h.LoadBankrollWithCoins("1975");
     },
     "cannot be read; it is dropped", "coins 1975, credit 5, stored \"1975\""},
    {"RoundRecordBadHand",
     [](Hostile& h) {
         // The hand is unreadable but the stake is not, so the stake comes back: 1975 + 25 = 2000.
         PrefKeys::roundInPlay.Set(R"({"stake": 25, "variant": "PTJacksOrBetter", "bet": 5,
                                    "coinsPerBet": 5, "hand": ["Zz", 7, null]})");
         return h.LoadBankrollWithCoins("1975");
     },
     "its stake of 25 coins is back in the bankroll", "coins 2000, credit 5, stored \"2000\""},

    // --- stored dates ---
    {"GiftStartInAnotherCulture",
     [](Hostile&) { return Hostile::GiftWithStart("23.12.2026 04:00:00"); },
     "is not a date of this culture", "gift ready"},
    {"GiftStartGarbage", [](Hostile&) { return Hostile::GiftWithStart("\xff\xfe yesterday;--"); },
     "is not a date of this culture", "gift ready"},
    {"GiftStartHuge", [](Hostile&) { return Hostile::GiftWithStart(std::string(100000, '9')); },
     "is not a date of this culture", "gift ready"},
    {"GiftStartFarPast", [](Hostile&) { return Hostile::GiftWithStart("1/1/1700 12:00:00 AM"); },
     "", "gift ready"},
    {"GiftStartFarFuture",
     [](Hostile&) { return Hostile::GiftWithStart("12/31/2250 11:59:59 PM"); }, "",
     "gift in 2147483647 s"},
    {"GiftStartValid", [](Hostile&) { return Hostile::GiftWithStart("12/23/2026 4:00:00 AM"); }, "",
     "gift in 9200 s"},

    // --- the notification table ---
    {"NotificationsJunk", [](Hostile&) { return Hostile::NotificationsFrom("junk"); },
     "RegisteredNotifications: entry \"junk\" does not parse", "ids [], pending []"},
    {"NotificationsSeparatorsOnly",
     [](Hostile&) { return Hostile::NotificationsFrom(";;$;$$;3$;$" + kGoodDate + ";"); },
     "does not parse", "ids [], pending []"},
    {"NotificationsIdOutOfRange",
     [](Hostile&) { return Hostile::NotificationsFrom("99999999999$" + kGoodDate + ";"); },
     "does not parse", "ids [], pending []"},
    {"NotificationsOneGoodAmongJunk",
     [](Hostile&) {
         // The message names the last entry, which shows that reading goes on past the bad first
         // one and the good second one.
         return Hostile::NotificationsFrom("x$y;2$" + kGoodDate + ";5$23.12.2026 04:00:00;");
     },
     "entry \"5$23.12.2026 04:00:00\" does not parse", "ids [2 ], pending [2 ]"},
    {"NotificationsFarFuture",
     [](Hostile&) { return Hostile::NotificationsFrom("4$12/31/2250 11:59:59 PM;"); }, "",
     "ids [4 ], pending [4 ]"},
    {"NotificationsFarPast",
     [](Hostile&) { return Hostile::NotificationsFrom("6$1/1/1700 12:00:00 AM;"); }, "",
     "ids [6 ], pending []"},

    // --- the configuration file ---
    {"ConfigurationNotJson", [](Hostile& h) { return h.ConfigurationFrom("{\"Ads\": tru"); },
     "not JSON", "refused"},
    {"ConfigurationAList", [](Hostile& h) { return h.ConfigurationFrom("[1, 2]"); },
     "expected an object, found a list", "refused"},
    {"ConfigurationWrongType",
     [](Hostile& h) { return h.ConfigurationFrom(R"({"HLYConfiguration": {"Ads": "yes"}})"); },
     "Ads not found in HLYConfiguration", "refused"},
    {"ConfigurationNumberForText",
     [](Hostile& h) {
         return h.ConfigurationFrom(R"({"AdConfiguration": {"adNetworkSdkKey": 12}})");
     },
     "adNetworkSdkKey not found in AdConfiguration", "refused"},
    {"ConfigurationNumberOutOfRange",
     [](Hostile& h) {
         // Fits a double, so it passes the parser and is caught by the range check; the 1e999 row
         // further down already fails in the parser.
         return h.ConfigurationFrom(
             R"({"desktop": {"adOverlay": {"interstitialSeconds": 1e300}}})");
     },
     "expected a number from -1 to 3600", "refused"},
    {"ConfigurationHugeString",
     [](Hostile& h) {
         // Half a megabyte stays below the size limit, so the refusal comes from the value and not
         // from the file's length.
         return h.ConfigurationFrom(R"({"desktop": {"runtimePlatform": ")" +
                                    std::string(1 << 19, 'A') + "\"}}");
     },
     "runtimePlatform not found in desktop", "refused"},
    {"ConfigurationPastTheSizeCap",
     [](Hostile& h) {
         // The text alone is 1048576 bytes and the JSON around it adds 16, which takes the file
         // just past the limit.
         return h.ConfigurationFrom(R"({"_comment": ")" + std::string(1 << 20, 'A') + "\"}");
     },
     "larger than 1 MB", "refused"},
    {"ConfigurationNumberPastDouble",
     [](Hostile& h) {
         return h.ConfigurationFrom(
             R"({"desktop": {"adOverlay": {"interstitialSeconds": 1e999}}})");
     },
     "number overflow", "refused"},
    {"ConfigurationMissingKeys", [](Hostile& h) { return h.ConfigurationFrom("{}"); },
     "PlatformStringConfiguration not found beside HLYConfiguration", "refused at the start-up"},
    {"ConfigurationRepeatedStringId",
     [](Hostile& h) {
         return h.ConfigurationFrom(R"({"PlatformStringConfiguration": {"stringData": [
             {"id": "storeURL"}, {"id": "storeURL"}]}})");
     },
     "An item with the same key has already been added. Key: storeURL", "refused at the start-up"},
    {"ConfigurationOnlyPlatformStrings",
     [](Hostile& h) {
         return h.ConfigurationFrom(
             R"({"PlatformStringConfiguration": {"stringData": [{"id": "storeURL"}]}})");
     },
     "", "sections"},
    {"ConfigurationEmptyFile", [](Hostile& h) { return h.ConfigurationFrom(""); }, "not JSON",
     "refused"},

    // --- screen files ---
    {"ScreenMissingTemplate",
     [](Hostile&) {
         return Hostile::ScreenFrom(R"({"elements": [{"name": "Row", "use": "NoSuchRow"}]})");
     },
     "names no template defined above it", "screen, 1 elements"},
    {"ScreenTemplateCycle",
     [](Hostile&) {
         // A template may use just those defined before it, so A already fails on B and the cycle
         // is never followed. The element itself is still made, without its template.
         return Hostile::ScreenFrom(R"({"templates": [{"name": "A", "use": "B"},
                                                      {"name": "B", "use": "A"}],
                                       "elements": [{"name": "Row", "use": "A"}]})");
     },
     "names no template defined above it", "screen, 1 elements"},
    {"ScreenTemplateUsesItself",
     [](Hostile&) {
         return Hostile::ScreenFrom(R"({"templates": [{"name": "A", "use": "A"}],
                                       "elements": [{"name": "Row", "use": "A"}]})");
     },
     "names no template defined above it", "screen, 1 elements"},
    {"ScreenNestedTooDeep", [](Hostile&) { return Hostile::ScreenFrom(Nested(100000)); },
     "nested deeper than", "error screen, 1 elements"},
    {"ScreenWithoutTheDealButton",
     [](Hostile&) {
         return Hostile::ScreenPlayed(Hostile::GameScreenWithout("DealButton"), "Bet1Button");
     },
     "element 'DealButton' not found", "screen played, pressed"},
    {"ScreenNumberPastDouble",
     [](Hostile&) {
         return Hostile::ScreenFrom(R"({"elements": [{"name": "x", "position": [1e999, 0]}]})");
     },
     "not usable JSON", "error screen, 1 elements"},
    {"ScreenNotJson", [](Hostile&) { return Hostile::ScreenFrom("{\"elements\": [{\"name\""); },
     "hostile.json", "error screen, 1 elements"},
    {"ScreenElementsNotAList",
     [](Hostile&) { return Hostile::ScreenFrom(R"({"elements": {"name": "x"}})"); }, "elements",
     "screen, 0 elements"},

    // --- paytable files ---
    {"PaytableUnknownCombination",
     [](Hostile& h) {
         return h.PaytableFrom(R"({"name": "T", "deck": "StandardDeck", "rows": [
             {"combination": "CCSixOfAKind", "pays": [1, 2, 3, 4, 5]}]})");
     },
     "row 1", "refused"},
    {"PaytableCombinationWithLineBreaks",
     [](Hostile& h) {
         // In a raw string the \n and \f stay as written and are JSON escapes; the parser turns
         // them into real control characters inside the name.
         return h.PaytableFrom(R"({"name": "T", "deck": "StandardDeck", "rows": [
             {"combination": "CCFlush\nrow 2: fine\f", "pays": [1, 2, 3, 4, 5]}]})");
     },
     "is not a combination class", "refused"},
    {"PaytableNegativePay",
     [](Hostile& h) {
         return h.PaytableFrom(R"({"name": "T", "deck": "StandardDeck", "rows": [
             {"combination": "CCJacksOrBetter", "pays": [1, -2, 3, 4, 5]}]})");
     },
     "row 1", "refused"},
    {"PaytableTenThousandRows",
     [](Hostile& h) {
         return h.PaytableFrom(R"({"name": "T", "deck": "StandardDeck", "rows": [)" + Rows(10000) +
                               "]}");
     },
     "10000 rows, at most 32", "refused"},
    {"PaytableHugePay",
     [](Hostile& h) {
         return h.PaytableFrom(R"({"name": "T", "deck": "StandardDeck", "rows": [
             {"combination": "CCJacksOrBetter", "pays": [1, 2, 3, 4, 1e30]}]})");
     },
     "row 1", "refused"},
    {"PaytableNumberPastDouble",
     [](Hostile& h) {
         return h.PaytableFrom(R"({"name": "T", "deck": "StandardDeck", "rows": [
             {"combination": "CCJacksOrBetter", "pays": [1, 2, 3, 4, 9999E99999]}]})");
     },
     "not JSON: number overflow", "refused"},
    {"PaytableBinary", [](Hostile& h) { return h.PaytableFrom(std::string("\x00\x01\xff{", 4)); },
     "not JSON", "refused"},
};

TEST_P(Hostile, SaysWhatIsWrongAndGoesOnFromASoundFallback) {
    const HostileCase& c = GetParam();
    // Set up before the row runs, so that lines logged while the state is prepared count as well.
    test::LogCapture log;
    std::string fallback;
    ASSERT_NO_THROW(fallback = c.run(*this));
    EXPECT_EQ(fallback, c.fallback);

    // Joins the errors the helpers kept with the logged warnings and errors. Plain log lines are
    // left out, so ordinary information does not break the rows that must report nothing.
    std::string reported = Reported();
    for (const auto& line : log.Lines())
        if (line.level != LogLevel::Log) reported += line.text + "\n";
    if (c.message.empty()) {
        EXPECT_EQ(reported, "") << "a valid state is reported as a problem";
    } else {
        EXPECT_NE(reported.find(c.message), std::string::npos)
            << "expected a line with \"" << c.message << "\", got:\n"
            << reported.substr(0, 2000);
    }
    // One clear line each: nothing a hostile value holds is copied out whole.
    for (const auto& line : log.Lines())
        EXPECT_LT(line.text.size(), 2000u) << line.text.substr(0, 200);
}

// Names each test after its row, so a single one can be picked with a filter instead of by its
// index.
INSTANTIATE_TEST_SUITE_P(Table, Hostile, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vp
