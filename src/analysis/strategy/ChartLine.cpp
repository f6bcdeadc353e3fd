/*
 * Writes chart lines as text, reads such text back, and tests holds against a line. A line is a
 * base (category, number of cards, kickers) plus constraints, which hold a feature, a list of
 * values and an exclude flag. LineText puts the wild-card prefix first, then the base, then the
 * constraints after commas; ParseLine takes the text apart in that same order and passes the
 * pieces to the small parsers above it. Wording changed in a writer must be changed in its parser
 * too, or written lines no longer read back. Constrain keeps the constraints in the order
 * FeaturesOf gives for the category, and both the text and Preference depend on that order.
 */
#include "analysis/strategy/ChartLine.h"

#include <algorithm>
#include <bit>
#include <cctype>

#include "base/PrintableText.h"

namespace vp {

namespace {

// For these categories a bare value part such as "A or K" is read as a list of single values
// (Rank); for the others it is a set of values held together (Ranks). ParseLine needs the category
// to tell the two apart, because the text alone can be the same.
bool UsesRanksAsOneValue(HoldCategory c) {
    return c == HoldCategory::Kind || c == HoldCategory::KindKickers || c == HoldCategory::Single;
}

// The words must match those the kind lambda in ParseBody compares with, in lower case. A size
// other than 2 or 3 falls to the last name, so callers pass the size without kickers.
std::string KindName(int size) {
    switch (size) {
        case 2:
            return "pair";
        case 3:
            return "three of a kind";
        default:
            return "four of a kind";
    }
}

// Puts the glue between parts only, so an empty list gives an empty string and one part comes back
// unchanged. Split undoes it as long as no part contains the glue.
std::string Join(const std::vector<std::string>& parts, std::string_view glue) {
    std::string s;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) s += glue;
        s += parts[i];
    }
    return s;
}

// Values in their order, runs of three or more one apart written "J-A" (or "A-J" downwards).
std::string ValueList(const std::vector<std::uint16_t>& values) {
    // Order is kept, not sorted, since PlaceOf reads a value's position in the list. With 12 as A,
    // the values 12, 11, 10, 9 become "A-J", while 12, 11, 9 become "A or K or J".
    std::vector<std::string> parts;
    std::size_t i = 0;
    while (i < values.size()) {
        std::size_t j = i;
        // The subtraction is done in int, so a falling pair of unsigned values gives -1 and not a
        // large number. The last value has no successor and gets step 0, which starts no run.
        const int step = i + 1 < values.size() ? values[i + 1] - values[i] : 0;
        if (step == 1 || step == -1) {
            while (j + 1 < values.size() && values[j + 1] - values[j] == step) ++j;
        }
        // A run needs three values, so j must be at least two past i. Two neighbours are written
        // singly, and only the first is consumed here, which lets the second begin a run in the
        // other direction.
        if (j >= i + 2) {
            parts.push_back(std::string{ValueChar(values[i])} + "-" + ValueChar(values[j]));
            i = j + 1;
        } else {
            parts.emplace_back(1, ValueChar(values[i]));
            ++i;
        }
    }
    return Join(parts, " or ");
}

// A set of values from the highest down, "AKQ"; each written twice for two pair, "AAKK".
std::string SetText(int set, bool twice) {
    std::string s;
    // Bit v stands for value v, and going down from 12 makes the text independent of how the set
    // was built. Bits 12 and 11 give "AK", or "AAKK" when written twice.
    for (int v = 12; v >= 0; --v) {
        if ((set >> v) & 1) s += std::string(twice ? 2 : 1, ValueChar(v));
    }
    return s;
}

std::string NumberList(const std::vector<std::uint16_t>& values) {
    std::vector<std::string> parts;
    for (auto v : values) parts.push_back(std::to_string(v));
    return Join(parts, " or ");
}

std::string PenaltyText(const LineConstraint& c, std::string_view kind) {
    const std::string k(kind);
    // Only a single, not excluded value gets the natural wording: 0 gives "no flush penalty", 1
    // gives "1 flush penalty", 2 gives "2 flush penalties". An excluded 0 takes the plain form
    // below, so the text is "not 0 flush penalties" and not "not no flush penalty".
    if (!c.exclude && c.values.size() == 1) {
        const int v = c.values[0];
        if (v == 0) return "no " + k + " penalty";
        return std::to_string(v) + " " + k + (v == 1 ? " penalty" : " penalties");
    }
    return NumberList(c.values) + " " + k + " penalties";
}

