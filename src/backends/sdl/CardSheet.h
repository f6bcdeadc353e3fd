#pragma once

#include <string>
#include <vector>

namespace vp::sdl {

// Draws all card pictures on one sheet, each at cardWidth x cardHeight and again at the small
// trainer size, on a felt background, and writes it as PNG. A non-empty `only` limits the sheet
// to those picture names. False with a reason on failure.
bool WriteCardSheet(const std::string& path, int cardWidth, int cardHeight,
                    const std::vector<std::string>& only, std::string& error);

}  // namespace vp::sdl
