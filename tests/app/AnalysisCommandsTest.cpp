/*
 * Runs the built program through the shell and checks the advise and analyze subcommands by exit
 * status and output. JSON output is parsed and compared by value, while plain text is searched for
 * a few telling fragments. Refused input is expected to give status 2, and the bad-input tests
 * also require a single line of output. The streaming test uses single-deal runs as the reference
 * for the answers of one long run.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <random>

#include "support/RunCommand.h"
#include "support/ServiceHelpers.h"

namespace vp {
namespace {

using test::RunCommand;
using test::Vpoker;

// The result is a shell word in single quotes, so a directory with spaces stays one argument. The
// leading std::string is needed because two string literals cannot be joined with +.
std::string Table(const std::string& file) {
    return std::string("'") + VPOKER_TEST_DATA + "/paytables/" + file + "'";
}

TEST(AdviseCommand, ListsThe32HoldsBestFirst) {
    const auto r =
        RunCommand(Vpoker() + " advise --variant 'JACKS OR BETTER' --bet 5 Ts Js Qs Ks 9h --json");
    ASSERT_EQ(r.status, 0);
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["name"], "JACKS OR BETTER");
    EXPECT_EQ(j["bet"], 5);
    EXPECT_EQ(j["cards"], "Ts Js Qs Ks 9h");
    // One character per card in dealt order, 1 for held: 11110 keeps Ts Js Qs Ks and throws the
    // 9h.
    EXPECT_EQ(j["best"], "11110");
    ASSERT_EQ(j["holds"].size(), 32u);
    EXPECT_EQ(j["holds"][0]["pattern"], "11110");
    EXPECT_EQ(j["holds"][0]["held"], "Ts Js Qs Ks");
    // A royal, a straight flush, seven flushes, five straights, nine high pairs in 47 draws.
    EXPECT_DOUBLE_EQ(j["holds"][0]["ev"].get<double>(),
                     (4000.0 + 250 + 7 * 30 + 5 * 20 + 9 * 5) / 47);
    // Starts at 1 because each hold is compared with the one before it. Equal values may stand
    // side by side, hence LE and not LT. The value per credit is the value divided by the bet of
    // 5.
    for (std::size_t i = 1; i < 32; ++i) {
        const auto& h = j["holds"][i];
        EXPECT_LE(h["ev"].get<double>(), j["holds"][i - 1]["ev"].get<double>());
        EXPECT_DOUBLE_EQ(h["evPerCredit"].get<double>(), h["ev"].get<double>() / 5);
    }
    EXPECT_EQ(j["holds"][31]["pattern"].get<std::string>().size(), 5u);

    // The variant is given in lower case here, so the lookup of names must ignore case.
    const auto text =
        RunCommand(Vpoker() + " advise --variant 'deuces wild' --bet 1 2c 2d 2h 2s 5c");
    ASSERT_EQ(text.status, 0);
    EXPECT_NE(text.out.find("11110  2c 2d 2h 2s"), std::string::npos) << text.out;
}

TEST(AdviseCommand, BadInputIsOneLineAndStatusTwo) {
    const char* bad[] = {
        "--variant 'NO SUCH' 3c Jd 7h Js 5c",
        "--variant 'JACKS OR BETTER' X Jd 7h Js 5c",
        "--variant 'JACKS OR BETTER' 3c 3c 7h Js 5c",
        "--variant 'JACKS OR BETTER' 3c Jd 7h Js",
        "--variant 'JACKS OR BETTER' --bet 6 3c Jd 7h Js 5c",
        "--paytable /nonexistent.json 3c Jd 7h Js 5c",
    };
    for (const char* args : bad) {
        // Standard error is folded into the captured output, so the count of newlines covers both
        // streams and a stray second message would fail the test.
        const auto r = RunCommand(Vpoker() + " advise " + args + " 2>&1");
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    }
}

// Splits on newlines and parses each piece, so "{}\n{}\n" gives two values. Text after the last
// newline is ignored, and an empty line makes the parser throw.
std::vector<nlohmann::json> JsonLines(const std::string& out) {
    std::vector<nlohmann::json> lines;
    std::size_t start = 0;
    for (std::size_t nl; (nl = out.find('\n', start)) != std::string::npos; start = nl + 1) {
        lines.push_back(nlohmann::json::parse(out.substr(start, nl - start)));
    }
    return lines;
}

// A deal per line: a bad line gets its error line and status 2 while the rest are answered;
// a long stream goes over to the whole-deck tables with the same values as a deal on its own.
TEST(AdviseCommand, StdinAnswersEveryLineAndSaysWhichWereBad) {
    const test::TempDir dir;
    const std::string input = (dir / "deals.txt").string();
    std::vector<std::string> deals = {"X Ts Js 4d Ah", "Kh Qh 2c 9s 9h"};
    // The seed is fixed, but std::shuffle may order the cards differently from one standard
    // library to another. That does no harm, since the expected answers come from single runs and
    // not from constants.
    std::mt19937_64 rng(3);
    const char* cards[] = {"2c", "5d", "Th", "Js", "Qd", "Kc", "Ah", "7s", "X", "9c", "3h"};
    while (deals.size() < 320) {
        std::vector<std::string> pick(std::begin(cards), std::end(cards));
        std::shuffle(pick.begin(), pick.end(), rng);
        deals.push_back(pick[0] + " " + pick[1] + " " + pick[2] + " " + pick[3] + " " + pick[4]);
    }
    // The first deal is repeated at the very end, which makes 321 deals, so the same cards are
    // answered both early and late in the stream.
    deals.push_back(deals[0]);
    {
        // The inner scope closes the file, and so flushes it, before the command reads it.
        std::ofstream f(input);
        f << deals[0] << "\nKh Qh Kh 9s 9h\n";
        for (std::size_t i = 1; i < deals.size(); ++i) f << deals[i] << "\n";
    }
    const auto r = RunCommand(
        Vpoker() + " advise --variant 'JOKER POKER' --bet 3 --stdin --json < '" + input + "'");
    EXPECT_EQ(r.status, 2);
    const auto lines = JsonLines(r.out);
    ASSERT_EQ(lines.size(), deals.size() + 1);
    EXPECT_EQ(lines[1]["cards"], "Kh Qh Kh 9s 9h");
    EXPECT_TRUE(lines[1].contains("error"));
    for (std::size_t i : {std::size_t{0}, std::size_t{2}, std::size_t{120}, deals.size()}) {
        const auto one = RunCommand(Vpoker() + " advise --variant 'JOKER POKER' --bet 3 --json " +
                                    deals[i == 0 ? 0 : i - 1]);
        ASSERT_EQ(one.status, 0);
        auto j = nlohmann::json::parse(one.out);
        // The time taken is removed from the single answer alone, so the equality also requires
        // that streamed lines carry no such field.
        j.erase("seconds");
        EXPECT_EQ(lines[i], j) << i;
    }

    const auto text = RunCommand("printf 'Ts Js Qs Ks 9h\\n' | " + Vpoker() +
                                 " advise --variant 'JACKS OR BETTER' --stdin");
    EXPECT_EQ(text.status, 0);
    EXPECT_NE(text.out.find("11110  Ts Js Qs Ks"), std::string::npos) << text.out;
    // Cards on the command line together with --stdin are refused, even though both name the same
    // valid deal.
    const auto both = RunCommand("printf 'Ts Js Qs Ks 9h\\n' | " + Vpoker() +
                                 " advise --variant 'JACKS OR BETTER' --stdin Ts Js Qs Ks 9h 2>&1");
    EXPECT_EQ(both.status, 2);
}

TEST(AnalyzeCommand, PrintsTheReturnTableOfAFile) {
    const auto r = RunCommand(Vpoker() + " analyze --paytable " +
                              Table("jacks-or-better-9-6.json") + " --threads 2 --json");
    ASSERT_EQ(r.status, 0) << r.out;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["name"], "JACKS OR BETTER 9/6");
    EXPECT_EQ(j["bet"], 5);
    EXPECT_NEAR(j["return"].get<double>(), 0.995439043695, 1e-12);
    EXPECT_NEAR(j["sd"].get<double>(), 4.4175, 1e-4);
    ASSERT_EQ(j["rows"].size(), 9u);
    EXPECT_EQ(j["rows"][0]["combination"], "CCRoyalFlush");
    EXPECT_EQ(j["rows"][0]["count"], 493512264);
    // The sums start from the hands that pay nothing. Without them the counts and probabilities
    // would cover paying hands alone; the return needs no such start, as those hands add zero to
    // it.
    double probability = j["nothing"]["probability"].get<double>();
    double contributions = 0;
    std::int64_t counts = j["nothing"]["count"].get<std::int64_t>();
    for (const auto& row : j["rows"]) {
        probability += row["probability"].get<double>();
        contributions += row["return"].get<double>();
        counts += row["count"].get<std::int64_t>();
    }
    // Counts are whole numbers and are compared exactly, so a single hand put in no row or in two
    // rows is noticed. The total is far beyond 32 bits, hence the 64-bit sum.
    EXPECT_EQ(counts, 19933230517200);
    EXPECT_NEAR(probability, 1.0, 1e-12);
    EXPECT_NEAR(contributions, j["return"].get<double>(), 1e-12);
    EXPECT_GT(j["seconds"].get<double>(), 0);

    const auto text = RunCommand(Vpoker() + " analyze --variant 'DEUCES WILD' --bet 5");
    ASSERT_EQ(text.status, 0);
    EXPECT_NE(text.out.find("return 100.7619612039 %"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("CCNaturalRoyalFlush"), std::string::npos);
}

TEST(AnalyzeCommand, BadInputIsOneLineAndStatusTwo) {
    // Among the refusals, --variant together with --all shows that the two ways to choose a game
    // exclude each other, and a bet of 0 lies below the valid range.
    const char* bad[] = {
        "",
        "--variant 'DEUCES WILD' --all",
        "--variant 'NO SUCH'",
        "--paytable /nonexistent.json",
        "--variant 'DEUCES WILD' --bet 0",
    };
    for (const char* args : bad) {
        const auto r = RunCommand(Vpoker() + " analyze " + args + " 2>&1");
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    }
}

// With --all the output is one JSON array with an entry per variant. The bounds are a broad
// plausibility check from 50 % to 102 %, not exact returns.
TEST(AnalyzeCommandSlow, AllVariantsAsJson) {
    const auto r = RunCommand(Vpoker() + " analyze --all --threads 4 --json");
    ASSERT_EQ(r.status, 0);
    const auto j = nlohmann::json::parse(r.out);
    ASSERT_EQ(j.size(), 39u);
    for (const auto& a : j) {
        EXPECT_GT(a["return"].get<double>(), 0.5) << a["name"];
        EXPECT_LT(a["return"].get<double>(), 1.02) << a["name"];
    }
}

}  // namespace
}  // namespace vp
