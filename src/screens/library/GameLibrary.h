#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/PaytableDefinition.h"
#include "cards/Paytable.h"

namespace vp {

// One game the library lists: a built-in variant, a paytable file of the player's, or a file
// of the player's that does not load (listed with its one-line error, never dropped).
struct LibraryEntry {
    enum class Group { StandardDeck, DeucesWild, Joker, DeucesAndJoker, MyGames };

    std::string name;       // mode name; for a file that does not load, its file name
    std::string className;  // "PTJacksOrBetter"; "Paytable" for the player's files
    Group group = Group::StandardDeck;
    bool custom = false;
    std::string file;               // the player's files: the file name inside paytables/
    std::string error;              // a file that does not load: why
    PaytableDefinition definition;  // the rows, when it loads
    std::string hash;               // definition.RowsHashText(), "" when it does not load
    std::string pays;               // the pays that tell the game apart from its neighbours
    std::string copiedFrom;  // the player's files: the class name of the table it was made from

    bool Loads() const { return error.empty(); }
    // What the last game played is remembered by: the class name, or "file:" + file name.
    std::string Key() const;
};

// The games of the library and the player's paytable files in paytables/ of the data
// directory. File names come from the player's names but are made of a fixed set of
// characters only, so no name can reach outside paytables/.
class GameLibrary {
  public:
    // The heading a group is listed under ("STANDARD DECK", ..., "MY GAMES").
    static std::string_view GroupTitle(LibraryEntry::Group group);
    static LibraryEntry::Group GroupOf(DeckKind deck);

    // paytables/ of the data directory.
    static std::filesystem::path PaytablesDir();
    // The 39 built-in games, then every *.json in dir (sorted by file name; a missing dir
    // lists none). Files past kMaxFiles are left out with a line in the log.
    static std::vector<LibraryEntry> Scan(const std::filesystem::path& dir);
    static constexpr std::size_t kMaxFiles = 5000;
    static LibraryEntry BuiltIn(std::string_view className);
    static LibraryEntry FromFile(const std::filesystem::path& path);

    // "FULL HOUSE 9 · FLUSH 6": full house and flush for the jacks-or-better family, with
    // four of a kind and its bonuses for the bonus games; the wild rows for wild games.
    static std::string PaysSummary(const Paytable& paytable);

    // The paytable to play: a new object; a player's file is named in round records by its
    // file and its rows' hash.
    static std::unique_ptr<Paytable> Open(const LibraryEntry& entry);
    // A paytable file anywhere (the command line's --paytable), named in round records the
    // same way; the error line when it does not load.
    static std::unique_ptr<Paytable> OpenFile(const std::string& path, std::string& error);

    // Names a player may give: letters, digits, space and - _ . ' & + ! only, at most
    // kMaxNameLength; others are dropped, spaces at the ends trimmed, letters upper-cased.
    static constexpr std::size_t kMaxNameLength = 32;
    static std::string CleanName(std::string_view typed);
    // The same while it is being typed: a space at the end stays (the next word follows).
    static std::string TypedName(std::string_view typed);
    // The file name for a name: lower-case letters, digits and '-' only, plus ".json";
    // "paytable.json" when nothing is left.
    static std::string FileNameFor(std::string_view name);
    // A name no built-in game has and no other of the player's files (but `except`) has:
    // the name itself, or with " 2", " 3", ... appended.
    static std::string UniqueName(const std::vector<LibraryEntry>& entries, std::string_view name,
                                  std::string_view except = {});
    // A file name in dir that does not exist yet, from FileNameFor.
    static std::string FreeFileName(const std::filesystem::path& dir, std::string_view name);
    // Whether a file name is one this library writes and reads (the fixed characters and
    // ".json", nothing else).
    static bool IsSafeFileName(std::string_view file);

    // Writes definition as a new file in dir; its name made unique first. The file name on
    // success, else "" with the reason in error.
    static std::string Save(const std::filesystem::path& dir,
                            const std::vector<LibraryEntry>& entries, PaytableDefinition definition,
                            const std::string& copiedFrom, std::string& error);
    // Renames one of the player's files: the name inside, and the file after it.
    static std::string Rename(const std::filesystem::path& dir,
                              const std::vector<LibraryEntry>& entries, const LibraryEntry& entry,
                              std::string_view newName, std::string& error);
    static bool Delete(const std::filesystem::path& dir, const LibraryEntry& entry,
                       std::string& error);

    // "99.54 %" and "+1.15 %" (a return of 0.9954 and a change of 0.0115).
    static std::string ReturnText(double returnValue);
    static std::string ChangeText(double change);
};

}  // namespace vp
