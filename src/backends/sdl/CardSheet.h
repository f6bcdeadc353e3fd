#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vp::sdl {

// The card sizes a sheet can be drawn at, in pixels.
inline constexpr int kMinCardSheetPixels = 8;
inline constexpr int kMaxCardSheetPixels = 2000;

// Whether a sheet can show this picture: a card's name ("HeartKing", "ClubWildTwo"), "Joker" or
// "CardBack".
bool IsCardSheetPicture(std::string_view name);

// Draws all card pictures on one sheet, each at cardWidth x cardHeight and again at the small
// trainer size, on a felt background, and writes it as PNG. A non-empty `only` limits the sheet
// to those picture names (see IsCardSheetPicture). False with a reason on failure; a file
// that cannot be written whole is left as it was (see SavePng).
bool WriteCardSheet(const std::string& path, int cardWidth, int cardHeight,
                    const std::vector<std::string>& only, std::string& error);

}  // namespace vp::sdl
