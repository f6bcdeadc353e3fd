/*
 * Lists the games a player can choose, built-in variants first and then the paytable files of a
 * folder, and turns a chosen entry back into a playable Paytable. Entries are snapshots: they
 * carry the definition, a hash of its rows and a summary of the pays, all taken when they are
 * made. Save, Rename and Delete change the folder but not the entries they are given, so the
 * caller has to scan again to see the result. Save and Rename also check new names against those
 * entries, which should therefore be up to date.
 */
#include "screens/library/GameLibrary.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <system_error>

#include "analysis/PaytableFile.h"
#include "base/PrintableText.h"
#include "base/SmallFile.h"
#include "base/WholeFile.h"
#include "engine/DataDirectory.h"
#include "engine/Log.h"
#include "events/AnalyticsEventCatalogue.h"
#include "variants/VariantCatalogue.h"

namespace vp {

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Both the mode name and the class name count, whatever their case, so UniqueName never gives a
// player's game the name of a built-in one.
bool IsBuiltInName(std::string_view name) {
    for (const VariantDefinition& d : VariantCatalogue::All()) {
        if (EqualsIgnoringCase(d.modeName, name) || EqualsIgnoringCase(d.className, name))
            return true;
    }
    return false;
}

std::string RowText(const PaytableRow& row) {
    return row.cc->GetName() + " " + std::to_string(row.payColumn1);
}

int IndexOf(const Paytable& p, std::string_view className) {
    for (std::size_t i = 0; i < p.rows.size(); ++i)
        if (p.rows[i].cc->ClassName() == className) return static_cast<int>(i);
    return -1;
}

}  // namespace

// The prefix sets files apart from class names. The key follows the file name, so a Rename that
// changes the file changes the key too.
std::string LibraryEntry::Key() const {
    return custom ? "file:" + file : className;
}

// The switch has no default, so compilers can warn when a new group is not handled; the return
// after it serves MyGames.
std::string_view GameLibrary::GroupTitle(LibraryEntry::Group group) {
    switch (group) {
        case LibraryEntry::Group::StandardDeck:
            return "STANDARD DECK";
        case LibraryEntry::Group::DeucesWild:
            return "DEUCES WILD";
        case LibraryEntry::Group::Joker:
            return "JOKER";
        case LibraryEntry::Group::DeucesAndJoker:
            return "DEUCES AND JOKER";
        case LibraryEntry::Group::MyGames:
            break;
    }
    return "MY GAMES";
}

LibraryEntry::Group GameLibrary::GroupOf(DeckKind deck) {
    switch (deck) {
        case DeckKind::StandardDeck:
            return LibraryEntry::Group::StandardDeck;
        case DeckKind::DeucesWildDeck:
            return LibraryEntry::Group::DeucesWild;
        case DeckKind::JokerDeck:
            return LibraryEntry::Group::Joker;
        case DeckKind::DeucesAndJokerDeck:
            break;
    }
    return LibraryEntry::Group::DeucesAndJoker;
}

std::filesystem::path GameLibrary::PaytablesDir() {
    return DataDirectory::Get() / "paytables";
}

// Picks the rows by their position between known hands, so it relies on the rows running from the
// highest hand down. A hand the paytable lacks has index -1 and is left out.
std::string GameLibrary::PaysSummary(const Paytable& p) {
    const int fullHouse = IndexOf(p, "CCFullHouse");
    const int straightFlush = IndexOf(p, "CCStraightFlush");
    std::vector<int> shown;
    const bool wild = p.deck && p.deck->Kind() != DeckKind::StandardDeck;
    if (wild) {
        // The rows above the straight flush tell wild games apart (past the natural royal).
        const int end =
            straightFlush >= 0 ? straightFlush : std::min<int>(4, static_cast<int>(p.rows.size()));
        // Starts at 1 to pass over the natural royal: with the straight flush at row 4, rows 1 to
        // 3 are shown. Without a straight flush the range stops before row 4, or at the end of a
        // shorter table.
        for (int i = 1; i < end; ++i) shown.push_back(i);
        if (const int four = IndexOf(p, "CC4OfAKind"); four >= 0) shown.push_back(four);
        if (fullHouse >= 0) shown.push_back(fullHouse);
    } else {
        // With the straight flush at row 1 and the full house at row 3 there is a single row
        // between them and it is not listed, since 3 > 3 fails. With the full house at row 5, rows
        // 2, 3 and 4 follow the full house and the flush.
        if (fullHouse >= 0) shown.push_back(fullHouse);
        if (const int flush = IndexOf(p, "CCFlush"); flush >= 0) shown.push_back(flush);
        // Four of a kind and its bonuses sit between the straight flush and the full house.
        if (straightFlush >= 0 && fullHouse > straightFlush + 2)
            for (int i = straightFlush + 1; i < fullHouse; ++i) shown.push_back(i);
    }
    std::string out;
    for (const int i : shown) {
        if (!out.empty()) out += " \xc2\xb7 ";
        out += RowText(p.rows[static_cast<std::size_t>(i)]);
    }
    return out;
}

