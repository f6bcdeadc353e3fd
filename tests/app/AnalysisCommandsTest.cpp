#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/RunCommand.h"

namespace vp {
namespace {

using test::RunCommand;
using test::Vpoker;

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
    EXPECT_EQ(j["best"], "11110");
    ASSERT_EQ(j["holds"].size(), 32u);
    EXPECT_EQ(j["holds"][0]["pattern"], "11110");
    EXPECT_EQ(j["holds"][0]["held"], "Ts Js Qs Ks");
    // A royal, a straight flush, seven flushes, five straights, nine high pairs in 47 draws.
    EXPECT_DOUBLE_EQ(j["holds"][0]["ev"].get<double>(),
                     (4000.0 + 250 + 7 * 30 + 5 * 20 + 9 * 5) / 47);
    for (std::size_t i = 1; i < 32; ++i) {
        const auto& h = j["holds"][i];
        EXPECT_LE(h["ev"].get<double>(), j["holds"][i - 1]["ev"].get<double>());
        EXPECT_DOUBLE_EQ(h["evPerCredit"].get<double>(), h["ev"].get<double>() / 5);
    }
    EXPECT_EQ(j["holds"][31]["pattern"].get<std::string>().size(), 5u);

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
        const auto r = RunCommand(Vpoker() + " advise " + args + " 2>&1");
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    }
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
    double probability = j["nothing"]["probability"].get<double>();
    double contributions = 0;
    std::int64_t counts = j["nothing"]["count"].get<std::int64_t>();
    for (const auto& row : j["rows"]) {
        probability += row["probability"].get<double>();
        contributions += row["return"].get<double>();
        counts += row["count"].get<std::int64_t>();
    }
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
