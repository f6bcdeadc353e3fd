// The library and the paytable editor on their screens, driven headlessly by element name:
// the groups, the sort, 1,000 files of the player's, the editor's bounds, a file turned into
// nonsense, and a deletion while that game's table is still in play.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "Halyard/PrefKeys.h"
#include "analysis/PaytableFile.h"
#include "engine/DataDirectory.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "game/GameRound.h"
#include "screens/UIScrollList.h"
#include "screens/library/GameLibrary.h"
#include "screens/library/LibraryReturns.h"
#include "screens/library/UIGameLibrary.h"
#include "screens/library/UIPaytableEditor.h"
#include "support/GameScreen.h"
#include "variants/VariantCatalogue.h"

namespace vp {
namespace {

namespace fs = std::filesystem;

class LibraryScreenTest : public test::GameScreenTest {
  protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        std::string tmpl = (fs::temp_directory_path() / "vpoker-libscreen-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        DataDirectory::Set(dir_);
        fs::create_directories(Paytables());
    }
    void TearDown() override {
        GameScreenTest::TearDown();
        DataDirectory::Set({});
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path Paytables() const { return dir_ / "paytables"; }
    void WriteTable(const std::string& file, PaytableDefinition definition) {
        std::ofstream(Paytables() / file, std::ios::binary)
            << definition.ToFileText("PTJacksOrBetter");
    }
    static PaytableDefinition Jacks(const std::string& name) {
        PaytableDefinition s = PaytableDefinition::Of(*VariantCatalogue::Create("PTJacksOrBetter"));
        s.name = name;
        return s;
    }

    UIGameLibrary& OpenLibrary() {
        driver.LoadScreen("gameLibrary");
        EXPECT_EQ(driver.ScreenName(), "gameLibrary");
        return *driver.Find("Canvas")->GetComponent<UIGameLibrary>();
    }
    UIPaytableEditor& OpenEditor(const std::string& source) {
        PrefKeys::paytableEditorSource.Set(source);
        driver.LoadScreen("paytableEditor");
        EXPECT_EQ(driver.ScreenName(), "paytableEditor");
        return *driver.Find("Canvas")->GetComponent<UIPaytableEditor>();
    }
    // Frames in real time until the background work is done.
    void WaitForReturns() {
        for (int i = 0; i < 6000 && LibraryReturns::Get().Pending() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            driver.Frames(1);
        }
        driver.Frames(2);
        ASSERT_EQ(LibraryReturns::Get().Pending(), 0u);
    }
    int EntryIndex(const UIGameLibrary& lib, std::string_view key) {
        for (std::size_t i = 0; i < lib.Entries().size(); ++i)
            if (lib.Entries()[i].Key() == key) return static_cast<int>(i);
        return -1;
    }
    fs::path dir_;
};

// Waits for all 39 returns: in the slow group, which the sanitizer build leaves out.
TEST_F(LibraryScreenTest, EveryGameIsListedByDeckAndSortsByReturnSlow) {
    UIGameLibrary& lib = OpenLibrary();
    UIScrollList& list = lib.List();
    std::vector<std::string> headings;
    int games = 0;
    for (std::size_t r = 0; r < list.RowCount(); ++r) {
        if (lib.EntryOfRow(static_cast<int>(r)) < 0) {
            headings.push_back(list.Row(r).Find("Text")->Text());
        } else {
            ++games;
        }
    }
    EXPECT_EQ(headings, (std::vector<std::string>{"STANDARD DECK", "DEUCES WILD", "JOKER",
                                                  "DEUCES AND JOKER"}));
    EXPECT_EQ(games, 39);
    for (const VariantDefinition& d : VariantCatalogue::All())
        EXPECT_EQ(Text(std::string(d.className) + "/Name"), d.modeName);
    // Rows past the bottom are hidden until the list comes to them.
    EXPECT_TRUE(Visible("PT2WaysRoyal"));
    EXPECT_FALSE(Visible("PTJokerPoker"));
    driver.NavKey(NavKey::End);
    EXPECT_TRUE(Visible("PTJokerPokerAcesOrBetter"));
    EXPECT_FALSE(Visible("PT2WaysRoyal"));
    driver.Wheel(100.0f);
    EXPECT_TRUE(Visible("PT2WaysRoyal"));

    WaitForReturns();
    EXPECT_EQ(Text("PTJacksOrBetter/Return"), "98.39 %");
    ASSERT_TRUE(driver.Press("SortButton"));
    EXPECT_EQ(Text("SortButton/Text"), "SORT: RETURN");
    double last = 2.0;
    for (std::size_t r = 1; r < list.RowCount() && lib.EntryOfRow(static_cast<int>(r)) >= 0; ++r) {
        const LibraryEntry& e =
            lib.Entries()[static_cast<std::size_t>(lib.EntryOfRow(static_cast<int>(r)))];
        const double v = LibraryReturns::Get().Known(e.hash)->returnValue;
        EXPECT_LE(v, last) << e.name;
        last = v;
    }
    // Enter opens the selected game; the back key from the library goes to mode selection.
    const LibraryEntry& first = lib.Entries()[static_cast<std::size_t>(lib.EntryOfRow(1))];
    const std::string firstName = first.name;
    driver.NavKey(NavKey::Home);
    driver.NavKey(NavKey::Enter);
    driver.Frames(1);
    ASSERT_EQ(driver.ScreenName(), "game");
    EXPECT_EQ(Text("ModeName"), firstName);
    EXPECT_EQ(PrefKeys::librarySort.Get(), 1);
}

TEST_F(LibraryScreenTest, AThousandFilesOfThePlayersOpenInOneFrame) {
    for (int i = 0; i < 1000; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "T%d", 1000 + i);
        std::string file(name);
        file[0] = 't';
        file += ".json";
        WriteTable(file, Jacks(name));
    }
    const auto began = std::chrono::steady_clock::now();
    UIGameLibrary& lib = OpenLibrary();  // loads the screen and steps one frame
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("the library with 1,039 games opened in one frame of %.0f ms\n", seconds * 1000);
    EXPECT_EQ(lib.Entries().size(), 1039u);
    ASSERT_NE(driver.Find("t1999.json"), nullptr);
    EXPECT_EQ(Text("t1999.json/Name"), "T1999");
    driver.NavKey(NavKey::End);
    EXPECT_TRUE(Visible("t1999.json"));
    // One table of rows, one piece of work: the thousand share the built-in game's return.
    EXPECT_EQ(lib.Entries().back().hash, lib.Entries()[15].hash);
    EXPECT_LE(LibraryReturns::Get().Pending(), 39u);
}

TEST_F(LibraryScreenTest, TheEditorKeepsEveryPayWithinItsBounds) {
    UIPaytableEditor& ed = OpenEditor("PTJacksOrBetter");
    ASSERT_EQ(ed.Rows().front().combination, "CCRoyalFlush");
    ASSERT_TRUE(ed.Rows().front().ownFive) << "4000 at five credits, not 5 x 250";
    EXPECT_FALSE(Visible("CCFullHouse/Plus5"));
    const int jacks = static_cast<int>(ed.Rows().size()) - 1;
    ASSERT_EQ(ed.Rows()[static_cast<std::size_t>(jacks)].combination, "CCJacksOrBetter");

    // Down to 0, and no further.
    ASSERT_TRUE(driver.Press("CCJacksOrBetter/Minus"));
    EXPECT_EQ(Text("CCJacksOrBetter/Pay"), "0");
    EXPECT_FALSE(driver.Find("CCJacksOrBetter/Minus")->Interactable());
    ed.Minus(jacks);
    EXPECT_EQ(ed.Rows()[static_cast<std::size_t>(jacks)].pay, 0);

    // The royal at five credits up to the largest pay a row may hold, and no further; the pay
    // per coin past a fifth of it raises it along.
    for (int i = 0; i < 2000; ++i) ed.Plus(0, true);
    EXPECT_EQ(ed.Rows().front().pay5, kMaxPaytableFilePay);
    EXPECT_FALSE(driver.Find("CCRoyalFlush/Plus5")->Interactable());
    for (int i = 0; i < 2000; ++i) ed.Plus(0);
    EXPECT_EQ(ed.Rows().front().pay, kMaxPaytableFilePay / 5);
    EXPECT_FALSE(driver.Find("CCRoyalFlush/Plus")->Interactable());
    for (int i = 0; i < 2000; ++i) ed.Minus(0, true);
    EXPECT_EQ(ed.Rows().front().pay5, 5 * ed.Rows().front().pay);

    // A table that pays more than it takes reads above 100 %.
    for (int i = 0; i < 300; ++i) ed.Minus(0);
    WaitForReturns();
    const std::string shown = Text("ReturnText");
    EXPECT_GT(std::stod(shown), 100.0) << shown;
    EXPECT_EQ(shown.substr(shown.size() - 2), " %");
    EXPECT_EQ(Text("ChangeText").front(), '+');

    ASSERT_TRUE(driver.Press("SaveButton"));
    driver.Frames(1);
    EXPECT_EQ(driver.ScreenName(), "gameLibrary");
    const PaytableLoad load = LoadPaytableFile((Paytables() / "jacks-or-better-2.json").string());
    ASSERT_TRUE(load.paytable) << load.error;
    EXPECT_EQ(load.paytable->rows.back().payColumn5, 0);
    EXPECT_EQ(load.paytable->rows.front().payColumn5, kMaxPaytableFilePay);
    EXPECT_LT(load.paytable->rows.front().payColumn1 * 5, kMaxPaytableFilePay);
}

TEST_F(LibraryScreenTest, AFileTurnedIntoNonsenseIsListedWithItsError) {
    WriteTable("mine.json", Jacks("MINE"));
    OpenLibrary();
    EXPECT_EQ(Text("mine.json/Name"), "MINE");
    std::ofstream(Paytables() / "mine.json", std::ios::trunc)
        << "{\"name\": \"MINE\", \"deck\": \"StandardDeck\", \"rows\": [{\"combination\": "
           "\"CCFlush\", \"pays\": [1, 2, 3, 4, -5]}]}";
    UIGameLibrary& lib = OpenLibrary();
    EXPECT_EQ(Text("mine.json/Name"), "mine.json");
    EXPECT_NE(Text("mine.json/Pays").find("a pay cannot be negative"), std::string::npos)
        << Text("mine.json/Pays");
    EXPECT_EQ(driver.Find("mine.json/EditButton"), nullptr);
    // Opening it does nothing but say why.
    lib.OpenPressed(EntryIndex(lib, "file:mine.json"));
    driver.Frames(1);
    EXPECT_EQ(driver.ScreenName(), "gameLibrary");
    EXPECT_NE(Text("StatusText").find("cannot be negative"), std::string::npos);
    // The editor asked for it copies JACKS OR BETTER and says so.
    UIPaytableEditor& ed = OpenEditor("file:mine.json");
    EXPECT_EQ(ed.SourceKey(), "PTJacksOrBetter");
    EXPECT_NE(Text("StatusText").find("not in the library"), std::string::npos);
}

TEST_F(LibraryScreenTest, DeletingAGameWhoseTableIsStillInPlay) {
    WriteTable("mine.json", Jacks("MINE"));
    UIGameLibrary& lib = OpenLibrary();
    lib.OpenPressed(EntryIndex(lib, "file:mine.json"));
    driver.Frames(2);
    ASSERT_EQ(driver.ScreenName(), "game");
    core = driver.Find("GameCore")->GetComponent<GameCore>();
    EXPECT_EQ(Text("ModeName"), "MINE");
    const std::int64_t before = GameRound::coins;
    DealHand("Ah Kh Qh Jh 3c");
    const auto record = nlohmann::json::parse(PrefKeys::roundInPlay.Get());
    const std::string recorded = record["variant"].get<std::string>();
    EXPECT_EQ(recorded.rfind("file:mine.json#", 0), 0u) << recorded;

    // Back in the library, with the round still on the table of the game screen that was left.
    UIGameLibrary& again = OpenLibrary();
    EXPECT_EQ(Text("ContinueButton/Text"), "CONTINUE: MINE");
    again.DeletePressed(EntryIndex(again, "file:mine.json"));
    EXPECT_EQ(Text("DeletePopup/Panel/Question"), "DELETE MINE?");
    ASSERT_TRUE(driver.Press("DeleteYesButton"));
    EXPECT_FALSE(fs::exists(Paytables() / "mine.json"));
    EXPECT_EQ(driver.Find("mine.json"), nullptr);
    EXPECT_FALSE(Visible("ContinueButton"));
    // The table in memory plays on.
    ASSERT_TRUE(GameRound::CurrentPaytable);
    EXPECT_EQ(GameRound::CurrentPaytable->modeName, "MINE");

    // The next run finds the round that was cut short: it names a table that is gone, so its
    // stake comes back and nothing is dealt in another table.
    GameRound::CurrentPaytable.reset();
    GameRound::LoadBankroll();
    Start("JACKS OR BETTER");
    EXPECT_FALSE(Core().Round().hasDealed);
    EXPECT_EQ(GameRound::coins, before);
    EXPECT_EQ(PrefKeys::roundInPlay.Get(), "");
}

TEST_F(LibraryScreenTest, ARoundCutShortInAnOwnTableComesBackOnlyInThatTable) {
    WriteTable("mine.json", Jacks("MINE"));
    WriteTable("other.json", Jacks("OTHER"));
    UIGameLibrary& lib = OpenLibrary();
    lib.OpenPressed(EntryIndex(lib, "file:mine.json"));
    driver.Frames(2);
    core = driver.Find("GameCore")->GetComponent<GameCore>();
    const std::int64_t before = GameRound::coins;
    DealHand("Ah Kh Qh Jh 3c");
    ASSERT_EQ(GameRound::coins, before - Core().Round().Stake());

    // The next run starts at the fallback table, then the player opens another table of the
    // same rows, then the one the round was dealt in.
    GameRound::CurrentPaytable.reset();
    GameRound::LoadBankroll();
    Start("JACKS OR BETTER");
    EXPECT_FALSE(Core().Round().hasDealed);
    UIGameLibrary& again = OpenLibrary();
    again.OpenPressed(EntryIndex(again, "file:other.json"));
    driver.Frames(2);
    core = driver.Find("GameCore")->GetComponent<GameCore>();
    EXPECT_FALSE(Core().Round().hasDealed) << "the same rows, but another file";
    UIGameLibrary& third = OpenLibrary();
    third.OpenPressed(EntryIndex(third, "file:mine.json"));
    driver.Frames(2);
    core = driver.Find("GameCore")->GetComponent<GameCore>();
    EXPECT_EQ(Text("ModeName"), "MINE");
    ASSERT_TRUE(Core().Round().hasDealed);
    EXPECT_EQ(CardToText(Core().Round().hand[0]), "Ah");
    EXPECT_EQ(CardToText(Core().Round().hand[4]), "3c");
}

TEST_F(LibraryScreenTest, RenamingAFileGivesItANameOfItsOwn) {
    WriteTable("mine.json", Jacks("MINE"));
    UIGameLibrary& lib = OpenLibrary();
    lib.RenamePressed(EntryIndex(lib, "file:mine.json"));
    EXPECT_EQ(Text("RenameField"), "MINE_");
    for (int i = 0; i < 4; ++i) driver.NavKey(NavKey::Backspace);
    driver.Type("deuces wild");
    EXPECT_EQ(Text("RenameField"), "DEUCES WILD_");
    driver.NavKey(NavKey::Enter);
    EXPECT_FALSE(Visible("RenamePopup"));
    EXPECT_FALSE(fs::exists(Paytables() / "mine.json"));
    // A built-in game's name is taken: the file gets the next free one.
    EXPECT_EQ(Text("deuces-wild-2.json/Name"), "DEUCES WILD 2");
}

}  // namespace
}  // namespace vp
