#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace vp {

// The integer range draw the trainer shuffles with: [minInclusive, maxExclusive).
class RangeGenerator {
  public:
    virtual ~RangeGenerator() = default;
    virtual int Range(int minInclusive, int maxExclusive) = 0;
    // The partners of one shuffle of partners.size() + 1 entries, in the order the shuffle uses
    // them: partners[k] = Range(0, partners.size() + 1 - k), the partner of entry
    // partners.size() - k drawn from that entry and every one before it. One call per shuffle, so
    // that a generator can draw them without a virtual call per card.
    virtual void DrawPartners(std::span<int> partners);
};

// A small fast generator (xoshiro256**) with unbiased range draws, two partners from each
// 64-bit output. A search step takes about 46 000 draws; the game's shared generator costs
// several times as much per draw, so the trainer keeps one of these and seeds it from the
// shared generator at every start (a seeded run still repeats exactly).
class TrainerRandom final : public RangeGenerator {
  public:
    explicit TrainerRandom(std::uint64_t seed = 0) { Seed(seed); }
    void Seed(std::uint64_t seed);
    int Range(int minInclusive, int maxExclusive) override;
    void DrawPartners(std::span<int> partners) override;

  private:
    std::array<std::uint64_t, 4> s{};
};

}  // namespace vp
