#include "cards/PreparedHand.h"

namespace vp {

namespace {

inline void CompareExchange(int& a, int& b) {
    const int lo = a < b ? a : b;
    const int hi = a < b ? b : a;
    a = lo;
    b = hi;
}

}  // namespace

void SortFive(std::array<int, 5>& a) {
    CompareExchange(a[0], a[1]);
    CompareExchange(a[3], a[4]);
    CompareExchange(a[2], a[4]);
    CompareExchange(a[2], a[3]);
    CompareExchange(a[1], a[4]);
    CompareExchange(a[0], a[3]);
    CompareExchange(a[0], a[2]);
    CompareExchange(a[1], a[3]);
    CompareExchange(a[1], a[2]);
}

void PreparedHand::Prepare(const std::array<int, 5>& codes) {
    handRaw = codes;
    orderedHand = codes;
    SortFive(orderedHand);

    int wild = 0;
    std::uint64_t counts = 0;
    std::uint32_t mask = 0;
    int firstSuit = -1;
    bool oneSuit = true;
    for (int i = 0; i < 5; ++i) {
        const int code = orderedHand[i];
        if (code == kWildCode) {
            ++wild;
            modHand[i] = kWildCode;
            continue;
        }
        const int value = code % 13;
        const int suit = code / 13;
        modHand[i] = value;
        modHandNoDeuces[i] = value;  // wild codes sort last, so naturals fill the front
        counts += std::uint64_t{1} << (4 * value);
        mask |= 1u << value;
        if (firstSuit < 0) firstSuit = suit;
        oneSuit = oneSuit && suit == firstSuit;
    }
    currNumberOfWildCards = wild;
    valueCounts = counts;
    valueMask = mask;
    naturalsInOneSuit = oneSuit;
    SortFive(modHand);
}

void PreparedHand::Prepare(const std::array<Card, 5>& cards) {
    std::array<int, 5> codes{};
    for (int i = 0; i < 5; ++i) codes[i] = cards[i].Code();
    Prepare(codes);
}

}  // namespace vp
