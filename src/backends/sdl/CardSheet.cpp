/*
 * Lays card pictures out in two grids on one surface, first at the requested size and below at a
 * fixed small size, and saves it as PNG. Sizes and names are checked before any drawing, and the
 * file is touched only in the final step, so an earlier failure leaves the path alone.
 */
#include "backends/sdl/CardSheet.h"

#include <SDL.h>

#include <algorithm>

#include "backends/sdl/CardArt.h"
#include "backends/sdl/Fonts.h"
#include "backends/sdl/PngFile.h"

namespace vp::sdl {

// Reads the cards file anew on each call, logging its problems again; keep it out of loops.
bool IsCardSheetPicture(std::string_view name) {
    return CardFaces::Load().Find(name) != nullptr;
}

bool WriteCardSheet(const std::string& path, int cardWidth, int cardHeight,
                    const std::vector<std::string>& only, std::string& error) {
    if (cardWidth < kMinCardSheetPixels || cardHeight < kMinCardSheetPixels ||
        cardWidth > kMaxCardSheetPixels || cardHeight > kMaxCardSheetPixels) {
        error = "card size must be between " + std::to_string(kMinCardSheetPixels) + " and " +
                std::to_string(kMaxCardSheetPixels) + " pixels";
        return false;
    }
    FontCache fonts;
    CardArt art(fonts);
    for (const std::string& name : only) {
        if (!art.IsCardPicture(name)) {
            error =
                "\"" + name + "\" is not a card picture (SpadeTwo..ClubWildTwo, Joker, CardBack)";
            return false;
        }
    }
    // Both branches are existing vectors, so this binds without a copy. A name repeated in `only`
    // is drawn repeatedly.
    const std::vector<std::string>& names = only.empty() ? art.PictureNames() : only;
    const int kPerRow = std::min<int>(14, static_cast<int>(names.size()));
    constexpr int kSmallW = 60, kSmallH = 84;
    const int gap = std::max(6, cardWidth / 12);
    // Rounds up: 55 names at 14 per row give 68 / 14 = 4 rows.
    const int rows = (static_cast<int>(names.size()) + kPerRow - 1) / kPerRow;
    const int smallGap = 6;
    // Narrow cards need less room than the small grid, so the wider grid decides.
    const int sheetW = std::max(kPerRow * (cardWidth + gap) + gap,
                                kPerRow * (kSmallW + smallGap) + gap + smallGap);
    const int sheetH = gap + rows * (cardHeight + gap) + gap + rows * (kSmallH + smallGap) + gap;
    SurfacePtr sheet(SDL_CreateRGBSurfaceWithFormat(0, sheetW, sheetH, 32, SDL_PIXELFORMAT_RGBA32));
    if (!sheet) {
        error = std::string("cannot create the sheet: ") + SDL_GetError();
        return false;
    }
    SDL_FillRect(sheet.get(), nullptr, SDL_MapRGBA(sheet->format, 14, 82, 44, 255));

    auto place = [&](const std::string& name, int x, int y, int w, int h) {
        SurfacePtr card = art.Render(name, w, h);
        if (!card) return false;
        // Blending lets the felt show through the transparent corners.
        SDL_SetSurfaceBlendMode(card.get(), SDL_BLENDMODE_BLEND);
        SDL_Rect dst{x, y, w, h};
        return SDL_BlitSurface(card.get(), nullptr, sheet.get(), &dst) == 0;
    };
    for (std::size_t i = 0; i < names.size(); ++i) {
        const int col = static_cast<int>(i) % kPerRow, row = static_cast<int>(i) / kPerRow;
        if (!place(names[i], gap + col * (cardWidth + gap), gap + row * (cardHeight + gap),
                   cardWidth, cardHeight)) {
            error = "cannot draw " + names[i];
            return false;
        }
    }
    // Must agree with the terms of sheetH, or the small grid runs off the sheet.
    const int smallTop = gap + rows * (cardHeight + gap) + gap;
    // At 60 pixels wide these come out in the compact layout.
    for (std::size_t i = 0; i < names.size(); ++i) {
        const int col = static_cast<int>(i) % kPerRow, row = static_cast<int>(i) / kPerRow;
        if (!place(names[i], gap + col * (kSmallW + smallGap),
                   smallTop + row * (kSmallH + smallGap), kSmallW, kSmallH)) {
            error = "cannot draw " + names[i];
            return false;
        }
    }
    return SavePng(sheet.get(), path, error);
}

}  // namespace vp::sdl
