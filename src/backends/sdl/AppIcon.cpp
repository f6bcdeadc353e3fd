/*
 * Draws the icon on a float canvas, a gradient tile with a stroked rim, then turns it into an SDL
 * surface and blits two rendered cards onto that. The canvas must become a surface first, because
 * the cards are SDL surfaces themselves. Without an icon surface the result is null; a card that
 * fails to render is left out.
 */
#include "backends/sdl/AppIcon.h"

#include <algorithm>

#include "backends/sdl/Canvas.h"
#include "backends/sdl/CardArt.h"

namespace vp::sdl {

SurfacePtr DrawAppIcon(FontCache& fonts, int size) {
    size = std::clamp(size, 16, 1024);
    const float s = static_cast<float>(size);
    Canvas tile(size, size);
    const Rgba top = Rgba::Bytes(26, 95, 200), bottom = Rgba::Bytes(10, 47, 120);
    tile.FillRoundRect(0, 0, s, s, s * 0.2f, [=](float, float y) {
        return Mix(top, bottom, std::clamp(y / s, 0.f, 1.f));
    });
    tile.StrokeRoundRect(0, 0, s, s, s * 0.2f, std::max(1.0f, s * 0.035f),
                         Rgba::Bytes(255, 216, 74));
    SurfacePtr icon = tile.ToSurface();
    if (!icon) return icon;

    // A card is 130 x 182 on the table; the back one a little up and to the left.
    CardArt art(fonts);
    // At size 256 this gives h = 158 and w = 158 * 130 / 182 = 112.
    const int h = static_cast<int>(s * 0.62f);
    const int w = h * 130 / 182;
    const struct {
        const char* name;
        float x, y;
    } cards[] = {{"HeartAce", 0.12f, 0.11f}, {"SpadeAce", 0.44f, 0.27f}};
    for (const auto& c : cards) {
        SurfacePtr card = art.Render(c.name, w, h);
        if (!card) continue;
        // With blending on, transparent card pixels leave the tile visible instead of overwriting
        // it.
        SDL_SetSurfaceBlendMode(card.get(), SDL_BLENDMODE_BLEND);
        SDL_Rect at{static_cast<int>(s * c.x), static_cast<int>(s * c.y), w, h};
        SDL_BlitSurface(card.get(), nullptr, icon.get(), &at);
    }
    return icon;
}

}  // namespace vp::sdl
