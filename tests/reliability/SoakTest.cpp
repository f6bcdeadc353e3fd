// Long runs of the real game: `vpoker autoplay` in the three families of variants with the
// trainer on, double-ups taken after every win and holds at random, so that every number of
// drawn cards, every payout path and every double-up outcome comes up again and again. The
// bankroll must balance to the coin and memory must stay flat. The short run is part of every
// test run; the long one (label soak: 1,000,000 hands a variant, 100,000 under the sanitizers)
// is run on its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "support/RunCommand.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VPOKER_TEST_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VPOKER_TEST_SANITIZED 1
#endif

namespace vp {
namespace {

#ifdef VPOKER_TEST_SANITIZED
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

const char* const kVariants[] = {"JACKS OR BETTER", "DEUCES WILD", "JOKER POKER"};

nlohmann::json Autoplay(const std::string& variant, long long hands, int seed) {
    const test::CommandResult r = test::RunCommand(
        test::Vpoker() + " autoplay --variant '" + variant + "' --hands " + std::to_string(hands) +
        " --seed " + std::to_string(seed) +
        " --trainer on --double 5 --hold random --bet 5 --coins 1000000000000 --json");
    EXPECT_EQ(r.status, 0) << r.out;
    const nlohmann::json j = nlohmann::json::parse(r.out, nullptr, false);
    EXPECT_TRUE(j.is_object()) << r.out;
    return j.is_object() ? j : nlohmann::json::object();
}

void ExpectSound(const nlohmann::json& j, long long hands) {
    ASSERT_TRUE(j.contains("balanced"));
    EXPECT_TRUE(j["balanced"].get<bool>()) << j.dump();
    EXPECT_EQ(j["hands"], hands);
    EXPECT_EQ(j["trainerSearches"], hands);
    EXPECT_GT(j["doubleUps"].get<long long>(), hands / 20);
    EXPECT_EQ(j["end"].get<long long>(),
              j["start"].get<long long>() - j["staked"].get<long long>() -
                  j["doubleStaked"].get<long long>() + j["paid"].get<long long>() +
                  j["doublePaid"].get<long long>());
}

class RunOf : public ::testing::TestWithParam<const char*> {};

TEST_P(RunOf, ShortAutoplayBalancesToTheCoin) {
    ExpectSound(Autoplay(GetParam(), 300, 7), 300);
}

TEST_P(RunOf, SoakBalancesToTheCoinWithFlatMemory) {
    const long long hands = kSanitized ? 100000 : 1000000;
    const nlohmann::json j = Autoplay(GetParam(), hands, 11);
    ExpectSound(j, hands);
    const auto& memory = j["peakMemoryKiB"];
    ASSERT_TRUE(memory.contains("10000"));
    const long at10k = memory["10000"];
    const long atEnd = memory["end"];
    std::printf(
        "%s: %lld hands in %.0f s, %lld double-ups; peak memory %ld KiB after 10,000 "
        "hands, %ld KiB after %lld\n",
        GetParam(), hands, j["seconds"].get<double>(), j["doubleUps"].get<long long>(), at10k,
        atEnd, hands);
    RecordProperty("peakKiBAt10000", static_cast<int>(at10k));
    RecordProperty("peakKiBAtEnd", static_cast<int>(atEnd));
    // Flat: what the run needs it has after 10,000 hands. The sanitizers keep freed memory in
    // quarantine for a while (256 MiB at most by default), so they get that much slack.
    EXPECT_LT(atEnd - at10k, kSanitized ? 300L * 1024 : 8L * 1024);
}

// Without the trainer's search a run is quick enough to show in every test run that what a
// hand leaves behind does not pile up (the recorders of the headless audio once kept every
// sound: 2.5 KB a hand). The sanitizers hold freed memory back for a while, so this is for the
// plain build.
TEST(Autoplay, MemoryStaysFlatOverTwentyThousandHands) {
    if (kSanitized) GTEST_SKIP() << "freed memory is held in quarantine under the sanitizers";
    const test::CommandResult r =
        test::RunCommand(test::Vpoker() +
                         " autoplay --variant 'DEUCES WILD' --hands 20000 --seed 3 --double 5 "
                         "--hold random --bet 5 --coins 1000000000000 --json 2>/dev/null");
    ASSERT_EQ(r.status, 0) << r.out;
    const auto j = nlohmann::json::parse(r.out);
    const long at1000 = j["peakMemoryKiB"]["1000"];
    const long atEnd = j["peakMemoryKiB"]["end"];
    EXPECT_LT(atEnd - at1000, 4L * 1024) << j["peakMemoryKiB"].dump();
}

INSTANTIATE_TEST_SUITE_P(Variants, RunOf, ::testing::ValuesIn(kVariants), [](const auto& info) {
    std::string name = info.param;
    for (char& c : name)
        if (c == ' ') c = '_';
    return name;
});

}  // namespace
}  // namespace vp
