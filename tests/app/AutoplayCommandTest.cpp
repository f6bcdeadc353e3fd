#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/RunCommand.h"

namespace vp {
namespace {

using test::RunCommand;
using test::Vpoker;

nlohmann::json Autoplay(const std::string& args, int expectedStatus = 0) {
    const auto r = RunCommand(Vpoker() + " autoplay --json " + args + " 2>/dev/null");
    EXPECT_EQ(r.status, expectedStatus) << args;
    return nlohmann::json::parse(r.out);
}

void ExpectBalanced(const nlohmann::json& j) {
    EXPECT_TRUE(j["balanced"].get<bool>()) << j.dump();
    EXPECT_EQ(j["end"].get<long long>(),
              j["start"].get<long long>() - j["staked"].get<long long>() +
                  j["paid"].get<long long>());
    long long counted = 0;
    for (const auto& [name, count] : j["combinations"].items()) counted += count.get<long long>();
    EXPECT_EQ(counted, j["hands"].get<long long>());
}

TEST(AutoplayCommand, PlaysThroughTheScreenAndBalances) {
    const auto j = Autoplay("--variant 'JACKS OR BETTER' --hands 3000 --seed 3 --coins 1000000");
    EXPECT_EQ(j["variant"], "JACKS OR BETTER");
    EXPECT_EQ(j["hands"], 3000);
    EXPECT_EQ(j["start"], 1000000);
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
    EXPECT_EQ(j["staked"], 1500 * 5 * 25);
    ExpectBalanced(j);
    // Standing pat on every deal pays only what was dealt; the pays are all whole credits.
    EXPECT_EQ(j["paid"].get<long long>() % 25, 0);
}

TEST(AutoplayCommand, SameSeedSameRun) {
    auto a = Autoplay("--variant 'DEUCES WILD' --hands 500 --seed 17");
    auto b = Autoplay("--variant 'DEUCES WILD' --hands 500 --seed 17");
    a.erase("seconds");
    b.erase("seconds");
    EXPECT_EQ(a, b);
    EXPECT_EQ(a["start"], 2000);  // a fresh store
}

TEST(AutoplayCommand, StopsWhenTheBankrollRunsOut) {
    const auto j = Autoplay("--variant 'JACKS OR BETTER' --hands 100 --seed 1 --coins 12 --bet 1");
    EXPECT_LT(j["hands"].get<int>(), 100);
    ASSERT_TRUE(j.contains("stopped"));
    EXPECT_NE(j["stopped"].get<std::string>().find("bankroll ran out"), std::string::npos);
    ExpectBalanced(j);
    EXPECT_LT(j["end"].get<long long>(), 5);
}

TEST(AutoplayCommand, KeepsTheStoreOfAGivenDataDirectory) {
    const std::string dir = ::testing::TempDir() + "vpoker-autoplay-dir";
    RunCommand("rm -rf '" + dir + "'");
    const auto first = Autoplay("--variant 'JACKS OR BETTER' --hands 50 --seed 2 --data-dir '" +
                                dir + "'");
    ExpectBalanced(first);
    const auto second = Autoplay("--variant 'JACKS OR BETTER' --hands 50 --seed 3 --data-dir '" +
                                 dir + "'");
    EXPECT_EQ(second["start"], first["end"]);
    RunCommand("rm -rf '" + dir + "'");
}

TEST(AutoplayCommand, BadArgumentsAreRefused) {
    for (const char* args : {"--variant 'NO SUCH GAME' --hands 5", "--variant 'JACKS OR BETTER'",
                             "--variant 'JACKS OR BETTER' --hands 5 --bet 6",
                             "--variant 'JACKS OR BETTER' --hands 5 --hold sometimes",
                             "--variant 'JACKS OR BETTER' --hands 5 --denomination 0",
                             "--variant 'JACKS OR BETTER' --hands -1"}) {
        const auto r = RunCommand(Vpoker() + " autoplay " + args + " 2>&1");
        EXPECT_EQ(r.status, 2) << args << "\n" << r.out;
    }
}

TEST(AutoplayCommandSlow, HundredThousandHandsBalanceInTheThreeVariants) {
    for (const char* variant : {"JACKS OR BETTER", "DEUCES WILD", "DEUCES AND JOKER POKER"}) {
        const auto j = Autoplay(std::string("--variant '") + variant +
                                "' --hands 100000 --seed 2026 --coins 100000000");
        EXPECT_EQ(j["hands"], 100000) << variant;
        ExpectBalanced(j);
    }
}

}  // namespace
}  // namespace vp
