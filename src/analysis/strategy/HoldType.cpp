/*
 * Boils a hold down to a HoldType: a category, card and kicker counts, and the features that
 * category uses. The HoldVocabulary constructor learns the row names, the wild count and the
 * paying pair values from a paytable; Cards turns deck indices into values and suits, and TypeOf
 * then classifies one mask of that deal. Key packs the result into one integer for lookup, and
 * FeaturesOf gives the feature order that chart lines follow. Values run from 0 for Two to 12 for
 * Ace, and value sets are 13-bit masks.
 */
#include "analysis/strategy/HoldType.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <stdexcept>

#include "analysis/DeckModel.h"
#include "cards/HandDetector.h"

namespace vp {

namespace {

constexpr int kAce = 12;
constexpr int kRoyalValues = 0x1F00;  // Ten..Ace

// The ten straights as value sets: the wheel (Ace, Two..Five), then Two..Six up to Ten..Ace.
constexpr std::array<int, 10> Straights() {
    std::array<int, 10> s{};
    s[0] = (1 << kAce) | 0xF;
    for (int i = 1; i < 10; ++i) s[static_cast<std::size_t>(i)] = 0x1F << (i - 1);
    return s;
}
constexpr std::array<int, 10> kStraights = Straights();

// The order inside each array has meaning: a ChartLine keeps its constraints in this order and
// compares the first list first, so swapping two features changes which fitting hold is preferred.
constexpr std::array<HoldFeature, 0> kNoFeatures{};
constexpr std::array<HoldFeature, 1> kPatFeatures{HoldFeature::Row};
constexpr std::array<HoldFeature, 2> kKindFeatures{HoldFeature::Wilds, HoldFeature::Rank};
constexpr std::array<HoldFeature, 3> kKindKickerFeatures{HoldFeature::Wilds, HoldFeature::Rank,
                                                         HoldFeature::Kickers};
constexpr std::array<HoldFeature, 1> kTwoPairFeatures{HoldFeature::Ranks};
constexpr std::array<HoldFeature, 5> kRoyalFeatures{HoldFeature::Wilds, HoldFeature::InPlace,
                                                    HoldFeature::Ranks, HoldFeature::FlushPenalty,
                                                    HoldFeature::StraightPenalty};
constexpr std::array<HoldFeature, 6> kStraightFlushFeatures{
    HoldFeature::Wilds, HoldFeature::High,         HoldFeature::Straights,
    HoldFeature::Ranks, HoldFeature::FlushPenalty, HoldFeature::StraightPenalty};
constexpr std::array<HoldFeature, 5> kFlushFeatures{
    HoldFeature::Wilds, HoldFeature::High, HoldFeature::FlushPenalty, HoldFeature::StraightPenalty,
    HoldFeature::Ranks};
constexpr std::array<HoldFeature, 5> kStraightFeatures{HoldFeature::Wilds, HoldFeature::Straights,
                                                       HoldFeature::High, HoldFeature::Ranks,
                                                       HoldFeature::StraightPenalty};
constexpr std::array<HoldFeature, 4> kUnsuitedFeatures{
    HoldFeature::Wilds, HoldFeature::High, HoldFeature::Ranks, HoldFeature::StraightPenalty};
constexpr std::array<HoldFeature, 3> kSingleFeatures{HoldFeature::Rank, HoldFeature::FlushPenalty,
                                                     HoldFeature::StraightPenalty};
constexpr std::array<HoldFeature, 1> kOtherFeatures{HoldFeature::Wilds};

}  // namespace

// Five, Six, Seven fit the straights that start at Three, Four and Five, so 3; Ace and Two fit
// just the wheel, so 1. An empty set gives 10.
int StraightsContaining(int valueSet) {
    int n = 0;
    for (int s : kStraights) n += (valueSet & ~s) == 0 ? 1 : 0;
    return n;
}

// The result contains the held values too, and is 0 when no straight holds them all. Five, Six,
// Seven give Three..Nine.
int StraightValuesAround(int valueSet) {
    int around = 0;
    for (int s : kStraights) {
        if ((valueSet & ~s) == 0) around |= s;
    }
    return around;
}

char ValueChar(int value) {
    static constexpr char kChars[] = "23456789TJQKA";
    return value >= 0 && value < 13 ? kChars[value] : '?';
}

int ValueOfChar(char c) {
    static constexpr std::string_view kChars = "23456789TJQKA";
    const auto at = kChars.find(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// Category takes bits 0 to 3, cards 4 to 6, kickers 7 and 8. Three cards with one kicker add 48 +
// 128 = 176 to the category.
std::uint32_t HoldType::BaseKey() const {
    return static_cast<std::uint32_t>(category) | (std::uint32_t{cards} << 4) |
           (std::uint32_t{kickers} << 7);
}

// Fields are joined without masking, so a feature value wider than its bits would run into the
// next field and could give two types one key. LeafIndex tells types apart by this key, so a new
// feature needs bits of its own; the lowest 60 are taken.
std::uint64_t HoldType::Key() const {
    const auto f = [this](HoldFeature x) { return std::uint64_t{Get(x)}; };
    std::uint64_t k = BaseKey();                 // 9 bits
    k |= f(HoldFeature::Row) << 9;               // 6
    k |= f(HoldFeature::Rank) << 15;             // 4
    k |= f(HoldFeature::Ranks) << 19;            // 13
    k |= f(HoldFeature::Kickers) << 32;          // 13
    k |= f(HoldFeature::High) << 45;             // 3
    k |= f(HoldFeature::Straights) << 48;        // 4
    k |= f(HoldFeature::FlushPenalty) << 52;     // 2
    k |= f(HoldFeature::StraightPenalty) << 54;  // 2
    k |= f(HoldFeature::Wilds) << 56;            // 3
    k |= f(HoldFeature::InPlace) << 59;          // 1
    return k;
}

std::span<const HoldFeature> FeaturesOf(HoldCategory category) {
    switch (category) {
        case HoldCategory::Pat:
            return kPatFeatures;
        case HoldCategory::Kind:
            return kKindFeatures;
        case HoldCategory::KindKickers:
            return kKindKickerFeatures;
        case HoldCategory::TwoPair:
            return kTwoPairFeatures;
        case HoldCategory::Royal:
            return kRoyalFeatures;
        case HoldCategory::StraightFlush:
            return kStraightFlushFeatures;
        case HoldCategory::Flush:
            return kFlushFeatures;
        case HoldCategory::Straight:
            return kStraightFeatures;
        case HoldCategory::Unsuited:
            return kUnsuitedFeatures;
        case HoldCategory::Single:
            return kSingleFeatures;
        case HoldCategory::Other:
            return kOtherFeatures;
        // The draw of five and holds of wild cards alone land here: their base says it all.
        default:
            return kNoFeatures;
    }
}

HoldVocabulary::HoldVocabulary(const Paytable& paytable) {
    if (!paytable.deck) throw std::invalid_argument("paytable has no deck");
    deck = paytable.deck->Kind();
    const DeckModel model = DeckModel::For(deck);
    maxWilds = model.wildCount;
    for (const PaytableRow& row : paytable.rows) {
        rowLabels.push_back(row.cc->GetName());
        rowClasses.emplace_back(row.cc->ClassName());
    }
    rowLabels.emplace_back("nothing");
    rowClasses.emplace_back("CCNone");

    // A value is high when its pair with three cards of other values and suits pays.
    HandDetector detector;
    detector.SetPaytable(&paytable);
    const bool naturalTwos = !model.IsWild(0);
    for (int v = naturalTwos ? 0 : 1; v < 13; ++v) {
        std::array<int, 5> codes{v, 13 + v, 0, 0, 0};
        int n = 2;
        // The fillers differ in value, skip v and leave out the Two, which may be wild. For v = 9,
        // a Jack, they are Three, Six and Nine in suits 2, 3 and 0, so the hand holds one pair and
        // no more.
        for (int k : {1, 4, 7, 10, 12, 3}) {
            if (k != v && n < 5) {
                codes[static_cast<std::size_t>(n)] = 13 * (n % 4) + k;  // suits 2, 3, 0
                ++n;
            }
        }
        const int row = detector.GetRowIndexForHand(codes);
        if (row >= 0 && paytable.rows[static_cast<std::size_t>(row)].PayForBet(5) > 0) {
            highValues |= 1 << v;
        }
    }
}

DealCards HoldVocabulary::Cards(const std::array<int, 5>& deckIndices) const {
    const DeckModel model = DeckModel::For(deck);
    DealCards d;
    for (std::size_t i = 0; i < 5; ++i) {
        const int c = deckIndices[i];
        d.value[i] = model.IsWild(c) ? -1 : c % 13;
        // A wild card's suit is a filler; TypeOf and TieOrder test for a negative value before
        // they look at it.
        d.suit[i] = model.IsWild(c) ? 0 : c / 13;
    }
    return d;
}

// Needs the indices in dealt order: Ten belongs at position 0 and Ace at 4, with at least three
// cards kept, all of one suit. Ten, Jack, Queen at 0 to 2 pass, but not if the King of that suit
// is dealt and thrown away.
bool RoyalInPlace(const std::array<int, 5>& deckIndices, int mask, bool naturalTwos) {
    int suit = -1;
    int kept = 0;
    for (std::size_t p = 0; p < 5; ++p) {
        if ((mask >> p) & 1) {
            const int c = deckIndices[p];
            if (c >= 52 || c % 13 < 8 || (!naturalTwos && c % 13 == 0)) return false;
            if (suit >= 0 && c / 13 != suit) return false;
            suit = c / 13;
            if (c % 13 - 8 != static_cast<int>(p)) return false;
            ++kept;
        }
    }
    if (kept < 3) return false;
    // Every card of that royal in the deal is kept.
    for (std::size_t p = 0; p < 5; ++p) {
        const int c = deckIndices[p];
        if (((mask >> p) & 1) == 0 && c < 52 && c / 13 == suit && c % 13 >= 8) return false;
    }
    return true;
}

HoldType HoldVocabulary::TypeOf(const DealCards& deal, int mask, int patSlot, bool inPlace) const {
    HoldType t;
    std::array<int, 13> count{};
    int wilds = 0;
    int naturals = 0;
    int values = 0;
    int suits = 0;
    int cards = 0;
    for (std::size_t p = 0; p < 5; ++p) {
        if ((mask & (1 << p)) == 0) continue;
        ++cards;
        const int v = deal.value[p];
        if (v < 0) {
            ++wilds;
            continue;
        }
        ++naturals;
        ++count[static_cast<std::size_t>(v)];
        values |= 1 << v;
        suits |= 1 << deal.suit[p];
    }
    t.cards = static_cast<std::uint8_t>(cards);
    t.Set(HoldFeature::Wilds, wilds);
    t.Set(HoldFeature::High, std::popcount(static_cast<unsigned>(values & highValues)));

    if (cards == 5) {
        t.category = HoldCategory::Pat;
        // Wilds and High are cleared so that pat hands of one row share a type, whatever cards
        // make them up.
        t.Set(HoldFeature::Wilds, 0);
        t.Set(HoldFeature::High, 0);
        t.Set(HoldFeature::Row, patSlot);
        return t;
    }
    if (naturals == 0) {
        t.category = wilds == 0 ? HoldCategory::DrawFive : HoldCategory::WildsOnly;
        return t;
    }

    // Penalties: natural cards thrown away in the held suit, and of a value the straights of
    // the held values need.
    const int around = StraightValuesAround(values) & ~values;
    // With cards of several suits this is just the lowest one; the flush count is stored further
    // down for one-suited holds and single cards alone, where it is the real suit.
    const int heldSuit = std::countr_zero(static_cast<unsigned>(suits));
    int flushPenalty = 0;
    int straightPenalty = 0;
    for (std::size_t p = 0; p < 5; ++p) {
        if ((mask & (1 << p)) != 0 || deal.value[p] < 0) continue;
        if (deal.suit[p] == heldSuit) ++flushPenalty;
        if ((around >> deal.value[p]) & 1) ++straightPenalty;
    }
    // Key has two bits for each penalty, so 3 stands for three or more.
    flushPenalty = std::min(flushPenalty, 3);
    straightPenalty = std::min(straightPenalty, 3);

    const int distinct = std::popcount(static_cast<unsigned>(values));
    if (distinct < naturals) {
        int repeated = 0;  // values held more than once
        int most = 0;
        for (int v = 0; v < 13; ++v) {
            if (count[static_cast<std::size_t>(v)] > 1) {
                ++repeated;
                most = v;
            }
        }
        // King, King, Seven has distinct 2: Rank is the King, kickers is 1, and Kickers has just
        // the bit of the Seven. At most four cards get here, so two repeated values can be nothing
        // but two pairs.
        if (repeated == 1) {
            t.Set(HoldFeature::Rank, most);
            if (distinct == 1) {
                t.category = HoldCategory::Kind;
            } else {
                t.category = HoldCategory::KindKickers;
                t.kickers = static_cast<std::uint8_t>(distinct - 1);
                t.Set(HoldFeature::Kickers, values & ~(1 << most));
            }
        } else if (repeated == 2 && distinct == 2 && wilds == 0) {
            t.category = HoldCategory::TwoPair;
            t.Set(HoldFeature::Ranks, values);
        } else {
            t.category = HoldCategory::Other;
        }
        // High was set before the category was known; FeaturesOf does not list it for these
        // categories, so it must not tell their types apart.
        t.Set(HoldFeature::High, 0);
        return t;
    }

    // One natural card beside a wild card goes on to the suited branch: with an Ace it becomes
    // Royal, with a Seven StraightFlush.
    if (naturals == 1 && wilds == 0) {
        t.category = HoldCategory::Single;
        t.Set(HoldFeature::High, 0);
        t.Set(HoldFeature::Rank, std::countr_zero(static_cast<unsigned>(values)));
        t.Set(HoldFeature::FlushPenalty, flushPenalty);
        t.Set(HoldFeature::StraightPenalty, straightPenalty);
        return t;
    }
    const int straights = StraightsContaining(values);
    t.Set(HoldFeature::Ranks, values);
    t.Set(HoldFeature::StraightPenalty, straightPenalty);
    if (std::popcount(static_cast<unsigned>(suits)) == 1) {
        t.Set(HoldFeature::FlushPenalty, flushPenalty);
        // Royal is tested first, since a set of Ten..Ace cards also fits a straight. Nine, Ten,
        // Jack of one suit fail it and fit three straights; Two and Nine fit none and end as
        // Flush.
        if ((values & ~kRoyalValues) == 0) {
            t.category = HoldCategory::Royal;
            t.Set(HoldFeature::High, 0);
            t.Set(HoldFeature::InPlace, inPlace && wilds == 0 ? 1 : 0);
        } else if (straights > 0) {
            t.category = HoldCategory::StraightFlush;
            t.Set(HoldFeature::Straights, straights);
        } else {
            t.category = HoldCategory::Flush;
        }
        return t;
    }
    // Two cards of mixed suits stay Unsuited even when a straight could hold both.
    if (cards >= 3 && straights > 0) {
        t.category = HoldCategory::Straight;
        t.Set(HoldFeature::Straights, straights);
    } else {
        t.category = HoldCategory::Unsuited;
    }
    return t;
}

std::string HoldVocabulary::WildText(int wilds) const {
    const std::string n = std::to_string(wilds);
    switch (deck) {
        case DeckKind::DeucesWildDeck:
            return n + (wilds == 1 ? " deuce" : " deuces");
        case DeckKind::JokerDeck:
            return "joker";
        default:
            return n + (wilds == 1 ? " wild card" : " wild cards");
    }
}

}  // namespace vp
