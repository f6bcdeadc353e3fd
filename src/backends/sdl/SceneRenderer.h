#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "backends/sdl/CardArt.h"
#include "backends/sdl/Fonts.h"
#include "backends/sdl/Painter.h"
#include "backends/sdl/TextLayout.h"
#include "backends/sdl/Viewport.h"
#include "engine/Engine.h"

namespace vp::sdl {

// Draws the engine's screen and its surviving objects, element by element, in drawing order
// (parents before children, earlier siblings first). How each kind looks:
//
// - plain: nothing of its own (a container);
// - picture: its picture tinted by its colour; without a picture, a rectangle of its colour
//   (backgrounds, overlays, highlights). Pictures are the card faces and "CardBack" (drawn by
//   code at the size they are shown), the built-in "Spinner", or PNG files NAME.png in the
//   assets' pictures folder; a picture that is none of these is drawn as its colour, with one
//   warning;
// - text: its text with the rich-text markup, wrapped and fitted to its rectangle;
// - button: a raised, rounded key in its colour with its own text, if any; pressed it sinks, not
//   interactable it is greyed together with everything on it;
// - toggle: a rounded plate in its colour with a check box at its left, ticked when on;
// - choice list: a rounded box with the chosen option and an arrow; a click opens the list.
//
// The animation flag "isBlinking" makes a button glow in a pulse and anything else fade in and
// out, together with what is on it. An element's own alpha reaches only itself, as in the
// engine's model; the dimming of a disabled button and a blink reach its whole subtree.
class SceneRenderer {
  public:
    SceneRenderer(SDL_Renderer* renderer, FontCache& fonts);

    // Clears the drawable (the bars beside the layout in a dark felt colour) and draws.
    void Draw(const Engine& engine, const Viewport& viewport, double seconds);
    // The element the pointer is holding down (drawn pressed); null for none.
    void SetPressed(const Element* element) { pressed_ = element; }

    // The element's rectangle on the drawable.
    Quad QuadOf(const Element& element) const;
    // Rich text set in a box of pixels; cached while it is drawn every now and then.
    SDL_Texture* TextTexture(const std::string& text, Rgba colour, float fontPixels, int width,
                             int height, TextAlign align);
    SDL_Texture* PictureTexture(const std::string& name, int width, int height);
    Painter& GetPainter() { return painter_; }
    const Viewport& GetViewport() const { return viewport_; }
    std::size_t CachedTextureCount() const { return cache_.size(); }

  private:
    struct Cached {
        TexturePtr texture;
        std::uint64_t lastFrame = 0;
    };
    struct Look {
        float alpha = 1;       // blink fading, passed down
        float brightness = 1;  // disabled dimming, passed down
    };
    void DrawTree(const Element& e, Look look);
    void DrawText(const Element& e, const Quad& q, Look look, Rgba colour);
    void DrawPicture(const Element& e, const Quad& q, Look look);
    void DrawButton(const Element& e, const Quad& q, Look look, float glow);
    void DrawToggle(const Element& e, const Quad& q, Look look);
    void DrawChoice(const Element& e, const Quad& q, Look look);
    SDL_Texture* Remember(const std::string& key, TexturePtr texture);
    SDL_Texture* Lookup(const std::string& key);
    void Evict();
    TexturePtr SpinnerTexture(int size);
    Rgba Shade(Rgba c, const Look& look) const;

    SDL_Renderer* renderer_;
    FontCache& fonts_;
    TextLayout layout_;
    CardArt cardArt_;
    Painter painter_;
    Viewport viewport_;
    double seconds_ = 0;
    std::uint64_t frame_ = 0;
    const Element* pressed_ = nullptr;
    std::unordered_map<std::string, Cached> cache_;
    std::vector<std::string> missingPictures_;
};

}  // namespace vp::sdl
