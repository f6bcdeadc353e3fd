#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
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
// - plain: nothing of its own (a container), unless it was given a colour other than the
//   default white: then a rectangle of that colour;
// - picture: its picture tinted by its colour; without a picture, a rectangle of its colour
//   (backgrounds, overlays, highlights). Pictures are the card faces and "CardBack" (drawn by
//   code at the size they are shown), the table's built-in pictures (BuiltinPictures), or PNG
//   files NAME.png in the assets' pictures folder; a picture that is none of these is drawn as
//   its colour, with one warning;
// - text: its text with the rich-text markup, wrapped and fitted to its rectangle;
// - button: a raised, rounded key in its colour with its own text, if any (or its picture, when
//   it names a file other than "Button"); pressed it sinks, not interactable it is greyed (its
//   label is the screen's to fade: the game's text fader does);
// - toggle: a rounded plate in its colour with a check box at its left, ticked when on;
// - choice list: a rounded box with the chosen option and an arrow; a click opens the list.
//
// A window of another shape than the layout shows the layout whole and centred; the screen's
// backdrops (a colour, or a picture the screen marks "backdrop", over the whole layout: the felt,
// the dim behind a popup) go on to the window's edges, so that a landscape window is the table on
// its felt rather than a strip between bars.
//
// The animation flag "isBlinking" makes a button glow in a pulse and anything else fade in and
// out, together with what is on it. An element's own alpha reaches only itself, as in the
// engine's model; a blink reaches its whole subtree.
class SceneRenderer {
  public:
    SceneRenderer(SDL_Renderer* renderer, FontCache& fonts);

    // Clears the drawable (the bars beside the layout in a dark felt colour) and draws.
    void Draw(const Engine& engine, const Viewport& viewport, double seconds);
    // The element the pointer is holding down (drawn pressed); null for none.
    void SetPressed(const Element* element) { pressed_ = element; }
    // With the static layer kept (the window does), what lies under the first blinking element
    // in drawing order is drawn once into a picture of its own while the scene stays the same
    // (Engine::SceneFingerprint): a frame that only moves a blink copies that picture and
    // draws from the blinking element on. Off by default (one-off pictures gain nothing).
    void SetKeepStaticLayer(bool keep) { keepStaticLayer_ = keep; }
    // Forgets the static layer (the renderer lost what its targets held).
    void DropStaticLayer() { layer_.reset(); }
    // How many times the static layer was drawn (once per change of the scene under a blink).
    long StaticLayersMade() const { return layersMade_; }
    // Makes a few of the card faces still to be made at a size already shown (Draw does too).
    void WarmUp();
    bool WarmUpPending() const { return !warmUp_.empty(); }

    // The element's rectangle on the drawable.
    Quad QuadOf(const Element& element) const;
    // Rich text set in a box of width x height pixels and drawn over the quad of that box,
    // tinted. Cached while it is drawn every now and then.
    void Text(const Quad& box, const std::string& text, Rgba colour, float fontPixels, int width,
              int height, TextAlign align, Rgba tint = {1, 1, 1, 1});
    // A picture at width x height pixels in the given colour (white: its own colours).
    SDL_Texture* PictureTexture(const std::string& name, int width, int height,
                                Rgba colour = {1, 1, 1, 1});
    // The font size, in layout units, at which a text element's text is set in its box when the
    // layout is drawn at this scale (drawable pixels per layout unit).
    float DrawnFontSize(const Element& text, float scale);
    // Whether a texture made here has no transparent pixel (it can then be copied, not blended).
    bool IsOpaque(SDL_Texture* texture) const;
    Painter& GetPainter() { return painter_; }
    const Viewport& GetViewport() const { return viewport_; }
    std::size_t CachedTextureCount() const { return cache_.size() + texts_.size(); }

  private:
    struct Cached {
        TexturePtr texture;
        std::uint64_t lastFrame = 0;
        std::uint64_t keepFrames = 0;  // let go after this many frames unused
    };
    struct TextEntry {
        TexturePtr texture;  // the inked part only; null for a text with no ink
        SDL_Rect ink{};      // where that part sits in the box
        int boxWidth = 0;
        int boxHeight = 0;
        std::uint64_t lastFrame = 0;
    };
    const TextEntry* TextPicture(const std::string& text, Rgba colour, float fontPixels, int width,
                                 int height, TextAlign align);
    struct Look {
        float alpha = 1;  // blink fading, passed down
        float brightness = 1;
    };
    void DrawTree(const Element& e, Look look);
    void DrawScene(const Engine& engine);
    void ClearBackdrop(const Engine& engine);
    bool MakeStaticLayer(const Engine& engine);
    // Whether the first thing the screen draws is an opaque picture over the whole layout.
    bool StartsWithOpaqueBackground(const Element& root) const;
    void DrawLineChart(const Element& e, const Quad& q, Look look);
    void DrawText(const Element& e, const Quad& q, Look look, Rgba colour);
    // A picture drawn over q at w x h pixels.
    void DrawPicture(const Element& e, const Quad& q, Look look, int w, int h);
    // Whether the element is a backdrop that goes on past the layout to the window's edges.
    bool ExtendsToTheEdges(const Element& e) const;
    void DrawButton(const Element& e, const Quad& q, Look look, float glow);
    bool DrawPictureButton(const Element& e, const Quad& q, Look look);
    void DrawToggle(const Element& e, const Quad& q, Look look);
    void DrawChoice(const Element& e, const Quad& q, Look look);
    SDL_Texture* Remember(const std::string& key, TexturePtr texture, std::uint64_t keepFrames);
    SDL_Texture* KeyTexture(int w, int h, int lift, bool down, Rgba base);
    SDL_Texture* HaloTexture(int w, int h, int spread);
    SDL_Texture* RememberBaked(const std::string& key, SurfacePtr surface, Rgba colour, bool keep);
    SDL_Texture* Lookup(const std::string& key);
    void Evict();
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
    std::unordered_map<std::string, TextEntry> texts_;
    std::unordered_set<const SDL_Texture*> opaque_;
    std::vector<std::string> missingPictures_;
    // Card faces still to be made at a size already shown.
    struct Pending {
        std::string name;
        int width = 0;
        int height = 0;
        Rgba colour;
    };
    std::deque<Pending> warmUp_;
    std::vector<std::tuple<int, int, std::string>> warmSizes_;

    // The static layer: what it shows, and which part of the tree a frame draws.
    enum class Part { All, BeforeSplit, FromSplit };
    struct LayerKey {
        std::uint64_t scene = 0;
        const Element* split = nullptr;
        const Element* pressed = nullptr;
        float width = 0, height = 0, scale = 0, offsetX = 0, offsetY = 0;
        bool operator==(const LayerKey&) const = default;
    };
    bool keepStaticLayer_ = false;
    TexturePtr layer_;
    LayerKey layerKey_;
    long layersMade_ = 0;
    Part part_ = Part::All;
    const Element* split_ = nullptr;
    bool reachedSplit_ = false;
};

}  // namespace vp::sdl
