/*
 * Runs the hand and variants subcommands through the shell and checks what they print. A hand is
 * named by its combination and pays, either from the command line or from a stream with one hand
 * per line. Bad input gives status 2 and one line, while in a stream it becomes an error entry
 * among the other answers.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/RunCommand.h"

namespace vp {
namespace {

using test::RunCommand;
using test::Vpoker;

TEST(HandCommand, AnswersInTextAndJson) {
    auto r = RunCommand(Vpoker() + " hand --variant 'JACKS OR BETTER' 3c Jd 7h Js 5c --json");
    ASSERT_EQ(r.status, 0);
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["combination"], "CCJacksOrBetter");
    EXPECT_EQ(j["name"], "JACKS OR BETTER");
    // One pay for each bet from 1 to 5 credits.
    EXPECT_EQ(j["pays"], nlohmann::json({1, 2, 3, 4, 5}));
    r = RunCommand(Vpoker() + " hand --variant 'deuces wild' 2c 2d 2h 2s 5c");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("CC4Deuces"), std::string::npos);
}

TEST(HandCommand, BadInputIsOneLineAndStatusTwo) {
    const char* bad[] = {
        "--variant 'NO SUCH' 3c Jd 7h Js 5c",          // unknown variant
        "--variant 'JACKS OR BETTER' X Jd 7h Js 5c",   // not in this deck
        "--variant 'JACKS OR BETTER' 3c 3c 7h Js 5c",  // twice
        "--variant 'JACKS OR BETTER' 3c Jd 7h Js",     // four cards
        "--variant 'JACKS OR BETTER' 3c Jd 7h Js 5z",  // malformed
    };
    for (const char* args : bad) {
        // Both output streams are captured together, so the single line counted below may come
        // from either.
        const auto r = RunCommand(Vpoker() + " hand " + args + " 2>&1");
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    }
}

TEST(HandCommand, StdinAnswersEveryLineInOrderAndGoesOnAfterErrors) {
    // The doubled backslash leaves \n for printf to expand, which makes three input lines. The
    // second is no hand at all.
    const auto r = RunCommand("printf '3c Kd 7h Ks 5c\\nbad\\nX Td Jd Qd Kd\\n' | " + Vpoker() +
                              " hand --variant 'JOKER POKER' --stdin --json");
    std::vector<nlohmann::json> lines;
    std::size_t start = 0;
    for (std::size_t nl; (nl = r.out.find('\n', start)) != std::string::npos; start = nl + 1) {
        lines.push_back(nlohmann::json::parse(r.out.substr(start, nl - start)));
    }
    // Fatal, because the entries are then read by index: the error must keep its place between the
    // two answers.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["combination"], "CCKingsOrBetter");
    EXPECT_TRUE(lines[1].contains("error"));
    EXPECT_EQ(lines[2]["combination"], "CCRoyalFlushWithJoker");
}

TEST(VariantsCommand, JsonListsAll39WithTheirRows) {
    const auto r = RunCommand(Vpoker() + " variants --json");
    ASSERT_EQ(r.status, 0);
    const auto j = nlohmann::json::parse(r.out);
    ASSERT_EQ(j.size(), 39u);
    // The place in the list is part of what is checked, so inserting a variant before this one or
    // reordering the list fails the test.
    EXPECT_EQ(j[15]["class"], "PTJacksOrBetter");
    // The royal pays 250 per credit up to four credits, but 4000 and not 1250 at five, so the pays
    // cannot be derived by multiplying the first.
    EXPECT_EQ(j[15]["rows"][0]["pays"], nlohmann::json({250, 500, 750, 1000, 4000}));
    EXPECT_EQ(j[15]["rows"][0]["label"], "ROYAL FLUSH");
}

}  // namespace
}  // namespace vp
