/*
 * Runs `vpoker script` as a separate process on small step lists and checks what it reports. The
 * exit status separates three outcomes: 0 when the steps pass, 1 when a step fails, 2 when the
 * input cannot be used as a script. Standard output carries a line for a step, the visible
 * elements of the final screen and a result, or the same as one JSON document. Tests work in a
 * temporary directory of their own, which holds the script and the data directory side by side.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "support/RunCommand.h"
#include "support/ServiceHelpers.h"

namespace vp::test {
namespace {

// Returns the command without running it, so callers can append options and a redirection. Each
// call overwrites script.json, so a command has to run before the next call with the same dir.
std::string Script(const TempDir& dir, const std::string& steps) {
    WriteFile(dir / "script.json", steps);
    return Vpoker() + " script '" + (dir / "script.json").string() + "' --data-dir '" +
           (dir / "data").string() + "' --seed 7";
}

TEST(ScriptCommandTest, DrivesTheDemoScreenEndToEnd) {
    TempDir dir;
    const CommandResult r =
        RunCommand(Vpoker() + " script '" VPOKER_SOURCE_ASSETS "/scripts/demo.json' --data-dir '" +
                   (dir / "data").string() + "' 2>/dev/null");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("step 3: press AddButton: ok"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("screen: demo\n"), std::string::npos);
    // The visible elements with their texts; hidden ones are left out.
    EXPECT_NE(r.out.find("  Canvas/Count [text] \"0\"\n"), std::string::npos);
    EXPECT_EQ(r.out.find("Canvas/Panel/Text"), std::string::npos);
    EXPECT_NE(r.out.find("  Canvas/Speed [choice: normal]\n"), std::string::npos);
    EXPECT_NE(r.out.find("  Canvas/ShowPanel [toggle: off]\n"), std::string::npos);
    EXPECT_NE(r.out.find("result: ok"), std::string::npos);
}

TEST(ScriptCommandTest, FailuresSayWhichStepAndExitOne) {
    TempDir dir;
    // A failed step does not end the run: steps 2 to 7 fail, then step 8 still presses AddButton
    // and step 9 finds the count moved from 0 to 1. One failure is enough for status 1.
    const CommandResult r = RunCommand(Script(dir, R"([
        {"screen": "demo"},
        {"expect": {"element": "Count", "text": "5"}},
        {"press": "Missing/Button"},
        {"expect": {"element": "Panel", "visible": true}},
        {"expect": {"screen": "game"}},
        {"fly": "away"},
        {"wait": -1},
        {"press": "AddButton"},
        {"expect": {"element": "Count", "text": "1"}},
        {"key": "space"},
        {"press": [360, 640]}
    ])") + " 2>/dev/null");
    EXPECT_EQ(r.status, 1) << r.out;
    // Matched as substrings, so entries may leave out the step number or stop partway through a
    // message.
    for (const char* line :
         {"step 2: expect {\"element\":\"Count\",\"text\":\"5\"}: FAILED: Count reads \"0\", "
          "expected \"5\"",
          "step 3: press Missing/Button: FAILED: no element 'Missing/Button' on screen 'demo'",
          "step 4: expect {\"element\":\"Panel\",\"visible\":true}: FAILED: Panel is not "
          "visible, expected visible",
          "FAILED: screen is \"demo\", expected \"game\"", "FAILED: unknown step \"fly\"",
          "FAILED: \"wait\" takes seconds", "step 8: press AddButton: ok",
          "step 9: expect {\"element\":\"Count\",\"text\":\"1\"}: ok",
          "step 10: key space: FAILED: \"key\" takes up, down, pageup, pagedown, home, end, "
          "enter or backspace (other keys need a window",
          "step 11: press [360,640]: FAILED: a press at a point needs a window", "result: FAILED"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
}

TEST(ScriptCommandTest, JsonOutputAndUnusableScripts) {
    TempDir dir;
    const CommandResult r = RunCommand(
        Script(dir, R"([{"screen": "demo"}, {"press": "AddButton"}])") + " --json 2>/dev/null");
    ASSERT_EQ(r.status, 0) << r.out;
    const auto doc = nlohmann::json::parse(r.out);
    EXPECT_TRUE(doc["ok"].get<bool>());
    EXPECT_EQ(doc["screen"], "demo");
    EXPECT_EQ(doc["steps"].size(), 2u);
    bool sawCount = false;
    // The path is compared first because operator[] on a const json needs the key to exist; "text"
    // is read only from the entry that matched.
    for (const auto& v : doc["visible"])
        sawCount = sawCount || (v["path"] == "Canvas/Count" && v["text"] == "1");
    EXPECT_TRUE(sawCount) << r.out;

    // Not a script at all: status 2 and one clear line; a missing screen fails its step.
    EXPECT_EQ(RunCommand(Script(dir, "[{") + " 2>/dev/null").status, 2);
    // Valid JSON, but an object where a list of steps is needed.
    EXPECT_EQ(RunCommand(Script(dir, R"({"press": "A"})") + " 2>/dev/null").status, 2);
    EXPECT_EQ(RunCommand(Vpoker() + " script /nonexistent/script.json 2>/dev/null").status, 2);
    const CommandResult missing =
        RunCommand(Script(dir, R"([{"screen": "nowhere"}])") + " 2>/dev/null");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.out.find("nowhere.json does not exist"), std::string::npos) << missing.out;
}

// Tools that play on their own never touch the player's store: without --data-dir a script or
// a screenshot plays as a new player on a fresh store that is gone afterwards, however often it
// runs; with --data-dir the store stays.
TEST(ScriptCommandTest, WithoutADataDirectoryARunPlaysOnAFreshStoreAndLeavesThePlayersAlone) {
    TempDir dir;
    // The popup check is what tells a new player from a returning one: on a store that an earlier
    // run has used, this expectation fails and the run exits with 1.
    WriteFile(dir / "rounds.json", R"([
        {"screen": "game"},
        {"expect": {"element": "BonusCoinsPopup", "visible": true}},
        {"press": "BonusCoinsCloseButton"},
        {"press": "DealButton"},
        {"wait": 1.0}
    ])");
    // Both the default data location and the temporary directory are moved inside the test's
    // folder, so anything written to either can be looked for below.
    const std::string env = "XDG_DATA_HOME='" + (dir / "xdg").string() + "' TMPDIR='" +
                            dir.Path().string() + "' SDL_AUDIODRIVER=dummy ";
    const std::string script = " script '" + (dir / "rounds.json").string() + "' 2>/dev/null";
    // The second run passes only if the first left nothing that it can see.
    for (int run = 0; run < 2; ++run)
        EXPECT_EQ(RunCommand(env + Vpoker() + script).status, 0) << "run " << run;
    const CommandResult shot =
        RunCommand(env + Vpoker() + " screenshot --variant 'DEUCES WILD' --out '" +
                   (dir / "shot.png").string() + "' 2>/dev/null");
    EXPECT_EQ(shot.status, 0) << shot.out;
    EXPECT_FALSE(std::filesystem::exists(dir / "xdg" / "vpoker"));
    // TMPDIR points here, so a leftover temporary store would be listed; rfind with position 0
    // matches only names that begin with "vpoker-".
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename().string().rfind("vpoker-", 0), std::string::npos)
            << entry.path() << " was left behind";

    // A directory given keeps what the run did: the second run is no longer a new player.
    const std::string kept = " --data-dir '" + (dir / "kept").string() + "'";
    // The option follows the redirection already in script; the shell accepts a redirection
    // anywhere in a command, so the program still receives it.
    EXPECT_EQ(RunCommand(env + Vpoker() + script + kept).status, 0);
    EXPECT_EQ(RunCommand(env + Vpoker() + script + kept).status, 1);
}

}  // namespace
}  // namespace vp::test
