/*
 * Runs `vpoker prefs` as separate processes sharing one temporary data directory, and checks exit
 * statuses and standard output. Later commands read what earlier ones stored, so the sets come
 * before the list and the gets.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/PreferenceStore.h"
#include "support/RunCommand.h"
#include "support/ServiceHelpers.h"

namespace vp {
namespace {

using test::RunCommand;
using test::Vpoker;

TEST(PrefsCommand, SetsListsAndGetsWhatAGameRunReads) {
    test::TempDir dir;
    const std::string prefs = Vpoker() + " prefs ";
    const std::string at = " --data-dir '" + dir.Path().string() + "' 2>/dev/null";
    EXPECT_EQ(RunCommand(prefs + "set coins 5" + at).status, 0);
    EXPECT_EQ(RunCommand(prefs + "set coinsPerBet 25 --int" + at).status, 0);
    // The shell removes the double quotes and passes the single quotes inside them on, so key and
    // value must be kept as plain data for the list below to return them unchanged.
    EXPECT_EQ(RunCommand(prefs + "set \"it's\" \"'; DROP TABLE prefs; --\"" + at).status, 0);

    auto r = RunCommand(prefs + "list --json" + at);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(nlohmann::json::parse(r.out),
              nlohmann::json::parse(R"([{"key":"coins","type":"string","value":"5"},
                                        {"key":"coinsPerBet","type":"int","value":25},
                                        {"key":"it's","type":"string","value":"'; DROP TABLE prefs; --"}])"));
    r = RunCommand(prefs + "get coinsPerBet" + at);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "25\n");
    r = RunCommand(prefs + "get NumerOfStarts --json" + at);
    // A key that was never set gives status 1, yet the JSON answer is still printed.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(nlohmann::json::parse(r.out)["type"], "absent");

    // The file is the one a game run opens.
    PreferenceStore store;
    store.Open(dir / "prefs.sqlite");
    EXPECT_EQ(store.GetString("coins"), "5");
    EXPECT_EQ(store.GetInt("coinsPerBet"), 25);
}

TEST(PrefsCommand, RejectsABadIntegerAndWritesNothing) {
    test::TempDir dir;
    const std::string at = " --data-dir '" + dir.Path().string() + "' 2>/dev/null";
    // In turn: no number, a fraction, one past the largest 32-bit int, one below the smallest, and
    // an empty argument.
    for (const char* bad : {"x", "1.5", "2147483648", "-2147483649", "''"}) {
        EXPECT_EQ(RunCommand(Vpoker() + " prefs set coinsPerBet " + bad + " --int" + at).status, 2)
            << bad;
    }
    EXPECT_EQ(RunCommand(Vpoker() + " prefs list --json" + at).out, "[]\n");
}

}  // namespace
}  // namespace vp