// An unknown class name gives an entry with just the error filled in.
LibraryEntry GameLibrary::BuiltIn(std::string_view className) {
    LibraryEntry e;
    const std::unique_ptr<Paytable> p = VariantCatalogue::Create(className);
    if (!p) {
        e.error = "no such game";
        return e;
    }
    e.name = p->modeName;
    e.className = std::string(p->ClassName());
    e.definition = PaytableDefinition::Of(*p);
    e.group = GroupOf(e.definition.deck);
    e.hash = e.definition.RowsHashText();
    e.pays = PaysSummary(*p);
    return e;
}

// A file that cannot be read or parsed still becomes an entry, with its file name as the name and
// the reason in error, so that it shows up in the list instead of vanishing. Names and messages go
// through PrintableText because they can hold whatever the file holds.
LibraryEntry GameLibrary::FromFile(const std::filesystem::path& path) {
    LibraryEntry e;
    e.custom = true;
    e.className = "Paytable";
    e.group = LibraryEntry::Group::MyGames;
    e.file = path.filename().string();
    const SmallFile file = ReadSmallFile(path.string(), kMaxPaytableFileBytes);
    PaytableLoad load;
    if (!file.ok()) {
        load.error = "cannot be read: " + file.Why(kMaxPaytableFileBytes);
    } else {
        load = ParsePaytableJson(file.text);
    }
    if (!load.paytable) {
        e.name = PrintableText(e.file, 60);
        e.error = PrintableText(load.error, 200);
        return e;
    }
    e.name = PrintableText(load.paytable->modeName, 60);
    e.definition = PaytableDefinition::Of(*load.paytable);
    e.hash = e.definition.RowsHashText();
    e.pays = PaysSummary(*load.paytable);
    // The loader hands back only the paytable, so the text is parsed again for copiedFrom. With
    // false as the last argument a syntax error gives a discarded value, which is not an object,
    // instead of an exception. A source the catalogue does not know is left empty, and Rename then
    // writes the file with that empty source.
    const nlohmann::json doc = nlohmann::json::parse(file.text, nullptr, false);
    if (doc.is_object() && doc.contains("copiedFrom") && doc["copiedFrom"].is_string() &&
        VariantCatalogue::Find(doc["copiedFrom"].get<std::string>()) != nullptr)
        e.copiedFrom = doc["copiedFrom"].get<std::string>();
    return e;
}

std::vector<LibraryEntry> GameLibrary::Scan(const std::filesystem::path& dir) {
    std::vector<LibraryEntry> out;
    out.reserve(VariantCatalogue::All().size());
    for (const VariantDefinition& d : VariantCatalogue::All()) out.push_back(BuiltIn(d.className));

    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With the error code overloads a folder that does not exist throws nothing: the loop ends at
    // once and only the built-in games are listed.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path& p = it->path();
        if (p.extension() != ".json") continue;
        // Kept apart from ec, which ends the loop: an entry whose type cannot be read is just
        // skipped.
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        files.push_back(p);
    }
    // The directory comes in no particular order, so sorting before the cut makes each scan keep
    // the same files.
    std::sort(files.begin(), files.end());
    if (files.size() > kMaxFiles) {
        Log::Warning("The library lists the first " + std::to_string(kMaxFiles) + " of " +
                     std::to_string(files.size()) + " paytable files in " +
                     PrintableText(dir.string()));
        files.resize(kMaxFiles);
    }
    out.reserve(out.size() + files.size());
    for (const auto& f : files) out.push_back(FromFile(f));
    return out;
}

