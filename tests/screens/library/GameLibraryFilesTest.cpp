// The library's own files: names the player types become safe file names, names never take a
// built-in game's, a file that does not load is listed with its error, and the cache of returns
// survives a bad file.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "analysis/PaytableFile.h"
#include "engine/DataDirectory.h"
#include "engine/Log.h"
#include "screens/library/GameLibrary.h"
#include "screens/library/LibraryReturns.h"
#include "screens/library/ReturnWorker.h"
#include "variants/VariantCatalogue.h"

namespace vp {
namespace {

namespace fs = std::filesystem;

// Checks how the game library turns names into file names, lists and changes the files in a
// folder, and keeps the returns it has worked out. Each fixture test gets a fresh temporary
// directory with a paytables folder inside it; the level above that folder serves as the outside
// that library calls must not reach. The file tests write or save tables, scan the folder again
// and work on the resulting entries, since a list from an earlier scan does not follow changes on
// disk. The remaining tests need no folder: they call the name and text rules directly, or run the
// background worker.
class LibraryFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "vpoker-lib-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters in place, so it needs a writable
        // buffer, and dir_ can be taken from it only afterwards.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        fs::create_directories(dir_ / "paytables");
    }
    void TearDown() override {
        // With an error code remove_all reports a failed removal there instead of throwing out of
        // the teardown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    void Write(const std::string& name, const std::string& text) {
        // Binary mode keeps the bytes as given. The temporary stream closes at the end of the
        // statement, so the file is complete before a scan reads it.
        std::ofstream(dir_ / "paytables" / name, std::ios::binary) << text;
    }
    fs::path Paytables() const { return dir_ / "paytables"; }
    fs::path dir_;
};

// A fresh definition with the rows of the built-in game, for tests to rename or edit without
// touching the catalogue.
PaytableDefinition JacksOrBetter() {
    return PaytableDefinition::Of(*VariantCatalogue::Create("PTJacksOrBetter"));
}

TEST(LibraryNames, FileNamesAreMadeOfAFixedSetOfCharactersOnly) {
    // A run of other characters becomes a single hyphen, and none is left at either end: the three
    // spaces in the last case give one, and the leading dots and slashes give none. A name with
    // nothing left falls back to paytable.
    const struct {
        const char* name;
        const char* file;
    } cases[] = {
        {"JACKS OR BETTER 9/6", "jacks-or-better-9-6.json"},
        {"../../etc/passwd", "etc-passwd.json"},
        {"..", "paytable.json"},
        {"", "paytable.json"},
        {"C:\\Windows\\x", "c-windows-x.json"},
        {"caf\xc3\xa9 \xe2\x80\xae", "caf.json"},
        {"A   B", "a-b.json"},
    };
    for (const auto& c : cases) {
        const std::string file = GameLibrary::FileNameFor(c.name);
        EXPECT_EQ(file, c.file) << c.name;
        // The two functions have to agree, or the library would make a file name that it then
        // refuses.
        EXPECT_TRUE(GameLibrary::IsSafeFileName(file)) << file;
    }
    // Refused are path separators, an empty stem, capitals in the stem or extension, and any other
    // ending.
    for (const char* bad : {"../x.json", "a/b.json", ".json", "x.JSON", "x.json.txt", "A.json"})
        EXPECT_FALSE(GameLibrary::IsSafeFileName(bad)) << bad;
}

TEST(LibraryNames, TypedNamesKeepTheirCharactersAndNeverTakeABuiltInName) {
    // Angle brackets, the slash and the line break are dropped but the letters between them stay,
    // so the tags leave a B on each side of GAME.
    EXPECT_EQ(GameLibrary::CleanName("  my <b>game</b>\n "), "MY BGAMEB");
    // While the player is typing, the space at the end must stay, or a second word could not be
    // begun.
    EXPECT_EQ(GameLibrary::TypedName("my "), "MY ");
    EXPECT_EQ(GameLibrary::CleanName(std::string(80, 'x')).size(), GameLibrary::kMaxNameLength);

    // The list is empty, so the names refused below are taken by the built-in games themselves.
    // Case makes no difference, and a class name such as PTDeucesWild counts as taken too.
    std::vector<LibraryEntry> entries;
    EXPECT_EQ(GameLibrary::UniqueName(entries, "JACKS OR BETTER"), "JACKS OR BETTER 2");
    EXPECT_EQ(GameLibrary::UniqueName(entries, "jacks or better"), "jacks or better 2");
    EXPECT_EQ(GameLibrary::UniqueName(entries, "PTDeucesWild"), "PTDeucesWild 2");
    EXPECT_EQ(GameLibrary::UniqueName(entries, ""), "MY GAME");
    LibraryEntry mine;
    mine.custom = true;
    mine.name = "JACKS OR BETTER 2";
    mine.file = "jacks-or-better-2.json";
    entries.push_back(mine);
    // The built-in game holds the plain name and the entry just added holds 2, so 3 is the first
    // free number.
    EXPECT_EQ(GameLibrary::UniqueName(entries, "JACKS OR BETTER"), "JACKS OR BETTER 3");
    // Renaming a file to its own name keeps it.
    EXPECT_EQ(GameLibrary::UniqueName(entries, "JACKS OR BETTER 2", "jacks-or-better-2.json"),
              "JACKS OR BETTER 2");
}

