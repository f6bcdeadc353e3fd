/*
 * Turns a live Paytable into plain values and back, and derives from those values a hash, a JSON
 * file text and a record name. Of copies the class name and five pays of each row; Build makes new
 * combination objects from the names and runs Init. RowsHash feeds RowsHashText, whose digits
 * FileRecordName puts after a file name, and ParseFileRecordName splits such a name again.
 */
#include "analysis/PaytableDefinition.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "cards/CardCombinationCreator.h"

namespace vp {

PaytableDefinition PaytableDefinition::Of(const Paytable& paytable) {
    PaytableDefinition s;
    s.name = paytable.modeName;
    if (paytable.deck) s.deck = paytable.deck->Kind();
    s.rows.reserve(paytable.rows.size());
    for (const PaytableRow& r : paytable.rows) {
        s.rows.push_back({std::string(r.cc->ClassName()),
                          {r.payColumn1, r.payColumn2, r.payColumn3, r.payColumn4, r.payColumn5}});
    }
    return s;
}

std::unique_ptr<Paytable> PaytableDefinition::Build() const {
    auto p = std::make_unique<Paytable>();
    p->modeName = name;
    p->deck = MakeDeck(deck);
    p->rows.reserve(rows.size());
    for (const Row& r : rows) {
        auto cc = CreateCombinationByClassName(r.combination);
        // One unknown class name gives up the whole table, so no caller plays a table with a row
        // missing.
        if (!cc) return nullptr;
        p->rows.emplace_back(std::move(cc), r.pays[0], r.pays[1], r.pays[2], r.pays[3], r.pays[4]);
    }
    p->Init();
    return p;
}

std::uint64_t PaytableDefinition::RowsHash() const {
    std::uint64_t h = 1469598103934665603ULL;
    const auto byte = [&h](unsigned char c) {
        h ^= c;
        h *= 1099511628211ULL;
    };
    const auto number = [&byte](std::int64_t v) {
        // Shifting takes the low byte first, so the hash does not depend on the machine's byte
        // order.
        for (int i = 0; i < 8; ++i) byte(static_cast<unsigned char>((v >> (8 * i)) & 0xFF));
    };
    number(static_cast<std::int64_t>(deck));
    number(static_cast<std::int64_t>(rows.size()));
    for (const Row& r : rows) {
        for (const char c : r.combination) byte(static_cast<unsigned char>(c));
        // This zero byte ends the name, so its last characters cannot run into the bytes of the
        // pays.
        byte(0);
        for (const int p : r.pays) number(p);
    }
    return h;
}

std::string PaytableDefinition::RowsHashText() const {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(RowsHash()));
    return buf;
}

std::string PaytableDefinition::ToFileText(const std::string& copiedFrom) const {
    nlohmann::json rowList = nlohmann::json::array();
    for (const Row& r : rows) rowList.push_back({{"combination", r.combination}, {"pays", r.pays}});
    nlohmann::json doc{{"name", name}, {"deck", std::string(DeckClassName(deck))}};
    if (!copiedFrom.empty()) doc["copiedFrom"] = copiedFrom;
    doc["rows"] = std::move(rowList);
    // Bytes that are not valid UTF-8 become replacement characters here; the library's default
    // handler would throw.
    return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

std::string FileRecordName(std::string_view file, const PaytableDefinition& definition) {
    return "file:" + std::string(file) + "#" + definition.RowsHashText();
}

bool ParseFileRecordName(std::string_view name, std::string& file, std::string& hash) {
    constexpr std::string_view kPrefix = "file:";
    if (!name.starts_with(kPrefix)) return false;
    // The last '#' divides the two, so a file name may hold one itself: "file:a#b.json#" and 16
    // digits give "a#b.json".
    const std::size_t at = name.rfind('#');
    if (at == std::string_view::npos || at <= kPrefix.size()) return false;
    file = std::string(name.substr(kPrefix.size(), at - kPrefix.size()));
    hash = std::string(name.substr(at + 1));
    // Both outputs are already overwritten at this point, so they count only when the result is
    // true.
    if (hash.size() != 16 || file.size() > 64 || file == "." || file == ".." ||
        file.find_first_of("/\\") != std::string::npos || file.find('\0') != std::string::npos)
        return false;
    return true;
}

}  // namespace vp
