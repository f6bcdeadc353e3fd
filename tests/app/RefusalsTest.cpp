// What the command line refuses, run as a player types it: each bad input gets one clear line
// (what was typed shown escaped and cut short) and exit status 2; a write that fails gets exit
// status 1 and leaves no part of its file behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Halyard/FrameworkConfiguration.h"
#include "support/RunCommand.h"
#include "support/ServiceHelpers.h"

namespace vp {
namespace {

namespace fs = std::filesystem;

struct Refusal {
    const char* name;
    std::string args;  // after "vpoker"; "{dir}" is the test's folder of files
    int status;
    std::vector<std::string> says;  // parts of the one line that refuses
};

void PrintTo(const Refusal& r, std::ostream* os) {
    *os << r.name;
}

const std::string kHand = " 3c Jd 7h Js 5c";

const Refusal kRefusals[] = {
    // --- configuration files given with --config ---
    {"ConfigNotJson", "config --config {dir}/bad.json", 2, {"bad.json", "not JSON"}},
    {"ConfigADirectory", "config --config /tmp", 2, {"/tmp", "it is a directory"}},
    {"ConfigADevice", "config --config /dev/zero", 2, {"/dev/zero", "larger than 1 MB"}},
    {"ConfigMissing", "config --config {dir}/none.json", 2, {"none.json", "does not exist"}},
    {"ConfigWithoutSections",
     "config --config {dir}/empty.json",
     2,
     {"empty.json cannot be used", "Framework start-up stopped",
      "PlatformStringConfiguration not found beside HLYConfiguration"}},
    {"ConfigRepeatedStringId",
     "config --config {dir}/repeated.json",
     2,
     {"repeated.json cannot be used", "Framework start-up stopped", "same key", "storeURL"}},
    // The game itself refuses the same files before it starts, never falling back to the
    // built-in configuration.
    {"ScriptWithConfigNotJson",
     "script {dir}/steps.json --config {dir}/bad.json",
     2,
     {"--config", "bad.json", "not JSON"}},
    {"ScriptWithConfigWithoutSections",
     "script {dir}/steps.json --config {dir}/empty.json",
     2,
     {"--config", "PlatformStringConfiguration not found"}},
    {"PlayWithConfigADirectory", "play --config /tmp", 2, {"--config", "it is a directory"}},
    {"AutoplayWithRepeatedStringId",
     "autoplay --variant 'JACKS OR BETTER' --hands 1 --config {dir}/repeated.json",
     2,
     {"--config", "same key"}},

    // --- script files ---
    {"ScriptADevice", "script /dev/zero", 2, {"/dev/zero", "too large to be a script"}},
    {"ScriptADirectory", "script /tmp", 2, {"/tmp", "it is a directory"}},
    {"ScreenshotScriptADevice",
     "screenshot --script /dev/zero --out {dir}/x.png",
     2,
     {"/dev/zero", "too large to be a script"}},
    // The window's synthetic input is read as a script is, before any window opens.
    {"PlayInputADevice", "play --input /dev/zero", 2, {"/dev/zero", "too large to be a script"}},
    {"PlayInputNestedTooDeep",
     "play --input {dir}/deep.json",
     2,
     {"deep.json", "nested deeper than"}},
    {"PlayInputNotAList", "play --input {dir}/empty.json", 2, {"empty.json", "list of steps"}},

    // --- numbers ---
    {"SecondsNotANumber", "play --seconds nan", 2, {"--seconds", "\"nan\"", "0 to 86400"}},
    {"SecondsInfinite", "play --seconds inf", 2, {"--seconds", "\"inf\""}},
    {"SecondsNegative", "play --seconds -1", 2, {"--seconds", "\"-1\""}},
    {"TrainerSeedNegative",
     "trainer --variant 'JACKS OR BETTER' --seed -1" + kHand,
     2,
     {"--seed", "\"-1\"", "18446744073709551615"}},
    {"TrainerSeedPast64Bits",
     "trainer --variant 'JACKS OR BETTER' --seed 12345678901234567890123" + kHand,
     2,
     {"--seed", "12345678901234567890123"}},
    {"AutoplaySeedNegative",
     "autoplay --variant 'JACKS OR BETTER' --hands 1 --seed -1",
     2,
     {"--seed", "\"-1\""}},
    {"NotificationPastTheLast",
     "script {dir}/steps.json --from-notification 8",
     2,
     {"--from-notification", "\"8\"", "0 to 7"}},
    {"NotificationNegative",
     "script {dir}/steps.json --from-notification -1",
     2,
     {"--from-notification", "0 to 7"}},
    {"CoinsNegative",
     "autoplay --variant 'JACKS OR BETTER' --hands 1 --coins -1",
     2,
     {"--coins", "\"-1\"", "of 0 or more"}},
    {"HandsNotANumber",
     "autoplay --variant 'JACKS OR BETTER' --hands many",
     2,
     {"--hands", "\"many\""}},
    {"CardWidthZero", "cardsheet --width 0 --out {dir}/x.png", 2, {"--width", "8 to 2000"}},
    {"CardPictureUnknown",
     "cardsheet --cards HeartKing,Nope --out {dir}/x.png",
     2,
     {"\"Nope\"", "is not a card picture"}},

    // --- commands ---
    {"UnknownCommand", "frobnicate", 2, {"unknown command \"frobnicate\"", "vpoker --help"}},
    {"UnknownPrefsCommand",
     "prefs frobnicate",
     2,
     {"vpoker prefs: unknown command", "vpoker prefs --help"}},
    {"NoCommand", "", 2, {"a command is required", "vpoker --help"}},

    // --- outside text echoed: escaped, and cut short ---
    {"VariantWithEscapes",
     "trainer --variant $'A\\nB\\e[31m'" + kHand,
     2,
     {"unknown variant \"A\\nB\\x1b[31m\""}},
    {"VariantHuge",
     "autoplay --hands 1 --variant $(printf 'A%.0s' $(seq 5000))",
     2,
     {"unknown variant \"AAAA", "... (5000 bytes)"}},
    {"OptionValueWithEscapes", "play --seconds $'1\\e[2J'", 2, {"\"1\\x1b[2J\""}},

    // --- writes that fail ---
    {"CardsheetToAFullDevice",
     "cardsheet --out /dev/full --cards CardBack",
     1,
     {"cannot write /dev/full", "No space left on device"}},
    {"ScreenshotToAFullDevice",
     "screenshot --out /dev/full --size 90x160",
     1,
     {"cannot write /dev/full", "No space left on device"}},
    {"CardsheetIntoADirectory",
     "cardsheet --out {dir} --cards CardBack",
     1,
     {"cannot write", "it is a directory"}},
};

class Refusals : public ::testing::TestWithParam<Refusal> {
  protected:
    void SetUp() override {
        test::WriteFile(dir_ / "bad.json", "{\"HLYConfiguration\": tru");
        test::WriteFile(dir_ / "empty.json", "{}");
        nlohmann::json repeated = nlohmann::json::parse(ConfigurationFile::ExampleText());
        auto& rows = repeated["PlatformStringConfiguration"]["stringData"];
        rows.push_back(rows[0]);
        test::WriteFile(dir_ / "repeated.json", repeated.dump());
        test::WriteFile(dir_ / "steps.json", "[]");
        test::WriteFile(dir_ / "deep.json", std::string(5000, '[') + std::string(5000, ']'));
    }