// Writes one constraint without the comma before it. The meaning of the values depends on the
// feature: plain values for Rank, bit sets for Ranks and Kickers, counts for High, Straights and
// the penalties, and a yes or no for InPlace.
std::string ConstraintText(const ChartLine& line, const LineConstraint& c) {
    std::string body;
    switch (c.feature) {
        case HoldFeature::Rank:
            body = ValueList(c.values);
            break;
        case HoldFeature::Ranks: {
            std::vector<std::string> parts;
            for (auto v : c.values)
                parts.push_back(SetText(v, line.category == HoldCategory::TwoPair));
            body = Join(parts, " or ");
            break;
        }
        // Kicker values are bit sets even when one kicker is held. If each set has one bit and the
        // line has one kicker, the bits are turned back into values so that runs can be shortened:
        // 4096 is bit 12 and reads "kicker A". Otherwise the sets are written out, as in "kickers
        // AK or AQ".
        case HoldFeature::Kickers: {
            bool single = true;
            std::vector<std::uint16_t> one;
            std::vector<std::string> parts;
            for (auto v : c.values) {
                single = single && std::popcount(static_cast<unsigned>(v)) == 1;
                one.push_back(
                    static_cast<std::uint16_t>(std::countr_zero(static_cast<unsigned>(v))));
                parts.push_back(SetText(v, false));
            }
            body = single && line.kickers == 1 ? "kicker " + ValueList(one)
                                               : "kickers " + Join(parts, " or ");
            break;
        }
        case HoldFeature::High:
            body = NumberList(c.values) + " high";
            break;
        case HoldFeature::Straights: {
            std::vector<std::string> parts;
            for (auto v : c.values) {
                // Only four-card lines use the words "inside" and "open", for 1 and 2. With three
                // cards the same values read "1 straight" and "2 straights", and 0 is written "0
                // straights" for both. ParseStraights applies the same card count test.
                if (line.cards == 4 && v == 1) {
                    parts.emplace_back("inside");
                } else if (line.cards == 4 && v == 2) {
                    parts.emplace_back("open");
                } else {
                    parts.push_back(std::to_string(v) + (v == 1 ? " straight" : " straights"));
                }
            }
            body = Join(parts, " or ");
            break;
        }
        case HoldFeature::FlushPenalty:
            body = PenaltyText(c, "flush");
            break;
        case HoldFeature::StraightPenalty:
            body = PenaltyText(c, "straight");
            break;
        case HoldFeature::InPlace: {
            std::vector<std::string> parts;
            for (auto v : c.values) parts.emplace_back(v ? "in sequence" : "out of sequence");
            body = Join(parts, " or ");
            break;
        }
        // These two give no body here because LineText writes them itself, rows after "stand pat"
        // and wild cards as the prefix.
        case HoldFeature::Row:
        case HoldFeature::Wilds:
            break;
    }
    return c.exclude ? "not " + body : body;
}

// Works byte by byte and keeps the length, so an offset found in the lowered copy is valid in the
// original text; ParseLine relies on that. The cast is needed because tolower is undefined for
// negative char values.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}

// The result is a view into the caller's text and must not outlive it. Text of nothing but spaces
// gives an empty view.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Returns at least one part, empty for empty text, so callers may use parts[0] without a check.
// Parts are trimmed copies. Glue at either end or twice in a row gives empty parts, which the
// value and number parsers then refuse.
std::vector<std::string> Split(std::string_view s, std::string_view glue) {
    std::vector<std::string> parts;
    for (;;) {
        const auto at = s.find(glue);
        parts.emplace_back(Trim(s.substr(0, at)));
        if (at == std::string_view::npos) return parts;
        s.remove_prefix(at + glue.size());
    }
}

