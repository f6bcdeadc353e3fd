#pragma once

#include <array>

namespace vp {

// Facts about the 32 hold masks of a five-card deal (bit i = card i kept), as tables: the
// portable build has no population-count instruction, and these sit in the innermost loops.
struct HoldMaskTable {
    std::array<int, 32> kept{};     // cards kept
    std::array<int, 32> highest{};  // index of the highest kept card, -1 for none
    constexpr HoldMaskTable() {
        for (int m = 0; m < 32; ++m) {
            highest[static_cast<std::size_t>(m)] = -1;
            for (int b = 0; b < 5; ++b) {
                if (m & (1 << b)) {
                    ++kept[static_cast<std::size_t>(m)];
                    highest[static_cast<std::size_t>(m)] = b;
                }
            }
        }
    }
};
inline constexpr HoldMaskTable kHoldMasks{};

constexpr int KeptCards(int mask) {
    return kHoldMasks.kept[static_cast<std::size_t>(mask)];
}
constexpr int DrawnCards(int mask) {
    return 5 - kHoldMasks.kept[static_cast<std::size_t>(mask)];
}

}  // namespace vp
