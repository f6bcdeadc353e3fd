/*
 * Reads a paytable from JSON text, from a file or by variant name, and reports the first problem
 * as one error line. ResolvePaytable picks the source, LoadPaytableFile reads the file under a
 * size limit and ParsePaytableJson does the checking. The parser checks the name, the deck and the
 * row count before it makes a Paytable, then adds rows one at a time and runs Init once all have
 * passed. On failure the half-built table is dropped and the result holds only the error.
 */
#include "analysis/PaytableFile.h"

#include <array>
#include <cmath>
#include <nlohmann/json.hpp>

#include "base/PrintableText.h"
#include "base/SmallFile.h"
#include "cards/CardCombinationCreator.h"
#include "variants/VariantCatalogue.h"

namespace vp {

namespace {

using nlohmann::json;

// The paytable pointer stays null, which is how callers tell failure from success.
PaytableLoad Fail(std::string error) {
    PaytableLoad r;
    r.error = std::move(error);
    return r;
}

// A JSON value as a short text for an error line.
std::string Shown(const json& v) {
    std::string s = v.dump();
    // 37 bytes and the three dots make 40, so a shortened value is no longer than the longest one
    // shown whole.
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

// These classes can be created by name, so the null check after CreateCombinationByClassName does
// not catch them; they need this list.
bool HasNoRule(std::string_view className) {
    return className == "CCFourDeucesWithAce" || className == "CCRoyalFlushWithDeuce" ||
           className == "CCWildRoyalWith2s";
}

}  // namespace

PaytableLoad ParsePaytableJson(std::string_view text) {
    json doc;
    try {
        doc = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {  // a syntax error, or a number past double
        std::string what = e.what();
        // The library starts its messages with a bracketed tag, such as
        // "[json.exception.parse_error.101] "; only the text after it is kept.
        const auto at = what.find("] ");
        if (at != std::string::npos) what = what.substr(at + 2);
        return Fail("not JSON: " + what);
    }
    if (doc.is_array()) {
        return Fail("expected one paytable object, got a list (take one entry of it)");
    }
    if (!doc.is_object())
        return Fail("expected a JSON object with \"name\", \"deck\" and \"rows\"");

    if (!doc.contains("name")) return Fail("\"name\" is missing");
    if (!doc["name"].is_string() || doc["name"].get<std::string>().empty()) {
        return Fail("\"name\" must be a non-empty text, got " + Shown(doc["name"]));
    }
    if (!doc.contains("deck")) return Fail("\"deck\" is missing");
    DeckKind deck = DeckKind::StandardDeck;
    // The type test must come first: get<std::string> throws on a value that is not a string, and
    // nothing here would catch it.
    if (!doc["deck"].is_string() || !DeckKindFromName(doc["deck"].get<std::string>(), deck)) {
        return Fail("\"deck\" is " + Shown(doc["deck"]) +
                    ", not one of StandardDeck, DeucesWildDeck, JokerDeck, DeucesAndJokerDeck");
    }
    if (!doc.contains("rows")) return Fail("\"rows\" is missing");
    const json& rows = doc["rows"];
    if (!rows.is_array()) return Fail("\"rows\" must be a list, got " + Shown(rows));
    if (rows.empty()) return Fail("\"rows\" is empty");
    // The limit also bounds the search for duplicates below, which compares each row with all rows
    // before it: at most 496 comparisons for 32 rows.
    if (rows.size() > static_cast<std::size_t>(kMaxPaytableFileRows)) {
        return Fail("\"rows\" has " + std::to_string(rows.size()) + " rows, at most " +
                    std::to_string(kMaxPaytableFileRows));
    }

    auto paytable = std::make_unique<Paytable>();
    paytable->modeName = doc["name"].get<std::string>();
    paytable->deck = MakeDeck(deck);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The row is const, and operator[] on a const JSON object requires the key to exist, so
        // each field is read only after contains has found it.
        const json& row = rows[i];
        const std::string where = "row " + std::to_string(i + 1);
        if (!row.is_object()) return Fail(where + ": must be an object, got " + Shown(row));
        if (!row.contains("combination")) return Fail(where + ": \"combination\" is missing");
        if (!row["combination"].is_string()) {
            return Fail(where + ": \"combination\" must be a class name such as \"CCFlush\", got " +
                        Shown(row["combination"]));
        }
        const std::string name = row["combination"].get<std::string>();
        auto cc = CreateCombinationByClassName(name);
        // Quoted as JSON: the name may hold line breaks or other control characters.
        if (!cc)
            return Fail(where + ": " + Shown(row["combination"]) + " is not a combination class");
        if (name == "CCNone") return Fail(where + ": CCNone stands for no win and is no row");
        if (HasNoRule(name)) {
            return Fail(where + ": " + name + " has no rule in this game (it never matches)");
        }
        // Only earlier rows are in the table yet, so the error falls on the later of two equal
        // rows and names the first.
        for (std::size_t j = 0; j < i; ++j) {
            if (paytable->rows[j].cc->ClassName() == name) {
                return Fail(where + ": " + name + " is already row " + std::to_string(j + 1));
            }
        }
        const std::string at = where + " (" + name + ")";
        if (!row.contains("pays")) return Fail(at + ": \"pays\" is missing");
        const json& p = row["pays"];
        if (!p.is_array() || p.size() != 5) {
            return Fail(at + ": \"pays\" must be a list of 5 pays for bets 1 to 5, got " +
                        (p.is_array() ? std::to_string(p.size()) + " entries" : Shown(p)));
        }
        std::array<int, 5> pays{};
        for (std::size_t k = 0; k < 5; ++k) {
            const json& v = p[k];
            const std::string field = at + ": pays[" + std::to_string(k) + "] is " + Shown(v);
            if (!v.is_number()) return Fail(field + ", not a number");
            // A whole number written as a float passes: 250.0 and 2.5e2 both give 250, while 2.5
            // is refused. The range is tested on the double, because converting one that does not
            // fit an int is undefined.
            if (v.is_number_float()) {
                const double d = v.get<double>();
                if (!std::isfinite(d) || d != std::floor(d)) {
                    return Fail(field + ", not a whole number of credits");
                }
                if (d < 0) return Fail(field + ", a pay cannot be negative");
                if (d > kMaxPaytableFilePay) {
                    return Fail(field + ", more than " + std::to_string(kMaxPaytableFilePay));
                }
                pays[k] = static_cast<int>(d);
                continue;
            }
            // The parser stores non-negative integers as unsigned and negative ones as signed, so
            // whatever gets past this test can be read as unsigned.
            if (v.is_number_integer() && !v.is_number_unsigned() && v.get<std::int64_t>() < 0) {
                return Fail(field + ", a pay cannot be negative");
            }
            // The comparison is made in 64 bits before narrowing; 4294967296 cut to 32 bits would
            // pass as 0.
            if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(kMaxPaytableFilePay)) {
                return Fail(field + ", more than " + std::to_string(kMaxPaytableFilePay));
            }
            pays[k] = static_cast<int>(v.get<std::uint64_t>());
        }
        // A zero pays the one-coin pay times the bet: that pay is held to the cap as well.
        for (std::size_t k = 1; k < 5; ++k) {
            // With pays[0] = 300000 and pays[4] = 0, Init would fill in 5 x 300000 = 1500000, over
            // the limit of 1000000, though each written pay is within it.
            const long long scaled =
                static_cast<long long>(pays[0]) * static_cast<long long>(k + 1);
            if (pays[k] == 0 && scaled > kMaxPaytableFilePay) {
                return Fail(at + ": pays[" + std::to_string(k) + "] is 0, which pays " +
                            std::to_string(k + 1) + " x " + std::to_string(pays[0]) + " = " +
                            std::to_string(scaled) + ", more than " +
                            std::to_string(kMaxPaytableFilePay));
            }
        }
        paytable->rows.emplace_back(std::move(cc), pays[0], pays[1], pays[2], pays[3], pays[4]);
    }
    // Init runs after the last row, since it works on the finished list and fills the zero pays.
    paytable->Init();
    PaytableLoad r;
    r.paytable = std::move(paytable);
    return r;
}

PaytableLoad LoadPaytableFile(const std::string& path) {
    // A paytable is a few kilobytes; a device or a huge file is no paytable.
    const SmallFile file = ReadSmallFile(path, kMaxPaytableFileBytes);
    if (file.problem == SmallFile::Problem::TooLarge)
        return Fail(PrintableText(path) + ": " + file.Why(kMaxPaytableFileBytes) +
                    ", not a paytable file");
    if (!file.ok())
        return Fail("cannot read " + PrintableText(path) + ": " + file.Why(kMaxPaytableFileBytes));
    PaytableLoad r = ParsePaytableJson(file.text);
    // Parse errors name only the row or field, so the path is put in front here.
    if (!r.paytable) r.error = PrintableText(path) + ": " + r.error;
    return r;
}

PaytableLoad ResolvePaytable(const std::string& variant, const std::string& path) {
    // The two are equal when both names are given or neither is, and both cases are refused.
    if (variant.empty() == path.empty()) return Fail("give --variant NAME or --paytable FILE");
    if (!path.empty()) return LoadPaytableFile(path);
    PaytableLoad r;
    r.paytable = VariantCatalogue::Create(variant);
    if (!r.paytable)
        r.error = "unknown variant \"" + PrintableText(variant, 80) + "\" (see vpoker variants)";
    return r;
}

}  // namespace vp