bool EndsWith(std::string_view s, std::string_view end) {
    // The size test comes first because the subtraction would wrap for text shorter than the
    // ending.
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

bool StartsWith(std::string_view s, std::string_view start) {
    return s.substr(0, start.size()) == start;
}

// Takes one or two digits and nothing else, so the result is at most 99 and cannot overflow, and
// signs and spaces are refused. On failure n may already hold the first digit, so use it only
// after true.
bool ParseCount(std::string_view s, int& n) {
    if (s.empty() || s.size() > 2) return false;
    n = 0;
    for (char ch : s) {
        if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
        n = n * 10 + (ch - '0');
    }
    return true;
}

// "2 deuces", "joker", "1 wild card": the wild cards a prefix names, or -1.
int ParseWilds(std::string_view text, const HoldVocabulary& vocabulary) {
    // Compares with the vocabulary's own wording for each count, ignoring case, so the names stay
    // in step with what LineText prints for a line of wild cards only.
    const std::string t = Lower(Trim(text));
    for (int w = 1; w <= std::max(1, vocabulary.MaxWilds()); ++w) {
        if (w <= vocabulary.MaxWilds() && t == Lower(vocabulary.WildText(w))) return w;
    }
    return -1;
}

// Appends to out and may leave earlier numbers there on failure. "no" counts as zero, which is how
// "no flush penalty" and "no deuces" are read once their noun has been cut off.
bool ParseNumbers(std::string_view text, std::vector<std::uint16_t>& out) {
    for (const std::string& part : Split(text, " or ")) {
        int n = 0;
        if (part == "no") {
            n = 0;
        } else if (!ParseCount(part, n)) {
            return false;
        }
        out.push_back(static_cast<std::uint16_t>(n));
    }
    return true;
}

// Builds the bit set that SetText writes; the order of the letters does not matter. "AK" sets bits
// 12 and 11, which is 6144, and "AAKK" gives the same when read in pairs. A repeated value is
// refused, so the bit count of a set equals the number of values named.
bool ParseValueSet(std::string_view text, bool twice, int& set) {
    set = 0;
    if (text.empty()) return false;
    // An odd length must be refused before the loop, which reads text[i + 1] for every pair.
    if (twice && text.size() % 2 != 0) return false;
    for (std::size_t i = 0; i < text.size(); i += twice ? 2 : 1) {
        const int v = ValueOfChar(text[i]);
        if (v < 0 || (twice && ValueOfChar(text[i + 1]) != v) || ((set >> v) & 1)) return false;
        set |= 1 << v;
    }
    return true;
}

// Expands ranges in the direction written, so "A-J" appends 12, 11, 10, 9 and "J-A" appends the
// reverse. The two allow the same holds but rank them differently. Earlier values can remain in
// out when a later part fails.
bool ParseValueList(std::string_view text, std::vector<std::uint16_t>& out) {
    for (const std::string& part : Split(text, " or ")) {
        if (part.size() == 1 && ValueOfChar(part[0]) >= 0) {
            out.push_back(static_cast<std::uint16_t>(ValueOfChar(part[0])));
        } else if (part.size() == 3 && part[1] == '-' && ValueOfChar(part[0]) >= 0 &&
                   ValueOfChar(part[2]) >= 0) {
            const int a = ValueOfChar(part[0]);
            const int b = ValueOfChar(part[2]);
            const int step = a <= b ? 1 : -1;
            // The end test sits after the push so that both ends are included, and a range such as
            // "A-A" gives one value.
            for (int v = a;; v += step) {
                out.push_back(static_cast<std::uint16_t>(v));
                if (v == b) break;
            }
        } else {
            return false;
        }
    }
    return true;
}

// ParseLine also calls this to find out whether a part speaks of straights at all, so false can
// simply mean that the part is of another sort. Such a caller should pass a scratch vector, as
// values read before the failing part stay in it.
bool ParseStraights(std::string_view text, int cards, std::vector<std::uint16_t>& out) {
    for (const std::string& part : Split(text, " or ")) {
        int n = 0;
        if (part == "inside" && cards == 4) {
            n = 1;
        } else if (part == "open" && cards == 4) {
            n = 2;
        } else {
            const auto space = part.find(' ');
            if (space == std::string::npos || !ParseCount(part.substr(0, space), n)) return false;
            const std::string word = part.substr(space + 1);
            if (word != "straight" && word != "straights") return false;
        }
        out.push_back(static_cast<std::uint16_t>(n));
    }
    return true;
}

bool ParseRows(std::string_view text, const HoldVocabulary& vocabulary,
               std::vector<std::uint16_t>& out, std::string& error) {
    for (const std::string& part : Split(text, " or ")) {
        const std::string want = Lower(part);
        int found = -1;
        // Slots run from 0 to Rows() inclusive. A label or a class name is accepted, ignoring
        // case, and the lowest slot that matches wins.
        for (int slot = 0; slot <= vocabulary.Rows() && found < 0; ++slot) {
            if (want == Lower(vocabulary.RowLabel(slot)) ||
                want == Lower(vocabulary.RowClass(slot))) {
                found = slot;
            }
        }
        if (found < 0) {
            error = "\"" + PrintableText(part) + "\" is no row of this paytable";
            return false;
        }
        out.push_back(static_cast<std::uint16_t>(found));
    }
    return true;
}

// The wild cards of a line: "no deuces", "1 deuce", "1 or 2 deuces", "any deuces", "not 2
// deuces"; with a joker "joker", "no joker", "joker or not".
std::string WildsText(const LineConstraint* c, const HoldVocabulary& vocabulary) {
    // One wild card at most is taken to mean a joker, which is named rather than counted.
    // ParseWildsText makes the same choice, so both must change together.
    const bool joker = vocabulary.MaxWilds() == 1;
    const bool deuces = vocabulary.Deck() == DeckKind::DeucesWildDeck;
    const std::string one = joker ? "joker" : deuces ? "deuce" : "wild card";
    const std::string many = joker ? "joker" : deuces ? "deuces" : "wild cards";
    // No constraint is still spelled out, so the prefix of a line in a deck with wild cards says
    // openly that any number will do.
    if (c == nullptr) return joker ? "joker or not" : "any " + many;
    std::vector<std::string> parts;
    for (auto v : c->values) {
        if (joker) {
            parts.emplace_back(v == 0 ? "no joker" : "joker");
        } else {
            parts.push_back(v == 0 ? "no" : std::to_string(v));
        }
    }
    std::string body = Join(parts, " or ");
    if (!joker) {
        // The singular is used only when the list is exactly 1: "1 deuce", but "no deuces" and "1
        // or 2 deuces". A joker has no noun to add, as each value already wrote its own words.
        const bool single = c->values.size() == 1 && c->values[0] == 1;
        body += " " + (single ? one : many);
    }
    return c->exclude ? "not " + body : body;
}

// A prefix read back: no constraint for any number, else the values.
bool ParseWildsText(std::string_view text, const HoldVocabulary& vocabulary, bool& any,
                    LineConstraint& c) {
    std::string t = Lower(Trim(text));
    const bool joker = vocabulary.MaxWilds() == 1;
    any = false;
    c = LineConstraint{HoldFeature::Wilds, false, {}};
    if (vocabulary.MaxWilds() == 0) return false;
    // This must be tested before the text is split, because splitting "joker or not" at " or "
    // would leave "not", which is no value.
    if (t ==
        (joker ? "joker or not"
               : std::string(vocabulary.Deck() == DeckKind::DeucesWildDeck ? "any deuces"
                                                                           : "any wild cards"))) {
        any = true;
        return true;
    }
    if (StartsWith(t, "not ")) {
        c.exclude = true;
        t = t.substr(4);
    }
    if (joker) {
        for (const std::string& part : Split(t, " or ")) {
            if (part == "joker") {
                c.values.push_back(1);
            } else if (part == "no joker") {
                c.values.push_back(0);
            } else {
                return false;
            }
        }
        return !c.values.empty();
    }
    // The noun is cut off and the rest read as numbers: "not 2 deuces" has lost its "not " above,
    // so "2" remains and the constraint excludes 2. The noun has to suit the deck, and a count
    // above the deck's number of wild cards is refused.
    for (std::string_view noun : {" wild cards", " wild card", " deuces", " deuce"}) {
        if (!EndsWith(t, noun)) continue;
        const bool deuceNoun = noun.find("deuce") != std::string_view::npos;
        if (deuceNoun != (vocabulary.Deck() == DeckKind::DeucesWildDeck)) return false;
        if (!ParseNumbers(std::string_view(t).substr(0, t.size() - noun.size()), c.values)) {
            return false;
        }
        for (auto v : c.values) {
            if (v > vocabulary.MaxWilds()) return false;
        }
        return !c.values.empty();
    }
    return false;
}

// The base of a line from its body text (after any wild-card prefix).
bool ParseBody(std::string_view body, ChartLine& line, std::string& error) {
    const std::string b = Lower(body);
    // Matches "4 to a flush" and the like, and changes the line only on success, so it can be
    // tried for one category after another. The ending includes " to a ", so "4 to a straight
    // flush" is not mistaken for a flush.
    auto draw = [&](std::string_view what, HoldCategory c) {
        const std::string suffix = " to a " + std::string(what);
        if (!EndsWith(b, suffix)) return false;
        int n = 0;
        if (!ParseCount(std::string_view(b).substr(0, b.size() - suffix.size()), n)) return false;
        line.category = c;
        line.cards = static_cast<std::uint8_t>(n);
        return true;
    };
    auto kind = [&](std::string_view s, int& size) {
        if (s == "pair")
            size = 2;
        else if (s == "three of a kind")
            size = 3;
        else if (s == "four of a kind")
            size = 4;
        else
            return false;
        return true;
    };
    int size = 0;
    if (b == "discard everything") {
        line.category = HoldCategory::DrawFive;
    } else if (b == "two pair") {
        line.category = HoldCategory::TwoPair;
        line.cards = 4;
    } else if (b == "single card") {
        line.category = HoldCategory::Single;
        line.cards = 1;
    } else if (kind(b, size)) {
        line.category = HoldCategory::Kind;
        line.cards = static_cast<std::uint8_t>(size);
    } else if (draw("royal", HoldCategory::Royal) ||
               draw("straight flush", HoldCategory::StraightFlush) ||
               draw("flush", HoldCategory::Flush) || draw("straight", HoldCategory::Straight)) {
    } else if (const auto plus = b.find(" + ");
               plus != std::string::npos && kind(b.substr(0, plus), size)) {
        // Here cards counts the kickers as well: "pair + kicker" gives size 2, one kicker and 3
        // cards. LineText subtracts the kickers again to name the kind.
        const std::string rest = b.substr(plus + 3);
        int kickers = 0;
        if (rest == "kicker") {
            kickers = 1;
        } else if (!(EndsWith(rest, " kickers") &&
                     ParseCount(rest.substr(0, rest.size() - 8), kickers))) {
            error = "\"" + PrintableText(body) + "\" is no hold of a kind and kickers";
            return false;
        }
        line.category = HoldCategory::KindKickers;
        line.kickers = static_cast<std::uint8_t>(kickers);
        line.cards = static_cast<std::uint8_t>(size + kickers);
    } else if (EndsWith(b, " unsuited cards") && ParseCount(b.substr(0, b.size() - 15), size)) {
        line.category = HoldCategory::Unsuited;
        line.cards = static_cast<std::uint8_t>(size);
    } else if (StartsWith(b, "other holds of ") && EndsWith(b, " cards") &&
               ParseCount(b.substr(15, b.size() - 21), size)) {
        line.category = HoldCategory::Other;
        line.cards = static_cast<std::uint8_t>(size);
    } else {
        error = "\"" + PrintableText(body) + "\" is no kind of hold";
        return false;
    }
    return true;
}

}  // namespace

