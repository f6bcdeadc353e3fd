#include "cards/PreparedHand.h"

namespace vp {

namespace {

inline void CompareExchange(int& a, int& b) {
    const int lo = a < b ? a : b;
    const int hi = a < b ? b : a;
    a = lo;
    b = hi;
}

// The network of SortFive on five values held in registers.
inline void SortFiveValues(int& a0, int& a1, int& a2, int& a3, int& a4) {
    CompareExchange(a0, a1);
    CompareExchange(a3, a4);
    CompareExchange(a2, a4);
    CompareExchange(a2, a3);
    CompareExchange(a1, a4);
    CompareExchange(a0, a3);
    CompareExchange(a0, a2);
    CompareExchange(a1, a3);
    CompareExchange(a1, a2);
}

// One code's share of the summaries; a wild code contributes nothing but its count.
struct Natural {
    std::uint64_t countBit;
    std::uint32_t valueBit;
    std::uint16_t suitBit;
    std::uint8_t wild;
    std::int16_t value;  // 0..12, or 999 for a wild card
};

// Codes 0..51 by their index, every other code (the wild 999) in the last slot.
constexpr auto kNaturals = [] {
    std::array<Natural, 53> t{};
    for (int code = 0; code < 52; ++code) {
        const int suit = code / 13;
        const int value = code - 13 * suit;
        t[code] = {std::uint64_t{1} << (4 * value), 1u << value,
                   static_cast<std::uint16_t>(1u << suit), 0, static_cast<std::int16_t>(value)};
    }
    t[52] = {0, 0, 0, 1, static_cast<std::int16_t>(kWildCode)};
    return t;
}();

inline const Natural& NaturalOf(int code) {
    return kNaturals[static_cast<unsigned>(code) < 52u ? static_cast<unsigned>(code) : 52u];
}

}  // namespace

void SortFive(std::array<int, 5>& a) {
    SortFiveValues(a[0], a[1], a[2], a[3], a[4]);
}

// Everything is worked out in locals and stored once: sorting the stored arrays in place would
// make every step wait for the store before it.
void PreparedHand::Prepare(const std::array<int, 5>& codes) {
    handRaw = codes;
    int c0 = codes[0], c1 = codes[1], c2 = codes[2], c3 = codes[3], c4 = codes[4];
    SortFiveValues(c0, c1, c2, c3, c4);
    orderedHand = {c0, c1, c2, c3, c4};

    // Wild codes (999) sort last, so the naturals fill the front of every array.
    const Natural &n0 = NaturalOf(c0), &n1 = NaturalOf(c1), &n2 = NaturalOf(c2),
                  &n3 = NaturalOf(c3), &n4 = NaturalOf(c4);
    currNumberOfWildCards = n0.wild + n1.wild + n2.wild + n3.wild + n4.wild;
    valueCounts = n0.countBit + n1.countBit + n2.countBit + n3.countBit + n4.countBit;
    valueMask = n0.valueBit | n1.valueBit | n2.valueBit | n3.valueBit | n4.valueBit;
    const std::uint32_t suits =
        std::uint32_t{n0.suitBit} | n1.suitBit | n2.suitBit | n3.suitBit | n4.suitBit;
    naturalsInOneSuit = (suits & (suits - 1)) == 0;

    int v0 = n0.value, v1 = n1.value, v2 = n2.value, v3 = n3.value, v4 = n4.value;
    modHandNoDeuces = {v0, v1, v2, v3, v4};  // code order; entries past 5 - W are wild
    SortFiveValues(v0, v1, v2, v3, v4);
    modHand = {v0, v1, v2, v3, v4};
}

void PreparedHand::Prepare(const std::array<Card, 5>& cards) {
    std::array<int, 5> codes{};
    for (int i = 0; i < 5; ++i) codes[i] = cards[i].Code();
    Prepare(codes);
}

}  // namespace vp