// A custom game is built from the definition held in the entry, not from the disk, so a change to
// the file has no effect until the next scan. An entry that did not load gives null.
std::unique_ptr<Paytable> GameLibrary::Open(const LibraryEntry& entry) {
    if (!entry.Loads()) return nullptr;
    if (!entry.custom) return VariantCatalogue::Create(entry.className);
    std::unique_ptr<Paytable> p = entry.definition.Build();
    if (!p) return nullptr;
    // The hash makes the record name follow the rows as well as the file: with other pays the same
    // file gets another record name.
    p->recordName = "file:" + entry.file + "#" + entry.hash;
    // Every deal is reported as a built-in game's is.
    p->dealTrackingID = AnalyticsEventCatalogue::HANDS_PLAYED;
    return p;
}

// Opens a file straight from a path, without an entry. The record name is formed as in Open, so
// the same file gets the same one either way; error is set only when null is returned.
std::unique_ptr<Paytable> GameLibrary::OpenFile(const std::string& path, std::string& error) {
    PaytableLoad load = LoadPaytableFile(path);
    if (!load.paytable) {
        error = load.error;
        return nullptr;
    }
    load.paytable->recordName = "file:" + std::filesystem::path(path).filename().string() + "#" +
                                PaytableDefinition::Of(*load.paytable).RowsHashText();
    load.paytable->dealTrackingID = AnalyticsEventCatalogue::HANDS_PLAYED;
    return std::move(load.paytable);
}

// Also drops the trailing space that TypedName keeps: " my  game! " becomes "MY GAME! " there and
// "MY GAME!" here.
std::string GameLibrary::CleanName(std::string_view typed) {
    std::string out = TypedName(typed);
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Works on a text still being typed, so one space at the end stays, as the next word may follow.
// Leading and doubled spaces and characters outside the list are dropped.
std::string GameLibrary::TypedName(std::string_view typed) {
    std::string out;
    for (const char c : typed) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == ' ' || c == '-' || c == '_' || c == '.' || c == '\'' ||
            c == '&' || c == '+' || c == '!') {
            if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
            out += static_cast<char>(std::toupper(u));
        }
        if (out.size() >= kMaxNameLength) break;
    }
    return out;
}

// Each run of other characters becomes one dash, and dashes at either end go: "JACKS & BETTER
// 9/6!" gives "jacks-better-9-6.json". The stem has at most 40 characters, and a name with no
// usable character gives "paytable.json".
std::string GameLibrary::FileNameFor(std::string_view name) {
    std::string slug;
    for (const char c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        // isalnum depends on the locale; the limit of 128 keeps the result to the ASCII letters
        // and digits that IsSafeFileName accepts.
        if (std::isalnum(u) && u < 128) {
            slug += static_cast<char>(std::tolower(u));
        } else if (!slug.empty() && slug.back() != '-') {
            slug += '-';
        }
        if (slug.size() >= 40) break;
    }
    while (!slug.empty() && slug.back() == '-') slug.pop_back();
    if (slug.empty()) slug = "paytable";
    return slug + ".json";
}

// Accepts the form FileNameFor and FreeFileName produce. With no dot or slash allowed in the stem,
// an accepted name cannot point to another folder, and a bare ".json" fails on its length.
bool GameLibrary::IsSafeFileName(std::string_view file) {
    if (file.size() <= 5 || file.size() > 60 || !file.ends_with(".json")) return false;
    const std::string_view stem = file.substr(0, file.size() - 5);
    return std::all_of(stem.begin(), stem.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    });
}

// Passing the game's own file as except lets a rename keep the name or change only its case.
// Entries that did not load do not reserve a name.
std::string GameLibrary::UniqueName(const std::vector<LibraryEntry>& entries, std::string_view name,
                                    std::string_view except) {
    const auto taken = [&](std::string_view candidate) {
        if (IsBuiltInName(candidate)) return true;
        return std::any_of(entries.begin(), entries.end(), [&](const LibraryEntry& e) {
            return e.custom && e.Loads() && e.file != except &&
                   EqualsIgnoringCase(e.name, candidate);
        });
    };
    const std::string base(name.empty() ? std::string_view("MY GAME") : name);
    if (!taken(base)) return base;
    for (int n = 2;; ++n) {
        // The base is shortened, not the number, to stay within kMaxNameLength. If "MY GAME" is
        // taken, "MY GAME 2" is tried next.
        const std::string suffix = " " + std::to_string(n);
        const std::string candidate =
            base.substr(0, std::min(base.size(), kMaxNameLength - suffix.size())) + suffix;
        if (!taken(candidate)) return candidate;
    }
}