// With exclude set the list names what is forbidden, otherwise what is permitted. An empty list
// therefore allows nothing, or everything when excluded.
bool LineConstraint::Allows(std::uint16_t v) const {
    const bool listed = std::find(values.begin(), values.end(), v) != values.end();
    return listed != exclude;
}

// The position in the list serves as a rank, 0 for the value written first. A value not listed
// gets the size of the list, behind all listed ones. An excluding list states no order, so all
// values rank 0.
int LineConstraint::PlaceOf(std::uint16_t v) const {
    if (exclude) return 0;
    return static_cast<int>(std::find(values.begin(), values.end(), v) - values.begin());
}

ChartLine ChartLine::Base(const HoldType& t) {
    ChartLine line;
    line.category = t.category;
    line.cards = t.cards;
    line.kickers = t.kickers;
    return line;
}

// Goes through a HoldType so that lines and holds share one way of making the key, and a line can
// be matched with holds of the same base. Constraints do not enter into it.
std::uint32_t ChartLine::BaseKey() const {
    HoldType t;
    t.category = category;
    t.cards = cards;
    t.kickers = kickers;
    return t.BaseKey();
}

// The base must match exactly, then every constraint must allow the hold's value of its feature. A
// line without constraints fits any hold of its base.
bool ChartLine::Fits(const HoldType& t) const {
    if (t.category != category || t.cards != cards || t.kickers != kickers) {
        return false;
    }
    for (const LineConstraint& c : constraints) {
        if (!c.Allows(t.Get(c.feature))) return false;
    }
    return true;
}