TEST(LibraryNames, ReturnsAndChangesReadAsPercentages) {
    EXPECT_EQ(GameLibrary::ReturnText(0.99543904), "99.54 %");
    EXPECT_EQ(GameLibrary::ReturnText(1.0076), "100.76 %");
    EXPECT_EQ(GameLibrary::ChangeText(0.0115), "+1.15 %");
    EXPECT_EQ(GameLibrary::ChangeText(-0.0243), "-2.43 %");
    // The change rounds to zero, and a zero must read with a plus rather than as -0.00.
    EXPECT_EQ(GameLibrary::ChangeText(-0.000001), "+0.00 %");
}

TEST_F(LibraryFilesTest, ListsEveryGameAndEveryFileABadOneWithItsError) {
    Write("good.json", JacksOrBetter().ToFileText("PTJacksOrBetter"));
    Write("bad.json", "{\"name\": \"X\", \"deck\": \"StandardDeck\", \"rows\": []}");
    Write("nonsense.json", "\x01\x02{{{");
    Write("notes.txt", "not a paytable, not listed");
    const auto entries = GameLibrary::Scan(Paytables());
    // The 39 built-in games come first, then the files in order of name: bad at 39, good at 40,
    // nonsense at 41. The text file is not counted. This is an assertion because the fixed indexes
    // below depend on it.
    ASSERT_EQ(entries.size(), 39u + 3u);
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                            [](const LibraryEntry& e) { return !e.custom && e.Loads(); }),
              39);
    const LibraryEntry& bad = entries[39];
    EXPECT_EQ(bad.file, "bad.json");
    EXPECT_FALSE(bad.Loads());
    EXPECT_NE(bad.error.find("\"rows\" is empty"), std::string::npos) << bad.error;
    const LibraryEntry& good = entries[40];
    EXPECT_TRUE(good.Loads()) << good.error;
    EXPECT_EQ(good.copiedFrom, "PTJacksOrBetter");
    EXPECT_EQ(good.group, LibraryEntry::Group::MyGames);
    EXPECT_EQ(good.hash, entries[15].hash);  // the same rows as the built-in JACKS OR BETTER
    EXPECT_EQ(entries[15].pays, "FULL HOUSE 8 \xc2\xb7 FLUSH 6");
    EXPECT_FALSE(entries[41].Loads());
    // The file begins with control bytes; the error may describe the content but must not carry
    // such a byte onto the screen.
    EXPECT_EQ(entries[41].error.find('\x01'), std::string::npos) << "shown printable";
    // The wild games show their wild rows, the bonus games four of a kind and its bonuses.
    EXPECT_EQ(GameLibrary::BuiltIn("PTDeucesWild").pays.find("4 DEUCES 200"), 0u)
        << GameLibrary::BuiltIn("PTDeucesWild").pays;
    EXPECT_NE(GameLibrary::BuiltIn("PTDoubleDoubleBonusPoker").pays.find("160"), std::string::npos);
}

TEST_F(LibraryFilesTest, SaveRenameAndDeleteStayInsideTheFolder) {
    auto entries = GameLibrary::Scan(Paytables());
    PaytableDefinition definition = JacksOrBetter();
    definition.name = "../../x";
    std::string error;
    EXPECT_EQ(GameLibrary::Save(Paytables(), entries, definition, "", error), "x.json") << error;
    EXPECT_TRUE(fs::exists(Paytables() / "x.json"));
    // A new scan is needed to find the saved file, which comes last, after the built-in games.
    // Once it is deleted, the older list in entries matches the folder again.
    ASSERT_TRUE(GameLibrary::Delete(Paytables(), GameLibrary::Scan(Paytables()).back(), error));
    definition.name = "jacks or better";
    const std::string file =
        GameLibrary::Save(Paytables(), entries, definition, "PTJacksOrBetter", error);
    // The lower-case name still collides with the built-in game, so both the file and the name
    // inside it get the number 2.
    ASSERT_EQ(file, "jacks-or-better-2.json") << error;
    const PaytableLoad load = LoadPaytableFile((Paytables() / file).string());
    ASSERT_TRUE(load.paytable) << load.error;
    EXPECT_EQ(load.paytable->modeName, "JACKS OR BETTER 2");

    entries = GameLibrary::Scan(Paytables());
    const std::string renamed =
        GameLibrary::Rename(Paytables(), entries, entries.back(), "nine six", error);
    EXPECT_EQ(renamed, "nine-six.json") << error;
    // A rename must not leave the old file behind, or the game would be listed twice.
    EXPECT_FALSE(fs::exists(Paytables() / file));
    entries = GameLibrary::Scan(Paytables());
    EXPECT_EQ(entries.back().name, "NINE SIX");
    // The game it was copied from is kept through both the save and the rename.
    EXPECT_EQ(entries.back().copiedFrom, "PTJacksOrBetter");

    LibraryEntry outside = entries.back();
    outside.file = "../returns.json";
    // The file really exists, so a refusal to delete it comes from its path and not from a missing
    // file.
    std::ofstream(dir_ / "returns.json") << "{}";
    EXPECT_FALSE(GameLibrary::Delete(Paytables(), outside, error));
    EXPECT_TRUE(fs::exists(dir_ / "returns.json"));
    EXPECT_FALSE(GameLibrary::Delete(Paytables(), entries.front(), error)) << "a built-in game";
    EXPECT_TRUE(GameLibrary::Delete(Paytables(), entries.back(), error)) << error;
    EXPECT_EQ(GameLibrary::Scan(Paytables()).size(), 39u);
}