std::string GameLibrary::FreeFileName(const std::filesystem::path& dir, std::string_view name) {
    const std::string first = FileNameFor(name);
    // Takes off the five characters of ".json", so that the number goes before the extension:
    // "my-game.json" is followed by "my-game-2.json".
    const std::string stem = first.substr(0, first.size() - 5);
    std::error_code ec;
    if (!std::filesystem::exists(dir / first, ec)) return first;
    for (int n = 2;; ++n) {
        const std::string candidate = stem + "-" + std::to_string(n) + ".json";
        if (!std::filesystem::exists(dir / candidate, ec)) return candidate;
    }
}

// Returns the name of the new file, or an empty string with error set. The file name is made from
// the final unique name, so the number UniqueName may add shows up in it too.
std::string GameLibrary::Save(const std::filesystem::path& dir,
                              const std::vector<LibraryEntry>& entries,
                              PaytableDefinition definition, const std::string& copiedFrom,
                              std::string& error) {
    definition.name = UniqueName(entries, CleanName(definition.name));
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = "cannot make the folder " + PrintableText(dir.string()) + ": " + ec.message();
        return {};
    }
    const std::string file = FreeFileName(dir, definition.name);
    if (!WriteWholeFile(dir / file, definition.ToFileText(copiedFrom), error)) return {};
    return file;
}

std::string GameLibrary::Rename(const std::filesystem::path& dir,
                                const std::vector<LibraryEntry>& entries, const LibraryEntry& entry,
                                std::string_view newName, std::string& error) {
    // The file is written anew from the entry's definition, so an entry that did not load has
    // nothing to write.
    if (!entry.custom || !entry.Loads() || !IsSafeFileName(entry.file)) {
        error = "only a paytable of your own that loads can be renamed";
        return {};
    }
    PaytableDefinition definition = entry.definition;
    definition.name = UniqueName(entries, CleanName(newName), entry.file);
    std::string file = FileNameFor(definition.name);
    std::error_code ec;
    // Two names can give the same file name: "MY GAME" renamed to "MY GAME!" stays in
    // my-game.json, which is then overwritten in place. Only a clash with some other file calls
    // for a numbered name.
    if (file != entry.file && std::filesystem::exists(dir / file, ec))
        file = FreeFileName(dir, definition.name);
    if (!WriteWholeFile(dir / file, definition.ToFileText(entry.copiedFrom), error)) return {};
    // The old file goes only after the new one is written, so a failed write leaves the game as it
    // was.
    if (file != entry.file) std::filesystem::remove(dir / entry.file, ec);
    return file;
}

bool GameLibrary::Delete(const std::filesystem::path& dir, const LibraryEntry& entry,
                         std::string& error) {
    // Only a plain file name is ever joined to the folder: nothing outside it goes.
    const std::filesystem::path name(entry.file);
    // Less strict than Rename: a file that does not load, or whose name has capitals or spaces,
    // can still be deleted.
    if (!entry.custom || entry.file.empty() || name.has_parent_path() || entry.file == "." ||
        entry.file == ".." || name.filename() != name) {
        error = "not a paytable file of your own";
        return false;
    }
    std::error_code ec;
    // remove returns false without an error code when the file is already gone; that is reported
    // as a failure too, with no reason after the name.
    if (!std::filesystem::remove(dir / name, ec) || ec) {
        error = "cannot delete " + PrintableText(entry.file) + (ec ? ": " + ec.message() : "");
        return false;
    }
    return true;
}

// Takes a fraction, not a percentage: 0.9954 gives "99.54 %".
std::string GameLibrary::ReturnText(double returnValue) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f %%", returnValue * 100.0);
    return buf;
}

std::string GameLibrary::ChangeText(double change) {
    char buf[32];
    // Rounded first, so that a tiny change reads "+0.00 %", never "-0.00 %".
    double percent = std::round(change * 10000.0) / 100.0;
    // Negative zero compares equal to zero, so this replaces it with a positive one. A change of
    // -0.00001 becomes -0.1, rounds to -0 and would otherwise print with a minus sign.
    if (percent == 0.0) percent = 0.0;
    std::snprintf(buf, sizeof buf, "%+.2f %%", percent);
    return buf;
}

}  // namespace vp