std::uint64_t ChartLine::Preference(const HoldType& t) const {
    std::uint64_t p = 0;
    for (const LineConstraint& c : constraints) {
        // Each constraint takes 12 bits, the first one the highest, so earlier constraints
        // outweigh later ones and a smaller number means values listed earlier. Places 1 and 2
        // give 1 * 4096 + 2 = 4098. The cap at 4095 keeps a place from spilling into its
        // neighbour's bits.
        p = (p << 12) | static_cast<std::uint64_t>(std::min(c.PlaceOf(t.Get(c.feature)), 4095));
    }
    return p;
}

// The pointer leads into the constraints vector and is invalid once Constrain or Unconstrain
// changes it. Null means that the line does not limit this feature.
const LineConstraint* ChartLine::Find(HoldFeature f) const {
    for (const LineConstraint& c : constraints) {
        if (c.feature == f) return &c;
    }
    return nullptr;
}

// Replaces any constraint on the same feature, so a line has at most one for each when they are
// added this way. The category must be set first, because it decides the order. Sorting on
// insertion gives the same text and preference however the parts were ordered in the input.
void ChartLine::Constrain(LineConstraint c) {
    Unconstrain(c.feature);
    const auto order = FeaturesOf(category);
    auto rank = [&](HoldFeature f) {
        return std::find(order.begin(), order.end(), f) - order.begin();
    };
    auto at = constraints.begin();
    while (at != constraints.end() && rank(at->feature) < rank(c.feature)) ++at;
    constraints.insert(at, std::move(c));
}