TEST_F(LibraryFilesTest, AnOwnTableIsNamedInRoundRecordsByItsFileAndRows) {
    Write("mine.json", JacksOrBetter().ToFileText());
    const auto entries = GameLibrary::Scan(Paytables());
    const auto mine = GameLibrary::Open(entries.back());
    ASSERT_TRUE(mine);
    // The record holds the file name and the hash of the rows, so a round can be matched to both.
    // A built-in game is recorded by its class name alone.
    EXPECT_EQ(mine->RecordName(), "file:mine.json#" + entries.back().hash);
    EXPECT_FALSE(mine->dealTrackingID.empty());
    EXPECT_EQ(GameLibrary::Open(entries[15])->RecordName(), "PTJacksOrBetter");
}

TEST_F(LibraryFilesTest, ACacheThatDoesNotReadIsWorkedOutAgainWithALogLine) {
    const fs::path file = dir_ / "returns.json";
    Log::OpenFile((dir_ / "test.log").string());
    // The three texts fail at different depths: not JSON at all, an entry whose return is a
    // string, and a list where an object is expected.
    for (const char* text :
         {"not json", "{\"returns\": {\"0123456789abcdef\": {\"return\": \"x\"}}}",
          "{\"returns\": []}"}) {
        std::ofstream(file, std::ios::trunc) << text;
        ReturnCache cache;
        cache.Load(file);
        EXPECT_EQ(cache.Size(), 0u) << text;
        // Nothing was loaded, yet the cache counts as changed, which marks the bad file as due to
        // be written again.
        EXPECT_TRUE(cache.Dirty()) << text;
    }
    Log::OpenFile("");
    std::ifstream log(dir_ / "test.log");
    const std::string logged((std::istreambuf_iterator<char>(log)), {});
    EXPECT_NE(logged.find("are worked out again"), std::string::npos) << logged;

    ReturnCache cache;
    cache.Put("0123456789abcdef", {0.9954, 4.42});
    std::string error;
    // The path still holds the last bad text, so this also checks that saving replaces it.
    ASSERT_TRUE(cache.Save(file, error)) << error;
    ReturnCache again;
    again.Load(file);
    ASSERT_NE(again.Find("0123456789abcdef"), nullptr);
    EXPECT_DOUBLE_EQ(again.Find("0123456789abcdef")->returnValue, 0.9954);
    // A file that reads well leaves nothing to write back.
    EXPECT_FALSE(again.Dirty());
}

TEST(ReturnWorker, AnUrgentRequestGoesFirstAndSupersedesTheOneWaiting) {
    ReturnWorker worker;
    PaytableDefinition base = JacksOrBetter();
    std::vector<PaytableDefinition> edits;
    // Four tables that differ only in the full house, from {9, 18, 27, 36, 45} up to {12, 24, 36,
    // 48, 60}, so each has its own hash.
    for (int fh = 9; fh <= 12; ++fh) {
        PaytableDefinition s = base;
        for (auto& r : s.rows)
            if (r.combination == "CCFullHouse") r.pays = {fh, 2 * fh, 3 * fh, 4 * fh, 5 * fh};
        edits.push_back(s);
    }
    // The first request may already be in work when the others arrive. Each later one takes the
    // place of the one waiting, so at most the first and the last are worked out.
    for (const auto& e : edits) worker.Request(e, true);
    std::vector<ReturnWorker::Result> results;
    // Two minutes at most: a loaded sanitizer build takes many seconds over one exact return.
    for (int i = 0; i < 12000 && worker.Pending() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    for (auto& r : worker.TakeResults()) results.push_back(r);
    ASSERT_FALSE(results.empty());
    ASSERT_LE(results.size(), 2u) << "the edits in between were dropped";
    // Whatever was dropped, the newest edit must be the last one answered, since that is the table
    // the player is looking at.
    EXPECT_EQ(results.back().hash, edits.back().RowsHashText());
    EXPECT_GT(results.back().returnValue, 1.0) << "a full house paying 12 returns over 100 %";
}

}  // namespace
}  // namespace vp
