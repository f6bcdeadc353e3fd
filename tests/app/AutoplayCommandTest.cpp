/*
 * Plays many hands with the autoplay subcommand and checks the summary it prints. Most tests go
 * through one helper that runs the program and parses its JSON, then through a balance check that
 * recomputes the bankroll and the number of hands. On top of that the tests look at limits of the
 * bankroll, repeatability by seed, the store kept between runs, and the feedback of trainer and
 * coach. Long runs with exact holds are compared with the return that the analyze subcommand
 * computes for the same game.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "support/RunCommand.h"
#include "support/ServiceHelpers.h"

namespace vp {
namespace {

using test::RunCommand;
using test::Vpoker;

// Standard error is dropped so that the output is JSON and nothing else; anything else makes the
// parser throw and fails the test. The status check is not fatal, as the function returns a value.
nlohmann::json Autoplay(const std::string& args, int expectedStatus = 0) {
    const auto r = RunCommand(Vpoker() + " autoplay --json " + args + " 2>/dev/null");
    EXPECT_EQ(r.status, expectedStatus) << args;
    return nlohmann::json::parse(r.out);
}

long long Count(const nlohmann::json& j, const char* key) {
    return j["trainer"][key].get<long long>();
}

// Recomputes the end from the other sums instead of relying on the program's own verdict.
// Double-up stakes and withheld payouts are not part of the formula, so it suits runs without
// them. The combination counts must add up to all hands, so losing hands need an entry too.
void ExpectBalanced(const nlohmann::json& j) {
    EXPECT_TRUE(j["balanced"].get<bool>()) << j.dump();
    EXPECT_EQ(
        j["end"].get<long long>(),
        j["start"].get<long long>() - j["staked"].get<long long>() + j["paid"].get<long long>());
    long long counted = 0;
    for (const auto& [name, count] : j["combinations"].items()) counted += count.get<long long>();
    EXPECT_EQ(counted, j["hands"].get<long long>());
}

TEST(AutoplayCommand, PlaysThroughTheScreenAndBalances) {
    const auto j = Autoplay("--variant 'JACKS OR BETTER' --hands 3000 --seed 3 --coins 1000000");
    EXPECT_EQ(j["variant"], "JACKS OR BETTER");
    EXPECT_EQ(j["hands"], 3000);
    EXPECT_EQ(j["start"], 1000000);
    // No bet or denomination is given, so this also fixes the defaults: 5 coins a hand, 15000 in
    // all.
    EXPECT_EQ(j["staked"], 3000 * 5);
    EXPECT_FALSE(j.contains("stopped"));
    ExpectBalanced(j);
    EXPECT_GT(j["combinations"]["CCJacksOrBetter"].get<int>(), 0);
    EXPECT_GE(j["seconds"].get<double>(), 0.0);
}

TEST(AutoplayCommand, BetDenominationAndHoldsAreHonoured) {
    const auto j = Autoplay(
        "--variant 'DEUCES AND JOKER POKER' --hands 1500 --seed 9 --coins 100000000 --bet 5 "
        "--denomination 25 --hold all");
    EXPECT_EQ(j["variant"], "DEUCES AND JOKER POKER");
    // The stake is in coins: 5 credits of 25 coins are 125 a hand, 187500 for the 1500 hands.
    EXPECT_EQ(j["staked"], 1500 * 5 * 25);
    ExpectBalanced(j);
    // Standing pat on every deal pays only what was dealt; the pays are all whole credits.
    EXPECT_EQ(j["paid"].get<long long>() % 25, 0);
}

// The game keeps a bankroll at its largest value rather than let it wrap; the summary balances
// with what that withheld, in sums that do not overflow.
TEST(AutoplayCommand, BalancesAtTheTopOfTheBankrollsRange) {
    // The starting bankroll is 2^63 - 1, the largest signed 64-bit value, so a payout can only be
    // credited as far as earlier stakes have made room.
    const std::string args =
        "--variant 'JACKS OR BETTER' --hands 300 --seed 4 --coins 9223372036854775807 "
        "--hold exact --double 2";
    const auto j = Autoplay(args);
    EXPECT_TRUE(j["balanced"].get<bool>()) << j.dump();
    EXPECT_GT(j["withheld"].get<long long>(), 0);
    EXPECT_GT(j["doubleUps"].get<long long>(), 0);
    // Wrapping unsigned arithmetic is exact here, since the true result fits.
    const auto u = [&j](const char* key) { return j[key].get<std::uint64_t>(); };
    EXPECT_EQ(u("end"), u("start") - u("staked") - u("doubleStaked") + u("paid") + u("doublePaid") -
                            u("withheld"));

    const auto text = RunCommand(Vpoker() + " autoplay " + args + " 2>/dev/null");
    EXPECT_EQ(text.status, 0);
    EXPECT_NE(text.out.find(" coins: balanced\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("withheld: " + std::to_string(j["withheld"].get<long long>()) +
                            " coins of payouts"),
              std::string::npos)
        << text.out;
}

TEST(AutoplayCommand, SameSeedSameRun) {
    auto a = Autoplay("--variant 'DEUCES WILD' --hands 500 --seed 17");
    auto b = Autoplay("--variant 'DEUCES WILD' --hands 500 --seed 17");
    // Run time and peak memory are measured and differ between equal runs, so they are taken out
    // before the whole summaries are compared.
    for (const char* measured : {"seconds", "peakMemoryKiB"}) {
        a.erase(measured);
        b.erase(measured);
    }
    EXPECT_EQ(a, b);
    EXPECT_EQ(a["start"], 2000);  // a fresh store
}

TEST(AutoplayCommand, StopsWhenTheBankrollRunsOut) {
    // Twelve coins are meant to run out well before 100 hands with this seed. The run still ends
    // with status 0, gives its reason under "stopped" and has to balance for the hands it did
    // play.
    const auto j = Autoplay("--variant 'JACKS OR BETTER' --hands 100 --seed 1 --coins 12 --bet 1");
    EXPECT_LT(j["hands"].get<int>(), 100);
    ASSERT_TRUE(j.contains("stopped"));
    EXPECT_NE(j["stopped"].get<std::string>().find("bankroll ran out"), std::string::npos);
    ExpectBalanced(j);
    EXPECT_LT(j["end"].get<long long>(), 5);
}

TEST(AutoplayCommand, KeepsTheStoreOfAGivenDataDirectory) {
    const test::TempDir temp;
    const std::string dir = (temp / "data").string();
    const auto first = Autoplay(
        "--variant 'JACKS OR BETTER' --hands 50 --seed 2 --trainer on --data-dir '" + dir + "'");
    ExpectBalanced(first);
    // Neither --coins nor --trainer is passed this time, so the starting bankroll and the trainer
    // switch can come from the store alone.
    const auto second =
        Autoplay("--variant 'JACKS OR BETTER' --hands 50 --seed 3 --data-dir '" + dir + "'");
    EXPECT_EQ(second["start"], first["end"]);
    // The trainer switch stays as the first run stored it.
    EXPECT_TRUE(second["trainer"]["on"].get<bool>());
    EXPECT_EQ(Count(second, "feedback"), 50);
}

TEST(AutoplayCommand, BadArgumentsAreRefused) {
    // Covers unknown names, a missing or negative hand count, and option values out of range or
    // not in the list. Output is captured just to explain a failure.
    for (const char* args : {"--variant 'NO SUCH GAME' --hands 5", "--variant 'JACKS OR BETTER'",
                             "--variant 'JACKS OR BETTER' --hands 5 --bet 6",
                             "--variant 'JACKS OR BETTER' --hands 5 --hold sometimes",
                             "--variant 'JACKS OR BETTER' --hands 5 --denomination 0",
                             "--variant 'JACKS OR BETTER' --hands 5 --trainer yes",
                             "--variant 'JACKS OR BETTER' --hands -1"}) {
        const auto r = RunCommand(Vpoker() + " autoplay " + args + " 2>&1");
        EXPECT_EQ(r.status, 2) << args << "\n" << r.out;
    }
}

// With the trainer on, the panel after every draw; holding what the game's search recommended,
// every panel reads optimal.
TEST(AutoplayCommand, TrainerFeedbackFollowsEveryDraw) {
    const auto trainer = Autoplay(
        "--variant 'DEUCES WILD' --hands 200 --seed 5 --bet 5 "
        "--coins 1000000 --hold trainer --trainer on");
    ExpectBalanced(trainer);
    EXPECT_TRUE(trainer["trainer"]["on"].get<bool>());
    EXPECT_EQ(Count(trainer, "feedback"), 200);
    EXPECT_EQ(Count(trainer, "optimal"), 200);
    EXPECT_EQ(Count(trainer, "notOptimal"), 0);

    // Drawing five new cards at once: paid long before the search ends, the panel follows
    // the result; most such holds are poor.
    const auto none = Autoplay(
        "--variant 'DEUCES WILD' --hands 200 --seed 5 --bet 5 "
        "--coins 1000000 --hold none --trainer on");
    ExpectBalanced(none);
    EXPECT_EQ(Count(none, "feedback"), 200);
    // A panel reads either optimal or not optimal, so the two counts together must make up all 200
    // draws.
    EXPECT_EQ(Count(none, "optimal") + Count(none, "notOptimal"), 200);
    EXPECT_GT(Count(none, "notOptimal"), 100);

    // Holding by the trainer's search works with the trainer switched off: the hands are played
    // and balance, but no panel is counted.
    const auto off = Autoplay("--variant 'DEUCES WILD' --hands 200 --seed 5 --hold trainer");
    ExpectBalanced(off);
    EXPECT_FALSE(off["trainer"]["on"].get<bool>());
    EXPECT_EQ(Count(off, "feedback"), 0);
}

// The exact strategy's return over many hands against the analysis of the same paytable and bet,
// within four standard errors.
void ExpectNearTheAnalyzedReturn(const std::string& variant, long long hands) {
    const auto r = RunCommand(Vpoker() + " analyze --json --bet 5 --variant '" + variant + "'");
    ASSERT_EQ(r.status, 0) << variant;
    const auto analysis = nlohmann::json::parse(r.out);
    const auto j = Autoplay("--variant '" + variant + "' --hands " + std::to_string(hands) +
                            " --seed 2026 --bet 5 --coins 1000000000 --hold exact");
    // A run cut short would have fewer hands than the standard error below assumes, so the
    // comparison is not made at all in that case.
    ASSERT_EQ(j["hands"], hands) << variant;
    ExpectBalanced(j);
    const double played = static_cast<double>(j["paid"].get<long long>()) /
                          static_cast<double>(j["staked"].get<long long>());
    // The error of a mean shrinks with the square root of the number of hands. With an sd of
    // 4.4175, 20000 hands give about 0.031, so the band is about 0.125 to either side; 200000
    // hands narrow it to about 0.040. Both returns are per coin staked, so the bet size cancels
    // out.
    const double standardError =
        analysis["sd"].get<double>() / std::sqrt(static_cast<double>(hands));
    EXPECT_NEAR(played, analysis["return"].get<double>(), 4.0 * standardError) << variant;
}

TEST(AutoplayCommand, ExactHoldsLandNearTheAnalyzedReturn) {
    ExpectNearTheAnalyzedReturn("JACKS OR BETTER", 20000);
}

// Adds nothing to the base class; it exists to give the test a variant name as its parameter.
class AutoplayExactSlow : public ::testing::TestWithParam<const char*> {};

TEST_P(AutoplayExactSlow, TwoHundredThousandHandsLandNearTheAnalyzedReturn) {
    ExpectNearTheAnalyzedReturn(GetParam(), 200000);
}

// A plain deck, wild twos, and a joker with the sequential royal, where the order counts.
INSTANTIATE_TEST_SUITE_P(Variants, AutoplayExactSlow,
                         ::testing::Values("JACKS OR BETTER", "DEUCES WILD", "JOKER POKER"));

TEST(AutoplayCommandSlow, TenThousandDeucesWildHandsWithTheTrainerShowTheFeedbackEveryTime) {
    const auto j = Autoplay(
        "--variant 'DEUCES WILD' --hands 10000 --seed 2026 --bet 5 "
        "--coins 100000000 --hold trainer --trainer on");
    EXPECT_EQ(j["hands"], 10000);
    ExpectBalanced(j);
    EXPECT_EQ(Count(j, "feedback"), 10000);
    EXPECT_EQ(Count(j, "optimal"), 10000);
}

TEST(AutoplayCommandSlow, HundredThousandHandsBalanceInTheThreeVariants) {
    // Holds are left at the default here, since the point is the bookkeeping over many hands and
    // not the quality of play.
    for (const char* variant : {"JACKS OR BETTER", "DEUCES WILD", "DEUCES AND JOKER POKER"}) {
        const auto j = Autoplay(std::string("--variant '") + variant +
                                "' --hands 100000 --seed 2026 --coins 100000000");
        EXPECT_EQ(j["hands"], 100000) << variant;
        ExpectBalanced(j);
    }
}

TEST(AutoplayCommand, TheExactCoachFindsNoMistakeInExactPlayAndWarnsOfEveryOneElse) {
    // Exact play must cost exactly zero, not merely little: a rounding difference between the
    // coach's values and those behind the holds would count as a mistake.
    const auto exact = Autoplay(
        "--variant 'DOUBLE BONUS POKER' --hands 1500 --seed 18 --bet 5 --coins 1000000 "
        "--hold exact --coach on");
    ExpectBalanced(exact);
    EXPECT_EQ(exact["coach"]["mode"], "after");
    EXPECT_EQ(exact["coach"]["hands"], 1500);
    EXPECT_EQ(exact["coach"]["mistakes"], 0);
    EXPECT_EQ(exact["coach"]["costCredits"].get<double>(), 0.0);

    // Random holds with the warning on: every mistake is warned of and drawn anyway, and the
    // bankroll still balances.
    const auto random = Autoplay(
        "--variant 'DEUCES WILD' --hands 400 --seed 18 --coins 1000000 --hold random "
        "--coach warn");
    ExpectBalanced(random);
    EXPECT_EQ(random["coach"]["hands"], 400);
    // The lower bound shows that the equality of warnings and mistakes below is not met by two
    // zeros.
    EXPECT_GT(random["coach"]["mistakes"].get<int>(), 300);
    EXPECT_EQ(random["coach"]["warnings"], random["coach"]["mistakes"]);
    EXPECT_GT(random["coach"]["costCredits"].get<double>(), 0.0);
}

}  // namespace
}  // namespace vp
