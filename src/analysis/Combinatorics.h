#pragma once

#include <array>
#include <cstdint>

namespace vp {

// Binomial coefficients C(n, k) for the card counts of the four decks (n up to 53, k up to 5),
// and the colex rank of a subset: the k cards a0 < a1 < .. < a(k-1) rank as
// C(a0, 1) + C(a1, 2) + .. + C(a(k-1), k), so the subsets of size k of an n-card deck number
// 0 .. C(n, k) - 1 and the subsets whose largest card is below t come first.
inline constexpr int kMaxDeckSize = 53;
inline constexpr int kMaxSubset = 5;

struct BinomialTable {
    std::array<std::array<std::int64_t, kMaxSubset + 2>, kMaxDeckSize + 2> c{};
    constexpr BinomialTable() {
        for (int n = 0; n <= kMaxDeckSize + 1; ++n) {
            c[n][0] = 1;
            for (int k = 1; k <= kMaxSubset + 1; ++k) {
                c[n][k] = n == 0 ? 0 : c[n - 1][k - 1] + c[n - 1][k];
            }
        }
    }
};
inline constexpr BinomialTable kBinomial{};

constexpr std::int64_t Choose(int n, int k) {
    return (n < 0 || k < 0 || k > kMaxSubset + 1 || n > kMaxDeckSize + 1) ? 0 : kBinomial.c[n][k];
}

// Colex rank of k ascending cards.
inline std::int64_t ColexRank(const int* cards, int k) {
    std::int64_t r = 0;
    for (int i = 0; i < k; ++i) r += kBinomial.c[cards[i]][i + 1];
    return r;
}

// Colex rank of a set of cards given as bits (bit i = card i), among the sets of its size.
inline std::int64_t ColexRankOfSet(std::uint64_t cards) {
    std::int64_t r = 0;
    for (int i = 1; cards != 0; ++i) {
        r += kBinomial.c[__builtin_ctzll(cards)][i];
        cards &= cards - 1;
    }
    return r;
}

// The k ascending cards of a colex rank.
inline void ColexUnrank(std::int64_t rank, int k, int* cards) {
    int a = kMaxDeckSize;
    for (int i = k - 1; i >= 0; --i) {
        while (kBinomial.c[a][i + 1] > rank) --a;
        cards[i] = a;
        rank -= kBinomial.c[a][i + 1];
        --a;
    }
}

// The next subset in colex order (rank + 1); the cards stay ascending.
inline void ColexNext(int* cards, int k) {
    int i = 0;
    while (i + 1 < k && cards[i] + 1 == cards[i + 1]) ++i;
    ++cards[i];
    for (int j = 0; j < i; ++j) cards[j] = j;
}

// Calls f(rank of G + {c}) for every card c of the n-card deck outside the k ascending cards
// of G: the ranks, among the subsets of size k + 1, of G's supersets by one card.
template <typename F>
inline void ForEachOneCardSuperset(const int* g, int k, int n, F&& f) {
    // Inserting c in gap p (after the p smallest cards of G): the cards below keep their place,
    // the cards above move up one place.
    std::int64_t above = 0;
    for (int i = 0; i < k; ++i) above += kBinomial.c[g[i]][i + 2];
    std::int64_t below = 0;
    int lo = 0;
    for (int p = 0; p <= k; ++p) {
        const int hi = p < k ? g[p] : n;
        const std::int64_t base = below + above;
        for (int c = lo; c < hi; ++c) f(base + kBinomial.c[c][p + 1]);
        if (p < k) {
            above -= kBinomial.c[g[p]][p + 2];
            below += kBinomial.c[g[p]][p + 1];
            lo = g[p] + 1;
        }
    }
}

}  // namespace vp
