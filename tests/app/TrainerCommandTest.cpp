/*
 * Runs the trainer command through the shell and checks the ranked list of holds, its
 * repeatability under a seed, and the rejection of bad input. The JSON case checks the list's
 * structure, while the text case pins the final lines for a hand whose best hold is known.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "support/RunCommand.h"

namespace vp {
namespace {

using test::RunCommand;
using test::Vpoker;

TEST(TrainerCommand, JsonHasThe32EntriesAscendingWithTheRecommendedLast) {
    const auto r = RunCommand(Vpoker() +
                              " trainer --variant 'DEUCES WILD' --bet 5 2c Jd 7h Js 5c --seed 3"
                              " --json 2>/dev/null");
    ASSERT_EQ(r.status, 0);
    const auto j = nlohmann::json::parse(r.out);
    ASSERT_EQ(j["entries"].size(), 32u);
    std::set<std::string> patterns;
    // Starts below zero so that the first entry passes; later entries may equal the one before but
    // not fall below it.
    int previous = -1;
    for (const auto& e : j["entries"]) {
        const std::string p = e["pattern"];
        ASSERT_EQ(p.size(), 5u);
        EXPECT_EQ(p.find_first_not_of("01"), std::string::npos) << p;
        patterns.insert(p);
        EXPECT_GE(e["sum"].get<int>(), previous);
        previous = e["sum"];
    }
    // Five digits of 0 or 1 allow 2^5 = 32 patterns, so 32 different ones among 32 entries mean
    // every possible hold is listed exactly once.
    EXPECT_EQ(patterns.size(), 32u);
    EXPECT_EQ(j["recommended"], j["entries"][31]["pattern"]);
    EXPECT_TRUE(j["winPerc"].is_number());
    EXPECT_GT(j["winPerc"].get<double>(), 0.0);
}

TEST(TrainerCommand, PatRoyalHeldWholeAndSeedRepeatsTheText) {
    const std::string cmd =
        Vpoker() + " trainer --variant 'JACKS OR BETTER' Ts Js Qs Ks As --seed 9 2>/dev/null";
    // Two separate processes are compared, so the repeat can come from the seed alone and not from
    // state left in memory.
    const auto a = RunCommand(cmd);
    const auto b = RunCommand(cmd);
    ASSERT_EQ(a.status, 0);
    EXPECT_EQ(a.out, b.out);
    // The last entry line is the pat royal at bet 1: 980 x 250.
    EXPECT_NE(a.out.find("11111 245000\nrecommended 11111\nwinPerc "), std::string::npos) << a.out;
}

TEST(TrainerCommand, BadInputIsOneLineAndStatusTwo) {
    const char* bad[] = {
        "--variant 'NO SUCH' 3c Jd 7h Js 5c",                  // unknown variant
        "--variant 'JACKS OR BETTER' X Jd 7h Js 5c",           // not in this deck
        "--variant 'DEUCES WILD' 2c 2c 7h Js 5c",              // twice
        "--variant 'JACKS OR BETTER' 3c Jd 7h Js",             // four cards
        "--variant 'JACKS OR BETTER' --bet 6 3c Jd 7h Js 5c",  // no such bet
        "--variant 'JACKS OR BETTER' --bet 0 3c Jd 7h Js 5c",
    };
    for (const char* args : bad) {
        const auto r = RunCommand(Vpoker() + " trainer " + args + " 2>&1");
        EXPECT_EQ(r.status, 2) << args;
        // Stderr is merged in, so a usage text printed after the message would raise this count.
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    }
}

}  // namespace
}  // namespace vp
