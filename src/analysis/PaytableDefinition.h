#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cards/Deck.h"
#include "cards/Paytable.h"

namespace vp {

// A paytable as plain values: its name, deck and rows (combination class names and the five
// pay columns, as Init leaves them). It copies, compares and crosses threads freely, and builds
// a Paytable of its own whenever one is needed (combination objects are never shared).
struct PaytableDefinition {
    struct Row {
        std::string combination;  // "CCFullHouse"
        std::array<int, 5> pays{};
        bool operator==(const Row&) const = default;
    };

    std::string name;
    DeckKind deck = DeckKind::StandardDeck;
    std::vector<Row> rows;

    bool operator==(const PaytableDefinition&) const = default;

    static PaytableDefinition Of(const Paytable& paytable);
    // A new paytable with Init run; null when a combination class is unknown.
    std::unique_ptr<Paytable> Build() const;
    // FNV-1a over the deck and the rows (not the name): tables that pay alike hash alike.
    std::uint64_t RowsHash() const;
    // As 16 lower-case hexadecimal digits.
    std::string RowsHashText() const;
    // The paytable file format (see PaytableFile.h): "name", "deck", "rows", and, when
    // given, "copiedFrom" with the class name of the table it was made from.
    std::string ToFileText(const std::string& copiedFrom = {}) const;
};

// How the record of a round names a table read from one of the player's files, so that the
// round resumes only in that very table: "file:NAME.json#HASH" (the file name alone, the rows'
// hash). Built-in variants are named by their class name.
std::string FileRecordName(std::string_view file, const PaytableDefinition& definition);
// The file name and hash of such a name; false for any other (a file name with a path part in
// it included).
bool ParseFileRecordName(std::string_view name, std::string& file, std::string& hash);

}  // namespace vp
