/*
 * Runs the program's strategy command, and autoplay with a chart, through the shell and checks the
 * printed text and exit status. JSON replies are parsed and compared with fixed figures, with
 * other fields of the same reply, or with the reply of another run. Cases that pass a data
 * directory use a temporary one of their own, so runs within a case can share charts while
 * separate cases cannot.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "support/RunCommand.h"
#include "support/ServiceHelpers.h"

namespace vp {
namespace {

using test::RunCommand;
using test::Vpoker;

// The single quotes are part of the result and keep a path with spaces in one shell argument, so
// the string fits into a command line but cannot be opened as a file name.
std::string Data(const std::string& file) {
    return std::string("'") + VPOKER_TEST_DATA + "/" + file + "'";
}

// The leading space lets this be appended straight after another argument.
const std::string kNineSix = " --paytable " + Data("paytables/jacks-or-better-9-6.json");
const std::string kSimple = Data("charts/jacks-or-better-simple.json");

// Parses each newline-terminated line as one JSON value. For "{}\n[]\n" the first newline is at 2,
// so "{}" is cut out and start becomes 3; the next is at 5, giving "[]". Text after the last
// newline is dropped, and an empty line makes the parser throw.
std::vector<nlohmann::json> JsonLines(const std::string& out) {
    std::vector<nlohmann::json> lines;
    std::size_t start = 0;
    for (std::size_t nl; (nl = out.find('\n', start)) != std::string::npos; start = nl + 1) {
        lines.push_back(nlohmann::json::parse(out.substr(start, nl - start)));
    }
    return lines;
}

// The chart written by hand in tests/data: its exact figures, and the line and hold it picks.
TEST(StrategyCommand, EvaluatesAndPlaysAHandWrittenChart) {
    const auto r = RunCommand(Vpoker() + " strategy --evaluate " + kSimple + kNineSix + " --json");
    ASSERT_EQ(r.status, 0) << r.out;
    const auto j = nlohmann::json::parse(r.out);
    ASSERT_EQ(j["lines"].size(), 15u);
    EXPECT_EQ(j["lines"][1]["text"], "4 to a royal");
    EXPECT_NEAR(j["optimal"].get<double>(), 0.995439043695, 1e-11);
    EXPECT_NEAR(j["cost"].get<double>(), j["optimal"].get<double>() - j["return"].get<double>(),
                1e-12);
    EXPECT_GT(j["cost"].get<double>(), 0.001);  // a simple chart: a few tenths of a percent
    EXPECT_LT(j["cost"].get<double>(), 0.006);
    // The fallback takes the deals no line matches, so its share and the shares of the lines must
    // add up to one.
    double frequency = j["fallback"]["frequency"].get<double>();
    for (const auto& line : j["lines"]) frequency += line["frequency"].get<double>();
    EXPECT_NEAR(frequency, 1.0, 1e-12);
    ASSERT_EQ(j["worst"].size(), 10u);
    EXPECT_GE(j["worst"][0]["lossCredits"].get<double>(),
              j["worst"][9]["lossCredits"].get<double>());
    EXPECT_LT(j["seconds"].get<double>(), 30);

    // Each entry gives the cards, the line number counted from 1, and the hold with one digit per
    // card in the order dealt. For 4c Ts Js Qs 8d, 01110 keeps the three spades.
    const std::pair<const char*, std::pair<int, const char*>> deals[] = {
        {"Ts Js Qs Ks 9h", {2, "11110"}},   // 4 to a royal over the straight flush draw
        {"Jh Jd 4c 4s 9h", {6, "11110"}},   // two pair
        {"Ah Kd 7c 4s 2h", {13, "11000"}},  // two high cards
        {"2c 3d 5h 8s 9c", {15, "00000"}},  // nothing: discard everything
        {"4c Ts Js Qs 8d", {8, "01110"}},   // 3 to a royal over 4 to an inside straight
    };
    std::string input;
    // This appends a backslash and an n, not a newline; the shell's printf turns them into the
    // line end.
    for (const auto& [cards, want] : deals) input += std::string(cards) + "\\n";
    const auto hold =
        RunCommand("printf '" + input + "bad line\\n' | " + Vpoker() +
                   " strategy --hold-for --stdin --json --chart " + kSimple + kNineSix);
    // A bad line sets the exit status but does not stop the batch: the deals before it are still
    // answered, and it gets a reply of its own with an error field.
    EXPECT_EQ(hold.status, 2);  // the bad line
    const auto lines = JsonLines(hold.out);
    ASSERT_EQ(lines.size(), std::size(deals) + 1);
    for (std::size_t i = 0; i < std::size(deals); ++i) {
        EXPECT_EQ(lines[i]["line"], deals[i].second.first) << deals[i].first;
        EXPECT_EQ(lines[i]["pattern"], deals[i].second.second) << deals[i].first;
    }
    EXPECT_EQ(lines.back()["cards"], "bad line");
    EXPECT_TRUE(lines.back().contains("error"));

    const auto one =
        RunCommand(Vpoker() + " strategy --hold-for Ts Js Qs Ks 9h --chart " + kSimple + kNineSix);
    EXPECT_EQ(one.status, 0);
    EXPECT_NE(one.out.find("line 2 \"4 to a royal\": hold 11110 (Ts Js Qs Ks)"), std::string::npos)
        << one.out;
}

// The exact cost of the hand-written chart, against deals dealt at random, each played by the
// chart (--hold-for) and valued by the exact engine (advise --stdin): the mean loss lands within
// four standard errors of what the evaluation claims.
TEST(StrategyCommand, ClaimedCostAgreesWithRandomDealsValuedByAdvise) {
    const test::TempDir dir;
    const std::string deals = (dir / "deals.txt").string();
    const char* ranks = "23456789TJQKA";
    const char* suits = "shdc";
    // The fixed seed repeats the same deals from run to run with one standard library;
    // std::shuffle may order them differently in another.
    std::mt19937_64 rng(77);
    const int n = 4000;
    {
        // The stream lives in this block so that it is flushed and closed before the commands
        // below read the file.
        std::ofstream f(deals);
        for (int i = 0; i < n; ++i) {
            std::vector<int> deck(52);
            for (int c = 0; c < 52; ++c) deck[static_cast<std::size_t>(c)] = c;
            // Shuffling the whole deck and taking its first five cards means no card can appear
            // twice in a deal.
            std::shuffle(deck.begin(), deck.end(), rng);
            for (int k = 0; k < 5; ++k) {
                // Card 25 has rank 25 % 13 = 12, which is A, and suit 25 / 13 = 1, which is h, so
                // it is written Ah.
                f << ranks[deck[static_cast<std::size_t>(k)] % 13]
                  << suits[deck[static_cast<std::size_t>(k)] / 13] << (k < 4 ? " " : "\n");
            }
        }
    }
    const auto claimed = nlohmann::json::parse(
        RunCommand(Vpoker() + " strategy --evaluate " + kSimple + kNineSix + " --json").out);
    const auto played =
        JsonLines(RunCommand(Vpoker() + " strategy --hold-for --stdin --json --chart " + kSimple +
                             kNineSix + " < '" + deals + "'")
                      .out);
    const auto valued = JsonLines(
        RunCommand(Vpoker() + " advise --stdin --json" + kNineSix + " < '" + deals + "'").out);
    ASSERT_EQ(played.size(), static_cast<std::size_t>(n));
    ASSERT_EQ(valued.size(), static_cast<std::size_t>(n));
    double sum = 0;
    double squares = 0;
    for (int i = 0; i < n; ++i) {
        const auto& v = valued[static_cast<std::size_t>(i)];
        // The two replies are paired by position, so the cards are compared first to prove that
        // both describe the same deal.
        ASSERT_EQ(v["cards"], played[static_cast<std::size_t>(i)]["cards"]);
        // Starts below zero so that the assertion after the loop fails if the chart's hold is not
        // among the valued ones.
        double chosen = -1;
        for (const auto& h : v["holds"]) {
            if (h["pattern"] == played[static_cast<std::size_t>(i)]["pattern"])
                chosen = h["ev"].get<double>();
        }
        ASSERT_GE(chosen, 0) << v["cards"];
        // The first hold listed is taken as the best one, so a chart that picks it loses nothing.
        // Dividing by 5 puts the loss on the scale of the claimed cost it is compared with.
        const double loss = (v["holds"][0]["ev"].get<double>() - chosen) / 5;
        sum += loss;
        squares += loss * loss;
    }
    const double mean = sum / n;
    // The variance is the mean square minus the squared mean, and dividing it by n before the root
    // gives the error of the mean. Losses of 0 and 2 give mean 1, variance 2 - 1 = 1 and an error
    // of about 0.71.
    const double se = std::sqrt((squares / n - mean * mean) / n);
    // The added 1e-9 keeps the tolerance above zero even if the losses do not vary.
    EXPECT_NEAR(mean, claimed["cost"].get<double>(), 4 * se + 1e-9)
        << "mean " << mean << ", standard error " << se;
}

// Derived charts go to the data directory; the next run reads them, a damaged one is worked out
// again (and the log says so).
// Derives plain-deck charts: in the slow group, which the sanitizer build leaves out.
TEST(StrategyCommandSlow, ChartsAreCachedAndADamagedOneIsWorkedOutAgain) {
    const test::TempDir dir;
    // All runs share this argument string, so what differs between them is the state of the data
    // directory, which starts out empty.
    const std::string args =
        " strategy" + kNineSix + " --max-lines 20 --json --data-dir '" + dir.Path().string() + "'";
    const auto first = RunCommand(Vpoker() + args);
    ASSERT_EQ(first.status, 0);
    const auto a = nlohmann::json::parse(first.out);
    EXPECT_FALSE(a["cached"].get<bool>());
    EXPECT_LE(a["lines"].size(), 20u);
    EXPECT_EQ(a["lines"].back()["text"], "discard everything");
    EXPECT_LT(a["cost"].get<double>(), 0.001);
    const auto b = nlohmann::json::parse(RunCommand(Vpoker() + args).out);
    EXPECT_TRUE(b["cached"].get<bool>());
    EXPECT_EQ(a["lines"], b["lines"]);
    EXPECT_EQ(a["return"], b["return"]);

    std::filesystem::path file;
    // The chart's file name is not assumed. The loop keeps the last path listed, and since the
    // listing order is unspecified this relies on the folder holding a single chart.
    for (const auto& e : std::filesystem::directory_iterator(dir / "charts")) file = e.path();
    ASSERT_FALSE(file.empty());
    // The first text is JSON cut off before its closing brace, the second is no JSON at all.
    for (const char* damage : {"{\"lines\": [\"seven of a kind\"]", "not a chart at all"}) {
        // The unnamed stream replaces the file's content and closes at the end of the statement,
        // before the next command runs.
        std::ofstream(file) << damage;
        // The order of the redirections matters: stderr is first pointed at the captured output,
        // then stdout is thrown away. Reversed, both would be lost.
        const auto c = RunCommand(Vpoker() + args + " 2>&1 >/dev/null");
        EXPECT_NE(c.out.find("damaged"), std::string::npos) << c.out;
        // A cached reply here shows that the run before it also wrote the reworked chart back over
        // the damaged file.
        const auto again = nlohmann::json::parse(RunCommand(Vpoker() + args).out);
        EXPECT_TRUE(again["cached"].get<bool>());
        EXPECT_EQ(again["lines"], a["lines"]);
    }
    std::ifstream log(dir / "vpoker.log");
    const std::string logged((std::istreambuf_iterator<char>(log)),
                             std::istreambuf_iterator<char>());
    EXPECT_NE(logged.find("damaged"), std::string::npos);
}

// What changes from 9/6 jacks or better to DOUBLE DOUBLE BONUS: lines that move, appear and go,
// and what each chart loses on the other's paytable.
// Derives plain-deck charts: in the slow group, which the sanitizer build leaves out.
TEST(StrategyCommandSlow, DiffOfJacksOrBetterAndDoubleDoubleBonus) {
    const test::TempDir dir;
    const auto r = RunCommand(
        Vpoker() + " strategy --diff " + Data("paytables/jacks-or-better-9-6.json") +
        " 'DOUBLE DOUBLE BONUS' --max-lines 20 --json --data-dir '" + dir.Path().string() + "'");
    ASSERT_EQ(r.status, 0) << r.out;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["a"]["name"], "JACKS OR BETTER 9/6");
    EXPECT_EQ(j["b"]["name"], "DOUBLE DOUBLE BONUS");
    EXPECT_FALSE(j["both"].empty());
    EXPECT_FALSE(j["onlyA"].empty() && j["onlyB"].empty());
    // Each chart is worth more on its own paytable than on the other.
    EXPECT_GT(j["aOnB"]["cost"].get<double>(), j["b"]["cost"].get<double>());
    EXPECT_GT(j["bOnA"]["cost"].get<double>(), j["a"]["cost"].get<double>());
    // The optimal return belongs to the paytable and not to the chart played, so both evaluations
    // on B must agree on it.
    EXPECT_NEAR(j["aOnB"]["optimal"].get<double>(), j["b"]["optimal"].get<double>(), 1e-12);
    for (const auto& x : j["both"]) {
        // The shared lines carry their place in each chart counted from 1, hence the minus 1 for
        // the array index.
        EXPECT_EQ(j["a"]["lines"][x["a"].get<int>() - 1], x["text"]);
        EXPECT_EQ(j["b"]["lines"][x["b"].get<int>() - 1], x["text"]);
    }

    const auto text = RunCommand(
        Vpoker() + " strategy --diff " + Data("paytables/jacks-or-better-9-6.json") +
        " 'DOUBLE DOUBLE BONUS' --max-lines 20 --data-dir '" + dir.Path().string() + "'");
    EXPECT_NE(text.out.find("A's chart played on B"), std::string::npos) << text.out;
}

// Autoplay holding what the chart says: the bankroll balances to the coin.
TEST(StrategyCommand, AutoplayByTheChartBalances) {
    // A start of 1,000,000 coins leaves 500 for each of the 2000 hands, and the test expects all
    // of them to be played.
    const auto r = RunCommand(Vpoker() +
                              " autoplay --variant 'DEUCES WILD' --hands 2000 --seed 4 "
                              "--coins 1000000 --hold chart --json 2>/dev/null");
    ASSERT_EQ(r.status, 0) << r.out;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_TRUE(j["balanced"].get<bool>()) << j.dump();
    EXPECT_EQ(j["hands"], 2000);
    // Works the balance out again from the reported amounts, so the program's own balanced flag is
    // not the sole evidence.
    EXPECT_EQ(
        j["end"].get<long long>(),
        j["start"].get<long long>() - j["staked"].get<long long>() + j["paid"].get<long long>());
}

TEST(StrategyCommand, BadInputIsOneLineAndStatusTwo) {
    const test::TempDir dir;
    const std::string where = " --data-dir '" + dir.Path().string() + "'";
    // The empty entry gives no variant, paytable or action. Of the two hold-for entries one has
    // four cards and the other has Ts twice; the last entry gives cards without asking for a hold.
    const std::string bad[] = {
        "--variant 'NO SUCH'",
        "",
        "--evaluate /nonexistent.json --variant 'JACKS OR BETTER'",
        "--evaluate " + kSimple,  // names no paytable
        "--diff 'JACKS OR BETTER'",
        "--hold-for Ts Js Qs Ks --chart " + kSimple + kNineSix,
        "--hold-for Ts Js Qs Ks Ts --chart " + kSimple + kNineSix,
        "--variant 'JACKS OR BETTER' Ts Js Qs Ks 9h",
    };
    for (const std::string& args : bad) {
        // With stderr merged into stdout, a count of one newline shows that nothing else was
        // printed beside the message.
        const auto r = RunCommand(Vpoker() + " strategy " + args + where + " 2>&1");
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << args << ": " << r.out;
    }
    const std::string edited = (dir / "edited.json").string();
    std::ofstream(edited) << R"({"lines": ["4 to a royal", "hold the good ones"]})";
    const auto r =
        RunCommand(Vpoker() + " strategy --evaluate '" + edited + "'" + kNineSix + where + " 2>&1");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("line 2"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace vp