void ChartLine::Unconstrain(HoldFeature f) {
    std::erase_if(constraints, [f](const LineConstraint& c) { return c.feature == f; });
}

std::string LineText(const ChartLine& line, const HoldVocabulary& vocabulary) {
    std::string s;
    const auto features = FeaturesOf(line.category);
    // Only categories that have the Wilds feature get a prefix, and only in decks with wild cards.
    // The cases below that return early do not use it.
    if (vocabulary.MaxWilds() > 0 &&
        std::find(features.begin(), features.end(), HoldFeature::Wilds) != features.end()) {
        s = WildsText(line.Find(HoldFeature::Wilds), vocabulary) + ": ";
    }
    const std::string n = std::to_string(line.cards);
    switch (line.category) {
        case HoldCategory::DrawFive:
            return "discard everything";
        case HoldCategory::WildsOnly:
            return vocabulary.WildText(line.cards) + " only";
        // Assigns rather than appends, since standing pat takes no wild-card prefix, and returns
        // before the constraint loop so the rows are not handled again.
        case HoldCategory::Pat: {
            s = "stand pat";
            if (const LineConstraint* rows = line.Find(HoldFeature::Row)) {
                std::vector<std::string> labels;
                for (auto v : rows->values) labels.push_back(vocabulary.RowLabel(v));
                s += (rows->exclude ? " except on " : " on ") + Join(labels, " or ");
            }
            return s;
        }
        case HoldCategory::Kind:
            s += KindName(line.cards);
            break;
        case HoldCategory::KindKickers:
            s += KindName(line.cards - line.kickers) +
                 (line.kickers == 1 ? " + kicker"
                                    : " + " + std::to_string(line.kickers) + " kickers");
            break;
        case HoldCategory::TwoPair:
            s += "two pair";
            break;
        case HoldCategory::Royal:
            s += n + " to a royal";
            break;
        case HoldCategory::StraightFlush:
            s += n + " to a straight flush";
            break;
        case HoldCategory::Flush:
            s += n + " to a flush";
            break;
        case HoldCategory::Straight:
            s += n + " to a straight";
            break;
        case HoldCategory::Unsuited:
            s += n + " unsuited cards";
            break;
        case HoldCategory::Single:
            s += "single card";
            break;
        case HoldCategory::Other:
            s += "other holds of " + n + " cards";
            break;
    }
    for (const LineConstraint& c : line.constraints) {
        // Wild cards already stand in the prefix.
        if (c.feature != HoldFeature::Wilds) s += ", " + ConstraintText(line, c);
    }
    return s;
}

