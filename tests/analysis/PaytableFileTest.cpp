/*
 * Checks that paytable JSON becomes a usable Paytable, and that input which cannot is refused with
 * a message pointing at the fault. The tests feed ParsePaytableJson with text written here and
 * with the output of the program's own variants command, then try LoadPaytableFile on paths and
 * ResolvePaytable on variant names. Each returns a PaytableLoad, whose paytable is empty on
 * failure and whose error then gives the reason. Errors are matched by fragment, so the words
 * around a fragment may change but not the fragment.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "analysis/PaytableFile.h"
#include "support/RunCommand.h"
#include "variants/VariantCatalogue.h"

namespace vp {
namespace {

// A 0 for bets 2 to 5 is filled with the one-coin pay times the bet: two pair with 1, 0, 0, 0, 0
// must come back as 2 for bet 2 and 5 for bet 5, while the royal keeps its written 4000.
TEST(PaytableFile, ReadsTheFileFormWithZerosFilled) {
    const PaytableLoad load = ParsePaytableJson(R"({"name": "MY TABLE", "deck": "JokerDeck",
        "rows": [{"combination": "CCNaturalRoyalFlush", "pays": [250, 500, 750, 1000, 4000]},
                 {"combination": "CCTwoPair", "pays": [1, 0, 0, 0, 0], "note": "ignored"}],
        "comment": "ignored too"})");
    ASSERT_TRUE(load.paytable) << load.error;
    const Paytable& p = *load.paytable;
    EXPECT_EQ(p.modeName, "MY TABLE");
    EXPECT_EQ(p.deck->Kind(), DeckKind::JokerDeck);
    ASSERT_EQ(p.rows.size(), 2u);
    EXPECT_EQ(p.rows[0].cc->ClassName(), "CCNaturalRoyalFlush");
    EXPECT_EQ(p.rows[0].payColumn5, 4000);
    EXPECT_EQ(p.rows[1].payColumn2, 2);
    EXPECT_EQ(p.rows[1].payColumn5, 5);
}

// Every entry of `vpoker variants --json` is a valid file and gives the built-in rows back.
TEST(PaytableFile, EveryVariantsEntryReadsBackAsItsVariant) {
    const auto r = test::RunCommand(test::Vpoker() + " variants --json");
    ASSERT_EQ(r.status, 0);
    const auto list = nlohmann::json::parse(r.out);
    // The count is fixed, so adding or removing a variant means changing it here. It also keeps an
    // empty list from passing with nothing compared.
    ASSERT_EQ(list.size(), 39u);
    for (const auto& entry : list) {
        const PaytableLoad load = ParsePaytableJson(entry.dump());
        ASSERT_TRUE(load.paytable) << entry["name"] << ": " << load.error;
        const auto builtIn = VariantCatalogue::Create(entry["class"].get<std::string>());
        // This has to stop the test, because the loop below indexes both row lists by the built-in
        // size.
        ASSERT_EQ(load.paytable->rows.size(), builtIn->rows.size());
        EXPECT_EQ(load.paytable->deck->Kind(), builtIn->deck->Kind());
        for (std::size_t i = 0; i < builtIn->rows.size(); ++i) {
            const PaytableRow& a = load.paytable->rows[i];
            const PaytableRow& b = builtIn->rows[i];
            EXPECT_EQ(a.cc->ClassName(), b.cc->ClassName());
            for (int bet = 1; bet <= 5; ++bet) EXPECT_EQ(a.PayForBet(bet), b.PayForBet(bet));
        }
    }
}

TEST(PaytableFile, BadFilesNameTheRowOrField) {
    // Stands as row 1 in each document doc builds, so the row under test is row 2: messages count
    // rows from 1, but entries of pays from 0, so pays[1] is the pay for bet 2. It is also the row
    // that the duplicate CCFlush case collides with.
    const std::string good = R"({"combination": "CCFlush", "pays": [1, 0, 0, 0, 0]})";
    auto doc = [&](const std::string& row) {
        return R"({"name": "T", "deck": "StandardDeck", "rows": [)" + good + ", " + row + "]}";
    };
    // The cap itself is allowed: in the last case pays[3] is 1000000 and the error is about
    // pays[4]. 1e12 is read as a floating-point number, which is why its message shows
    // 1000000000000.0.
    const std::pair<std::string, std::string> cases[] = {
        {"{\"name\": ", "not JSON"},
        {"[]", "got a list"},
        {"42", "expected a JSON object"},
        {R"({"deck": "StandardDeck", "rows": []})", "\"name\" is missing"},
        {R"({"name": 5, "deck": "StandardDeck", "rows": []})", "\"name\" must be"},
        {R"({"name": "T", "rows": []})", "\"deck\" is missing"},
        {R"({"name": "T", "deck": "TarotDeck", "rows": []})", "\"deck\" is \"TarotDeck\""},
        {R"({"name": "T", "deck": "StandardDeck"})", "\"rows\" is missing"},
        {R"({"name": "T", "deck": "StandardDeck", "rows": {}})", "\"rows\" must be a list"},
        {R"({"name": "T", "deck": "StandardDeck", "rows": []})", "\"rows\" is empty"},
        {doc("7"), "row 2: must be an object"},
        {doc(R"({"pays": [1, 0, 0, 0, 0]})"), "row 2: \"combination\" is missing"},
        {doc(R"({"combination": 3, "pays": [1, 0, 0, 0, 0]})"), "row 2: \"combination\" must"},
        {doc(R"({"combination": "CCFlushes", "pays": [1, 0, 0, 0, 0]})"),
         "row 2: \"CCFlushes\" is not a combination class"},
        {doc(R"({"combination": "CCNone", "pays": [1, 0, 0, 0, 0]})"), "row 2: CCNone"},
        {doc(R"({"combination": "CCWildRoyalWith2s", "pays": [1, 0, 0, 0, 0]})"),
         "row 2: CCWildRoyalWith2s has no rule"},
        {doc(R"({"combination": "CCFlush", "pays": [1, 0, 0, 0, 0]})"),
         "row 2: CCFlush is already row 1"},
        {doc(R"({"combination": "CCStraight"})"), "row 2 (CCStraight): \"pays\" is missing"},
        {doc(R"({"combination": "CCStraight", "pays": [1, 2, 3]})"),
         "row 2 (CCStraight): \"pays\" must be a list of 5 pays for bets 1 to 5, got 3 entries"},
        {doc(R"({"combination": "CCStraight", "pays": [1, "2", 0, 0, 0]})"),
         "row 2 (CCStraight): pays[1] is \"2\", not a number"},
        {doc(R"({"combination": "CCStraight", "pays": [1, -2, 0, 0, 0]})"),
         "pays[1] is -2, a pay cannot be negative"},
        {doc(R"({"combination": "CCStraight", "pays": [1.5, 0, 0, 0, 0]})"),
         "pays[0] is 1.5, not a whole number"},
        {doc(R"({"combination": "CCStraight", "pays": [1, 0, 0, 0, 1e12]})"),
         "pays[4] is 1000000000000.0, more than 1000000"},
        {doc(R"({"combination": "CCStraight", "pays": [1, 0, 0, 0, 99999999999999999999]})"),
         "more than 1000000"},
        // A zero stands for the one-coin pay times the bet, which is held to the cap too.
        {doc(R"({"combination": "CCStraight", "pays": [660000, 0, 0, 0, 0]})"),
         "pays[1] is 0, which pays 2 x 660000 = 1320000, more than 1000000"},
        {doc(R"({"combination": "CCStraight", "pays": [250000, 500000, 750000, 1000000, 0]})"),
         "pays[4] is 0, which pays 5 x 250000 = 1250000, more than 1000000"},
    };
    for (const auto& [text, expected] : cases) {
        const PaytableLoad load = ParsePaytableJson(text);
        EXPECT_FALSE(load.paytable) << text;
        EXPECT_NE(load.error.find(expected), std::string::npos)
            << text << "\n  error: " << load.error << "\n  expected: " << expected;
        // The error has to stay on one line, even when the text is not JSON at all.
        EXPECT_EQ(load.error.find('\n'), std::string::npos) << load.error;
    }
}

TEST(PaytableFile, AMissingFileAndAnUnknownVariantSaySo) {
    const PaytableLoad missing = LoadPaytableFile("/nonexistent/table.json");
    EXPECT_FALSE(missing.paytable);
    EXPECT_NE(missing.error.find("cannot read /nonexistent/table.json"), std::string::npos);
    EXPECT_NE(LoadPaytableFile("/tmp").error.find("it is a directory"), std::string::npos);
    // This device never reaches an end of file, so the loader has to give up by itself; reading to
    // the end would hang the test.
    EXPECT_NE(LoadPaytableFile("/dev/zero").error.find("not a paytable file"), std::string::npos);
    const PaytableLoad bad = ResolvePaytable("NO SUCH POKER", "");
    EXPECT_NE(bad.error.find("unknown variant \"NO SUCH POKER\""), std::string::npos);
    EXPECT_FALSE(ResolvePaytable("", "").paytable);
    // The lower-case spelling must find the variant listed as DEUCES WILD.
    EXPECT_TRUE(ResolvePaytable("deuces wild", "").paytable);
}

}  // namespace
}  // namespace vp
