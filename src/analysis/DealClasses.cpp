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
            for (int r = 0; r < 13; ++r) {
                if ((masks[static_cast<std::size_t>(b)] >> r) & 1) {
                    dc.cards[static_cast<std::size_t>(n++)] = b * 13 + r;
                }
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
        for (int size = 0; size <= left; ++size) {
            for (int m : bySize[static_cast<std::size_t>(size)]) {
                if (b > 0 && m > masks[static_cast<std::size_t>(b - 1)]) continue;
                masks[static_cast<std::size_t>(b)] = m;
                self(self, b + 1, left - size);
            }
        }
    };
    choose(choose, 0, naturals);
}

}  // namespace

std::vector<DealClass> EnumerateDealClasses(const DeckModel& deck) {
    std::vector<DealClass> out;
    out.reserve(deck.size == 53 ? 150000 : 134459);
    AddClasses(5, false, out);
    if (deck.size == 53) AddClasses(4, true, out);
    return out;
}

}  // namespace vp
