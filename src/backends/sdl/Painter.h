#pragma once

#include <SDL.h>

#include <array>

#include "backends/sdl/Canvas.h"
#include "backends/sdl/SdlHandles.h"

namespace vp::sdl {

// Four corners in drawable pixels: top-left, top-right, bottom-right, bottom-left as the shape
// stands on screen (a rotated or mirrored element gives a turned quad).
struct Quad {
    std::array<SDL_FPoint, 4> p{};

    static Quad Box(float x, float y, float w, float h);
    // The point at fractions (u across, v down) of the quad.
    SDL_FPoint At(float u, float v) const;
    // The part of the quad between fractions u0..u1 across and v0..v1 down.
    Quad Sub(float u0, float v0, float u1, float v1) const;
    // The same quad moved inwards by this many pixels on every side.
    Quad Inset(float pixels) const;
    float Width() const;   // length of the top edge
    float Height() const;  // length of the left edge
    // Upright and not mirrored: drawable with the plain (fast) rectangle calls.
    bool IsUpright() const;
};

// Shapes and textures on an SDL renderer, in drawable pixels. Rounded rectangles are drawn from
// one small corner texture cut in nine, so they cost a few triangles at any size.
class Painter {
  public:
    explicit Painter(SDL_Renderer* renderer);
    SDL_Renderer* Renderer() const { return renderer_; }

    void Fill(const Quad& q, Rgba colour);
    // A vertical gradient from top to bottom colour, corners rounded by radius pixels.
    void FillRounded(const Quad& q, float radius, Rgba top, Rgba bottom);
    void FillRounded(const Quad& q, float radius, Rgba colour) {
        FillRounded(q, radius, colour, colour);
    }
    // The texture stretched over the quad, tinted by colour (white: as it is).
    void Texture(const Quad& q, SDL_Texture* texture, Rgba tint = {1, 1, 1, 1});
    // A filled disc centred at (x, y).
    void Disc(float x, float y, float radius, Rgba colour);

  private:
    void Triangles(const Quad& q, SDL_Texture* texture, const SDL_Color colours[4],
                   const SDL_FPoint uv[4]);
    void NineSlice(const Quad& q, float radius, SDL_Texture* texture, Rgba top, Rgba bottom);

    SDL_Renderer* renderer_;
    TexturePtr corner_;  // a white rounded square, corners of kCornerTexels
};

SDL_Color ToSdl(Rgba c);

}  // namespace vp::sdl
