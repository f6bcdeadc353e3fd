/*
 * Checks how the current culture and time zone turn instants, money and numbers into text, and how
 * date text is read back. Both settings are shared state behind static calls: the fixture puts the
 * zone at UTC, and the tests choose their culture before they format or parse. The later tests
 * cover how a culture is chosen, from a given name or from the environment, and when a name that
 * cannot be used is logged.
 */
#include "engine/Culture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ServiceHelpers.h"

namespace vp {
namespace {

using namespace std::chrono;
using test::LogCapture;
using test::ScopedEnv;

// 2026-12-23 15:04:05 UTC, with a fraction that the date text must drop.
const Clock::TimePoint kInstant = Clock::TimePoint(seconds(1798038245)) + milliseconds(987);

class CultureTest : public testing::Test {
  protected:
    // With the zone at UTC, the expected texts show the same hour as the UTC instant; a test that
    // needs another zone sets it itself.
    void SetUp() override { ASSERT_TRUE(Culture::SetTimeZone("UTC")); }
};

// One culture with the exact texts it must produce; a new culture is one more row in the table
// below.
struct CultureCase {
    const char* culture;
    const char* dateTime;
    const char* cash;        // 2000 coins: "CASH {0:C}" of 20.0
    const char* bigCash;     // 123456789 coins
    const char* negative;    // -0.05
    const char* grouped;     // "{0:N0}" of 1000
    const char* bigGrouped;  // "{0:N0}" of -1234567
};

// ICU puts a no-break space between the euro amount and its sign.
const CultureCase kCultures[] = {
    {"en-US", "12/23/2026 3:04:05 PM", "$20.00", "$1,234,567.89", "-$0.05", "1,000", "-1,234,567"},
    {"de-DE", "23.12.2026 15:04:05", "20,00\u00A0\u20AC", "1.234.567,89\u00A0\u20AC",
     "-0,05\u00A0\u20AC", "1.000", "-1.234.567"},
};

TEST_F(CultureTest, FormatsDatesMoneyAndNumbersOfEachCulture) {
    for (const CultureCase& c : kCultures) {
        SCOPED_TRACE(c.culture);
        Culture::Set(c.culture);
        EXPECT_EQ(Culture::Name(), c.culture);
        EXPECT_EQ(Culture::FormatDateTime(kInstant), c.dateTime);
        // Money is stored in coins, a hundred to the unit, and the formatter takes units: 2000
        // coins are passed as 20.0, and 123456789 as 1234567.89.
        EXPECT_EQ(Culture::FormatCurrency(2000 / 100.0), c.cash);
        EXPECT_EQ(Culture::FormatCurrency(123456789 / 100.0), c.bigCash);
        EXPECT_EQ(Culture::FormatCurrency(-0.05), c.negative);
        // 500 is too short for a group separator, so its text is the same in both cultures and
        // needs no column.
        EXPECT_EQ(Culture::FormatNumber(500), "500");
        EXPECT_EQ(Culture::FormatNumber(1000), c.grouped);
        EXPECT_EQ(Culture::FormatNumber(-1234567), c.bigGrouped);
    }
}

TEST_F(CultureTest, DateTextReadsBackToTheSameWholeSecond) {
    for (const CultureCase& c : kCultures) {
        SCOPED_TRACE(c.culture);
        Culture::Set(c.culture);
        const auto back = Culture::ParseDateTime(Culture::FormatDateTime(kInstant));
        ASSERT_TRUE(back.has_value());
        // The text holds no fraction, so 15:04:05.987 comes back as 15:04:05; comparing with the
        // unrounded instant would fail by 987 ms.
        EXPECT_EQ(*back, floor<seconds>(kInstant));
        // Midnight, noon and a leap day, where twelve-hour clocks and calendars go wrong.
        const std::vector<sys_seconds> moments = {sys_days(2026y / 1 / 1),
                                                  sys_days(2026y / 6 / 30) + 12h,
                                                  sys_days(2028y / 2 / 29) + 23h + 59min + 59s};
        for (const sys_seconds t : moments) {
            const Clock::TimePoint tp = t;
            EXPECT_EQ(Culture::ParseDateTime(Culture::FormatDateTime(tp)), tp)
                << Culture::FormatDateTime(tp);
        }
    }
}

TEST_F(CultureTest, LocalTimeFollowsTheTimeZone) {
    // In December Berlin is one hour ahead of UTC and New York five behind, so 15:04:05 UTC reads
    // as 16:04:05 and as 10:04:05 AM.
    ASSERT_TRUE(Culture::SetTimeZone("Europe/Berlin"));
    Culture::Set("de-DE");
    EXPECT_EQ(Culture::FormatDateTime(kInstant), "23.12.2026 16:04:05");
    ASSERT_TRUE(Culture::SetTimeZone("America/New_York"));
    Culture::Set("en-US");
    EXPECT_EQ(Culture::FormatDateTime(kInstant), "12/23/2026 10:04:05 AM");
    // Parsing goes through the zone as well: 10:04:05 AM in New York must give 15:04:05 UTC again.
    EXPECT_EQ(Culture::ParseDateTime("12/23/2026 10:04:05 AM"), floor<seconds>(kInstant));
    // An unknown zone is refused and leaves the earlier one in force, so the text below is still
    // New York time.
    EXPECT_FALSE(Culture::SetTimeZone("Nowhere/Atlantis"));
    EXPECT_EQ(Culture::FormatDateTime(kInstant), "12/23/2026 10:04:05 AM");
}

TEST_F(CultureTest, TextsThatAreNotDatesOfTheCultureDoNotParse) {
    Culture::Set("en-US");
    // The entry with an embedded NUL passes its length of 22, since a string built from the bare
    // literal would end at the NUL and test only a date without a time.
    const std::vector<std::string> bad = {
        "",
        "   ",
        "none",
        "firstTimer",
        "23.12.2026 15:04:05",      // another culture's text
        "12/23/2026",               // no time
        "12/23/2026 3:04 PM",       // no seconds
        "12/23/2026 15:04:05",      // no AM/PM in a twelve-hour culture
        "13/23/2026 3:04:05 PM",    // no 13th month
        "2/29/2027 3:04:05 PM",     // 2027 is no leap year
        "12/23/2026 3:04:05 PM x",  // trailing text
        "12/23/2026 3:04:05 PM;2$",
        std::string(10000, '1'),
        std::string("12/23/2026\0 3:04:05 PM", 22),
        "\xff\xfe\xfd",
        "12/23/99999999999 3:04:05 PM",
    };
    for (const std::string& text : bad) {
        EXPECT_FALSE(Culture::ParseDateTime(text).has_value()) << text;
    }
    Culture::Set("de-DE");
    EXPECT_FALSE(Culture::ParseDateTime("12/23/2026 3:04:05 PM").has_value());
    // A day or hour out of range is refused, not carried over: the 32nd does not become 1 January,
    // nor 25:04:05 an hour of the next day.
    EXPECT_FALSE(Culture::ParseDateTime("32.12.2026 15:04:05").has_value());
    EXPECT_FALSE(Culture::ParseDateTime("23.12.2026 25:04:05").has_value());
}

TEST_F(CultureTest, SpacesAroundAndNoBreakSpacesInsideAreAccepted) {
    Culture::Set("en-US");
    const auto want = floor<seconds>(kInstant);
    EXPECT_EQ(Culture::ParseDateTime("  12/23/2026 3:04:05 PM \n"), want);
    // ICU itself writes a narrow no-break space before "PM"; a text holding one reads the same.
    EXPECT_EQ(Culture::ParseDateTime("12/23/2026 3:04:05\u202FPM"), want);
    // Formatting must give a plain space there, as the expected texts in the table have.
    EXPECT_EQ(Culture::FormatDateTime(kInstant).find("\u202F"), std::string::npos);
}

// A name as given, the culture it must end up as, and whether the log must say that it cannot be
// used.
struct NameCase {
    const char* given;
    const char* resolved;
    bool warns;
};

TEST_F(CultureTest, CultureNamesResolveOrFallBackToEnUs) {
    // An encoding or "@" suffix is dropped, an underscore becomes a hyphen and "de" gains its
    // region. "C", "POSIX" and the empty name give en-US quietly, while an unknown or malformed
    // name gives it with a warning.
    const NameCase cases[] = {
        {"en-US", "en-US", false},       {"de-DE", "de-DE", false},
        {"de_DE.UTF-8", "de-DE", false}, {"de_DE@euro", "de-DE", false},
        {"de", "de-DE", false},          {"en_GB.UTF-8", "en-GB", false},
        {"C", "en-US", false},           {"POSIX", "en-US", false},
        {"C.UTF-8", "en-US", false},     {"", "en-US", false},
        {"xx_YY", "en-US", true},        {"not a culture!", "en-US", true},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.given);
        // Starting from de-DE shows that a fallback really switches to en-US and does not just
        // leave the culture as it was.
        Culture::Set("de-DE");
        // The capture begins after the first Set, so that the count covers the name under test
        // alone.
        LogCapture log;
        Culture::Set(c.given);
        EXPECT_EQ(Culture::Name(), c.resolved);
        EXPECT_EQ(log.Count("cannot be used"), c.warns ? 1u : 0u);
    }
}

TEST_F(CultureTest, TheEnvironmentChoosesLcAllThenLang) {
    struct EnvCase {
        const char* lcAll;
        const char* lang;
        const char* resolved;
    };
    // LC_ALL wins when it holds text, even "C", which gives en-US although LANG asks for German.
    // When it is empty or unset, LANG decides; with neither, the result is en-US.
    const EnvCase cases[] = {
        {"de_DE.UTF-8", "en_US.UTF-8", "de-DE"},
        {nullptr, "de_DE.UTF-8", "de-DE"},
        {"", "de_DE.UTF-8", "de-DE"},
        {nullptr, nullptr, "en-US"},
        {"C", "de_DE.UTF-8", "en-US"},
        {"POSIX", nullptr, "en-US"},
    };
    for (const EnvCase& c : cases) {
        // A null stands for an unset variable, and a std::string cannot be built from one, hence
        // the replacement text.
        SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "(unset)") + " / " +
                     (c.lang ? c.lang : "(unset)"));
        ScopedEnv lcAll("LC_ALL", c.lcAll);
        ScopedEnv lang("LANG", c.lang);
        // No row expects fr-FR, so the name checked below can only come from reading the
        // environment.
        Culture::Set("fr-FR");
        Culture::SetFromEnvironment();
        EXPECT_EQ(Culture::Name(), c.resolved);
    }
}

}  // namespace
}  // namespace vp
