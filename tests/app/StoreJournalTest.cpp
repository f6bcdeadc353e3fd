/*
 * Attaches a journal to a preference store, makes one single and one grouped write, and compares
 * the journal's whole text with the expected lines. A second case checks that an unopenable path
 * yields a null journal and one log message.
 */
#include "app/StoreJournal.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "engine/PreferenceStore.h"
#include "support/ServiceHelpers.h"

namespace vp {
namespace {

TEST(StoreJournal, NotesEachWriteOfTheStoreAsLinesAppendedToItsFile) {
    test::TempDir dir;
    const std::string file = (dir / "journal").string();
    test::WriteFile(file, "an earlier run\n");
    {
        // The block ends the store's life before the journal file is opened again and read.
        PreferenceStore store;
        store.SetWriteObserver(StoreJournal::Open(file));
        store.Open(dir / "prefs.sqlite");
        store.SetInt("coinsPerBet", 25);
        // The tab in the key and the newline in the value must come back as \t and \n, or they
        // would read as a field separator and a line end.
        const std::pair<std::string_view, std::string_view> together[] = {
            {"coins", "1990"}, {"round\tInPlay", "{\"a\":\n1}"}};
        store.SetStrings(together);
    }
    StoreJournal::Open(file)->WriteEnds(false);  // a write that did not reach the file
    EXPECT_EQ(test::ReadFile(file),
              "an earlier run\n"
              "begin\tcoinsPerBet\t25\ndone\n"
              "begin\tcoins\t1990\nbegin\tround\\tInPlay\t{\"a\":\\n1}\ndone\n"
              "dropped\n");
}

TEST(StoreJournal, AFileThatCannotBeOpenedKeepsNoJournalAndSaysSo) {
    test::TempDir dir;
    test::LogCapture log;
    EXPECT_EQ(StoreJournal::Open((dir / "missing" / "journal").string()), nullptr);
    EXPECT_EQ(log.Count("no journal is kept"), 1u);
}

}  // namespace
}  // namespace vp