    std::string Args(std::string args) const {
        for (std::size_t at; (at = args.find("{dir}")) != std::string::npos;)
            args.replace(at, 5, dir_.Path().string());
        return args;
    }

    test::TempDir dir_;
};

TEST_P(Refusals, OneClearLineAndItsExitStatus) {
    const Refusal& r = GetParam();
    // Standard error alone, through bash for the $'...' quoting of control characters.
    const std::string line = test::Vpoker() + " " + Args(r.args);
    std::string quoted;
    for (const char c : line) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    const auto run = test::RunCommand("bash -c '" + quoted + " 2>&1 >/dev/null'");
    EXPECT_EQ(run.status, r.status) << run.out;

    // The program's own line; a run that got as far as starting the game may have logged
    // before it.
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < run.out.size();) {
        const std::size_t end = run.out.find('\n', at);
        lines.push_back(run.out.substr(at, end - at));
        at = end == std::string::npos ? run.out.size() : end + 1;
    }
    const auto own = std::count_if(lines.begin(), lines.end(),
                                   [](const std::string& l) { return l.rfind("vpoker", 0) == 0; });
    EXPECT_EQ(own, 1) << run.out;
    const auto it = std::find_if(lines.begin(), lines.end(),
                                 [](const std::string& l) { return l.rfind("vpoker", 0) == 0; });
    ASSERT_NE(it, lines.end()) << run.out;
    for (const std::string& part : r.says) EXPECT_NE(it->find(part), std::string::npos) << *it;
    EXPECT_LT(it->size(), 400u) << *it;
    // Nothing typed reaches the terminal raw.
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << run.out;
    EXPECT_FALSE(fs::exists(dir_ / "x.png")) << "a refused run wrote its picture";
}

INSTANTIATE_TEST_SUITE_P(Table, Refusals, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// A paytable's name and a variant name come from outside; in the text output they are shown
// escaped, while the JSON output keeps them exactly.
TEST(RefusalsEcho, APaytablesNameIsShownEscaped) {
    test::TempDir dir;
    nlohmann::json table = nlohmann::json::parse(
        test::RunCommand(test::Vpoker() + " variants --json 2>/dev/null").out)[0];
    table["name"] = "MINE\n\x1b[2J\xe2\x80\xae";
    test::WriteFile(dir / "mine.json", table.dump());
    const std::string file = (dir / "mine.json").string();
    const auto text = test::RunCommand(test::Vpoker() + " analyze --paytable '" + file + "' 2>&1");
    ASSERT_EQ(text.status, 0) << text.out;
    EXPECT_EQ(text.out.rfind("MINE\\n\\x1b[2J\\u202e (", 0), 0u) << text.out.substr(0, 200);
    EXPECT_EQ(text.out.find('\x1b'), std::string::npos);
    const auto json =
        test::RunCommand(test::Vpoker() + " analyze --paytable '" + file + "' --json 2>/dev/null");
    EXPECT_EQ(nlohmann::json::parse(json.out)["name"], table["name"]);
}

// A full disk: the picture is refused whole. The filesystem is a tmpfs too small for it,
// mounted in a mount namespace of the test's own.
TEST(RefusalsFullDisk, APictureThatDoesNotFitLeavesNothingAndTheOldFileAsItWas) {
    test::TempDir dir;
    const std::string disk = (dir / "disk").string();
    fs::create_directory(disk);
    const std::string script =
        "mount -t tmpfs -o size=64k vpoker-full '" + disk + "' || exit 77; " + "printf old > '" +
        disk + "/kept.png'; " + test::Vpoker() + " cardsheet --out '" + disk +
        "/new.png' 2>&1; echo \"status $?\"; " + test::Vpoker() + " cardsheet --out '" + disk +
        "/kept.png' 2>&1; echo \"status $?\"; " + test::Vpoker() + " screenshot --out '" + disk +
        "/kept.png' 2>&1 | grep '^vpoker'; " + "ls -A '" + disk + "'; cat '" + disk + "/kept.png'";
    test::WriteFile(dir / "full.sh", script + "\n");
    const auto run = test::RunCommand("unshare -m sh '" + (dir / "full.sh").string() + "' 2>&1");
    if (run.status == 77 || run.out.find("unshare failed") != std::string::npos ||
        run.out.find("Operation not permitted") != std::string::npos)
        GTEST_SKIP() << "cannot mount a tmpfs here: " << run.out;
    EXPECT_NE(run.out.find("vpoker cardsheet: cannot write " + disk +
                           "/new.png: No space left on device\nstatus 1\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("vpoker cardsheet: cannot write " + disk +
                           "/kept.png: No space left on device\nstatus 1\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("vpoker screenshot: cannot write " + disk + "/kept.png"),
              std::string::npos)
        << run.out;
    // Only the old file is there, as it was: no new picture, no part of one.
    EXPECT_NE(run.out.find("\nkept.png\nold"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find(".part-"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("new.png\n"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace vp
