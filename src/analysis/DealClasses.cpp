#include "analysis/DealClasses.h"

#include <algorithm>
#include <bit>

namespace vp {

namespace {

// The 13-bit rank masks of each size 0..5, descending.
std::array<std::vector<int>, 6> MasksBySize() {
    std::array<std::vector<int>, 6> bySize;
    for (int m = (1 << 13) - 1; m >= 0; --m) {
        const int size = std::popcount(static_cast<unsigned>(m));
        if (size <= 5) bySize[static_cast<std::size_t>(size)].push_back(m);
    }
    return bySize;
}

// One class per suit-mask tuple m0 >= m1 >= m2 >= m3 (suit block b holds the ranks of m_b):
// every orbit of the suit permutations has exactly one such tuple. It stands for 4! / (the
// product of k! over each group of k equal masks) deals.
void AddClasses(int naturals, bool withJoker, std::vector<DealClass>& out) {
    static const std::array<std::vector<int>, 6> bySize = MasksBySize();
    std::array<int, 4> masks{};
    auto emit = [&]() {
        DealClass dc;
        int n = 0;
        for (int b = 0; b < 4; ++b) {
            for (unsigned m = static_cast<unsigned>(masks[static_cast<std::size_t>(b)]); m != 0;
                 m &= m - 1) {
                dc.cards[static_cast<std::size_t>(n++)] = b * 13 + __builtin_ctz(m);
            }
        }
        if (withJoker) dc.cards[static_cast<std::size_t>(n++)] = 52;
        std::int64_t perms = 24;
        int run = 1;
        for (int b = 1; b < 4; ++b) {
            if (masks[static_cast<std::size_t>(b)] == masks[static_cast<std::size_t>(b - 1)]) {
                ++run;
                perms /= run;
            } else {
                run = 1;
            }
        }
        dc.deals = perms;
        out.push_back(dc);
    };
    // Recursive choice of block b's mask, not above block b - 1's.
    auto choose = [&](auto&& self, int b, int left) -> void {
        if (b == 4) {
            if (left == 0) emit();
            return;
        }
        // The last block takes what is left; the lists run descending, so the masks not above
        // block b - 1's start at a binary search.
        for (int size = b == 3 ? left : 0; size <= left; ++size) {
            const std::vector<int>& list = bySize[static_cast<std::size_t>(size)];
            auto it = list.begin();
            if (b > 0) {
                it = std::lower_bound(list.begin(), list.end(),
                                      masks[static_cast<std::size_t>(b - 1)],
                                      [](int m, int limit) { return m > limit; });
            }
            for (; it != list.end(); ++it) {
                masks[static_cast<std::size_t>(b)] = *it;
                self(self, b + 1, left - size);
            }
        }
    };
    choose(choose, 0, naturals);
}

}  // namespace

std::vector<DealClass> EnumerateDealClasses(const DeckModel& deck) {
    return EnumerateSubsetClasses(deck, 5);
}

std::vector<DealClass> EnumerateSubsetClasses(const DeckModel& deck, int k) {
    std::vector<DealClass> out;
    if (k == 5) out.reserve(deck.size == 53 ? 150000 : 134459);
    AddClasses(k, false, out);
    if (deck.size == 53 && k > 0) AddClasses(k - 1, true, out);
    return out;
}

}  // namespace vp
