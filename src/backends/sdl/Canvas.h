#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "backends/sdl/Fonts.h"
#include "backends/sdl/SdlHandles.h"

namespace vp::sdl {

// A colour with straight (not premultiplied) alpha, components 0..1.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
    static constexpr Rgba Bytes(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    Rgba WithAlpha(float alpha) const { return {r, g, b, a * alpha}; }
};

Rgba Mix(const Rgba& a, const Rgba& b, float t);

// An 8-bit coverage image: rendered text cropped to its ink.
struct Mask {
    int w = 0;
    int h = 0;
    std::vector<std::uint8_t> alpha;
    bool Empty() const { return w == 0 || h == 0; }
    Mask Rotated180() const;
    // The mask squeezed or stretched horizontally to newWidth pixels.
    Mask WithWidth(int newWidth) const;
};

// Renders text at a font size and crops it to the pixels it inks. Empty when the font is missing.
Mask TextMask(FontCache& fonts, FontFace face, std::string_view utf8, int size);
// Renders text in a font, uncropped: the mask is the font's line box (height = the font's
// height, baseline at its ascent). Empty when the text or the font is.
Mask LineMask(TTF_Font* font, std::string_view utf8);
// The font size at which `reference` inks inkHeight pixels (0 when the font is missing).
int SizeForInk(FontCache& fonts, FontFace face, std::string_view reference, float inkHeight);
// Text whose own ink is inkHeight pixels tall.
Mask TextMaskOfHeight(FontCache& fonts, FontFace face, std::string_view utf8, float inkHeight);

// A small software canvas with anti-aliased shapes, used to draw the card art. Shapes are given
// by signed distance (negative inside, in pixels), so every edge is smooth at any size.
class Canvas {
  public:
    using Distance = std::function<float(float x, float y)>;
    using Shader = std::function<Rgba(float x, float y)>;

    Canvas(int w, int h);
    int Width() const { return w_; }
    int Height() const { return h_; }

    // Composites shader colour over the canvas where the shape covers, inside [x0,x1)x[y0,y1).
    void Fill(const Distance& shape, const Shader& shader, float x0, float y0, float x1, float y1);

    void FillRoundRect(float x, float y, float w, float h, float radius, const Shader& shader);
    void FillRoundRect(float x, float y, float w, float h, float radius, Rgba colour);
    // A ring of the given width just inside the rounded rectangle's edge.
    void StrokeRoundRect(float x, float y, float w, float h, float radius, float width,
                         Rgba colour);
    void FillEllipse(float cx, float cy, float rx, float ry, const Shader& shader);
    void StrokeEllipse(float cx, float cy, float rx, float ry, float width, Rgba colour);
    // Draws the mask centred on (cx, cy), optionally turned upside down.
    void DrawMask(const Mask& m, float cx, float cy, Rgba colour, bool upsideDown = false);
    // Draws the mask with its top-left pixel at (left, top).
    void DrawMaskAt(const Mask& m, int left, int top, Rgba colour);

    // An RGBA32 surface of the canvas.
    SurfacePtr ToSurface() const;

    static float RoundRectDistance(float px, float py, float x, float y, float w, float h,
                                   float radius);

  private:
    void Blend(int x, int y, Rgba c, float coverage);
    int w_;
    int h_;
    std::vector<float> px_;  // premultiplied RGBA
};

}  // namespace vp::sdl
