#include "trainer/TrainerRandom.h"

namespace vp {

namespace {

using XoshiroState = std::array<std::uint64_t, 4>;

inline std::uint64_t XoshiroNext(XoshiroState& s) {
    const auto rotl = [](std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); };
    const std::uint64_t result = rotl(s[1] * 5, 7) * 9;
    const std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 45);
    return result;
}

// A value in [0, width) for 0 < width, from the top 32 bits of a 32 x 32 product; draws whose
// low half falls below 2^32 mod width are rejected, so every value is equally likely. half is
// the first 32 random bits; more are drawn only on a rejection.
inline std::uint32_t XoshiroBelow(XoshiroState& s, std::uint32_t half, std::uint32_t width) {
    std::uint64_t m = std::uint64_t{half} * width;
    auto low = static_cast<std::uint32_t>(m);
    if (low < width) {
        const std::uint32_t threshold = (0u - width) % width;
        while (low < threshold) {
            m = (XoshiroNext(s) >> 32) * width;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<std::uint32_t>(m >> 32);
}

}  // namespace

void RangeGenerator::DrawPartners(std::span<int> partners) {
    const int n = static_cast<int>(partners.size());
    for (int k = 0; k < n; ++k) partners[static_cast<std::size_t>(k)] = Range(0, n + 1 - k);
}

void TrainerRandom::Seed(std::uint64_t seed) {
    // Spread the seed over the four words (splitmix64), so that no seed gives the all-zero state.
    for (std::uint64_t& word : s) {
        seed += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = seed;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        word = z ^ (z >> 31);
    }
}

int TrainerRandom::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // An int range is at most 2^32 - 1 wide.
    const auto width = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) -
                                                  static_cast<std::int64_t>(minInclusive));
    const auto half = static_cast<std::uint32_t>(XoshiroNext(s) >> 32);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + XoshiroBelow(s, half, width));
}

void TrainerRandom::DrawPartners(std::span<int> partners) {
    // Two partners from each 64-bit draw, one from each half. The state is worked on in a local
    // copy so that it stays in registers. Partner k is drawn from pile - k values.
    XoshiroState st = s;
    const auto count = static_cast<std::uint32_t>(partners.size());
    const std::uint32_t pile = count + 1;  // the entries of the shuffle
    std::uint32_t k = 0;
    for (; k + 1 < count; k += 2) {
        const std::uint64_t draw = XoshiroNext(st);
        partners[k] =
            static_cast<int>(XoshiroBelow(st, static_cast<std::uint32_t>(draw >> 32), pile - k));
        partners[k + 1] =
            static_cast<int>(XoshiroBelow(st, static_cast<std::uint32_t>(draw), pile - k - 1));
    }
    if (k < count) {
        partners[k] = static_cast<int>(
            XoshiroBelow(st, static_cast<std::uint32_t>(XoshiroNext(st) >> 32), pile - k));
    }
    s = st;
}

}  // namespace vp