bool ParseLine(std::string_view text, const HoldVocabulary& vocabulary, ChartLine& line,
               std::string& error) {
    // Starts from an empty line, so nothing of the caller's earlier value survives. When false is
    // returned the line may be half filled and should not be used.
    line = ChartLine{};
    std::string_view t = Trim(text);
    if (t.empty()) {
        error = "the line is empty";
        return false;
    }
    const std::string lower = Lower(t);
    if (StartsWith(lower, "stand pat")) {
        line.category = HoldCategory::Pat;
        line.cards = 5;
        // Nine characters are "stand pat" itself. The text was trimmed, so "stand pat on" with no
        // row lacks the space after "on" and ends in the error below rather than passing as a
        // plain stand pat.
        std::string_view rest = t.substr(9);
        LineConstraint rows{HoldFeature::Row, false, {}};
        if (StartsWith(Lower(rest), " except on ")) {
            rows.exclude = true;
            rest.remove_prefix(11);
        } else if (StartsWith(Lower(rest), " on ")) {
            rest.remove_prefix(4);
        } else if (!Trim(rest).empty()) {
            error = "\"" + PrintableText(t) + "\": stand pat on which rows?";
            return false;
        }
        // Without rows no constraint is added, and the line then fits every pat hand.
        if (!Trim(rest).empty()) {
            if (!ParseRows(Trim(rest), vocabulary, rows.values, error)) return false;
            line.Constrain(std::move(rows));
        }
        return true;
    }
    // Lines such as "2 deuces only". The comma test keeps a line with further parts from being
    // taken for one of these because of its last word.
    if (EndsWith(lower, " only") && t.find(',') == std::string_view::npos) {
        const int w = ParseWilds(t.substr(0, t.size() - 5), vocabulary);
        if (w < 0) {
            error = "\"" + PrintableText(t) + "\": no wild cards of this deck";
            return false;
        }
        line.category = HoldCategory::WildsOnly;
        line.cards = static_cast<std::uint8_t>(w);
        return true;
    }
    // Without a prefix the line counts as allowing any number of wild cards, just as if it said
    // so.
    bool anyWilds = true;
    LineConstraint wildsSaid;
    if (const auto colon = t.find(": "); colon != std::string_view::npos) {
        if (!ParseWildsText(t.substr(0, colon), vocabulary, anyWilds, wildsSaid)) {
            error =
                "\"" + PrintableText(t.substr(0, colon)) + "\" names no wild cards of this deck";
            return false;
        }
        t.remove_prefix(colon + 2);
    }
    const std::vector<std::string> parts = Split(t, ", ");
    if (!ParseBody(parts[0], line, error)) return false;
    int wilds = 0;  // the most wild cards the line may hold
    if (!anyWilds) {
        // Listed counts raise the maximum, so "1 or 2 deuces" gives 2; an excluding list leaves it
        // at 0. The card count less this maximum is the number of naturals tested below.
        for (auto v : wildsSaid.values) wilds = std::max<int>(wilds, wildsSaid.exclude ? 0 : v);
        const auto features = FeaturesOf(line.category);
        if (std::find(features.begin(), features.end(), HoldFeature::Wilds) == features.end()) {
            error = "\"" + PrintableText(Trim(text)) + "\": a hold like \"" +
                    PrintableText(parts[0]) + "\" has no wild cards";
            return false;
        }
        // Copied and not moved, because wildsSaid is asked again when the bits of wildCounts are
        // set.
        line.Constrain(wildsSaid);
    }
    const int naturals = line.cards - wilds;
    // The numbers of wild cards the line may hold, as bits.
    int wildCounts = 0;
    const auto wildFeatures = FeaturesOf(line.category);
    const bool mayHoldWilds = std::find(wildFeatures.begin(), wildFeatures.end(),
                                        HoldFeature::Wilds) != wildFeatures.end();
    // "1 or 2 deuces" sets bits 1 and 2, which is 6. A category without the Wilds feature gets
    // only bit 0, so its value sets must name all of its cards.
    for (int w = 0; w <= (mayHoldWilds ? vocabulary.MaxWilds() : 0); ++w) {
        if (anyWilds || wildsSaid.Allows(static_cast<std::uint16_t>(w))) wildCounts |= 1 << w;
    }
    // Refuses holds that could not exist, going by the naturals left. "2 deuces: pair + kicker"
    // has 3 cards and 1 natural, which the kicker uses up, leaving none for the pair. Draws to a
    // royal or flush need two naturals, or one beside a wild card.
    const bool shapeOk = [&] {
        switch (line.category) {
            case HoldCategory::DrawFive:
                return wilds == 0;
            case HoldCategory::Kind:
            case HoldCategory::KindKickers:
                return naturals - line.kickers >= 1 && line.cards <= 4;
            case HoldCategory::TwoPair:
                return wilds == 0;
            case HoldCategory::Single:
                return wilds == 0;
            case HoldCategory::Royal:
            case HoldCategory::StraightFlush:
            case HoldCategory::Flush:
                return naturals >= (wilds == 0 ? 2 : 1) && line.cards <= 4;
            case HoldCategory::Straight:
                return naturals >= 1 && line.cards >= 3 && line.cards <= 4;
            case HoldCategory::Unsuited:
                return naturals >= 2 && line.cards <= 4;
            default:
                return line.cards <= 4 && naturals >= 1;
        }
    }();
    if (!shapeOk) {
        error =
            "\"" + PrintableText(Trim(text)) + "\" is not a hold of up to four cards of this deck";
        return false;
    }

    const auto allowed = FeaturesOf(line.category);
    // Part 0 was the body. The order of the tests matters: parts with a fixed wording come first,
    // and whatever none of them recognises is read as card values. Unlike the body, the fixed
    // words here are compared in the case given.
    for (std::size_t i = 1; i < parts.size(); ++i) {
        std::string_view part = parts[i];
        LineConstraint c;
        if (StartsWith(part, "not ")) {
            c.exclude = true;
            part.remove_prefix(4);
        }
        bool ok = true;
        if (EndsWith(part, "flush penalty") || EndsWith(part, "flush penalties")) {
            c.feature = HoldFeature::FlushPenalty;
            ok = ParseNumbers(Trim(part.substr(0, part.rfind("flush"))), c.values);
        } else if (EndsWith(part, "straight penalty") || EndsWith(part, "straight penalties")) {
            c.feature = HoldFeature::StraightPenalty;
            ok = ParseNumbers(Trim(part.substr(0, part.rfind("straight"))), c.values);
        } else if (EndsWith(part, " high")) {
            c.feature = HoldFeature::High;
            ok = ParseNumbers(part.substr(0, part.size() - 5), c.values);
        } else if (StartsWith(part, "kicker ") || StartsWith(part, "kickers ")) {
            c.feature = HoldFeature::Kickers;
            const std::string_view list = part.substr(part.find(' ') + 1);
            std::vector<std::uint16_t> one;
            // "kicker A-J" is read as single values and each becomes a one-bit set. The list goes
            // into a separate vector so that a failed try, as with "kicker AK", leaves nothing in
            // c.values before the sets are read.
            if (StartsWith(part, "kicker ") && ParseValueList(list, one)) {
                for (auto v : one) c.values.push_back(static_cast<std::uint16_t>(1 << v));
            } else {
                for (const std::string& alt : Split(list, " or ")) {
                    int set = 0;
                    // A set must name as many values as the line has kickers, so "kickers AK"
                    // suits a line with two.
                    ok = ok && ParseValueSet(alt, false, set) &&
                         std::popcount(static_cast<unsigned>(set)) == line.kickers;
                    c.values.push_back(static_cast<std::uint16_t>(set));
                }
            }
        } else if (part == "in sequence" || part == "out of sequence") {
            c.feature = HoldFeature::InPlace;
            c.values.push_back(part == "in sequence" ? 1 : 0);
        } else if (std::vector<std::uint16_t> s; ParseStraights(part, line.cards, s)) {
            // Values were read into s, so a part that merely failed this test has not touched the
            // constraint that a later branch fills.
            c.feature = HoldFeature::Straights;
            c.values = s;
        } else if (UsesRanksAsOneValue(line.category)) {
            c.feature = HoldFeature::Rank;
            ok = ParseValueList(part, c.values);
        } else {
            c.feature = HoldFeature::Ranks;
            const bool twice = line.category == HoldCategory::TwoPair;
            for (const std::string& alt : Split(part, " or ")) {
                int set = 0;
                ok = ok && ParseValueSet(alt, twice, set);
                // As many values as the naturals held with one of the line's numbers of wild
                // cards.
                const int size = std::popcount(static_cast<unsigned>(set));
                // Cards not named by the set must be wild. For "1 deuce: 4 to a royal, AKQ" the
                // set has 3 values, w is 1 and bit 1 is set, so it passes; "AK" would need two
                // deuces and is refused. The range test on w comes before the shift, which is
                // undefined for negative amounts.
                const int w = line.cards - size;
                ok = ok && (twice ? size == 2 : w >= 0 && w < 8 && ((wildCounts >> w) & 1));
                c.values.push_back(static_cast<std::uint16_t>(set));
            }
        }
        if (!ok || c.values.empty()) {
            error = "\"" + PrintableText(parts[i]) + "\" in \"" + PrintableText(Trim(text)) +
                    "\" is not something a line can say";
            return false;
        }
        // The part was readable, but its feature is not one FeaturesOf lists for this category, so
        // the constraint could not tell such holds apart.
        if (std::find(allowed.begin(), allowed.end(), c.feature) == allowed.end()) {
            error = "\"" + PrintableText(parts[i]) + "\" says nothing of a hold like \"" +
                    PrintableText(parts[0]) + "\"";
            return false;
        }
        // Checked before adding, because Constrain would silently replace the earlier constraint
        // and lose half of what the line said.
        if (line.Find(c.feature) != nullptr) {
            error = "\"" + PrintableText(Trim(text)) + "\" says the same thing twice";
            return false;
        }
        line.Constrain(std::move(c));
    }
    return true;
}

}  // namespace vp
