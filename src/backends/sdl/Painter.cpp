#include "backends/sdl/Painter.h"

#include <algorithm>
#include <cmath>

namespace vp::sdl {

namespace {

constexpr int kCornerTexels = 32;

SDL_FPoint Lerp(SDL_FPoint a, SDL_FPoint b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

float Distance(SDL_FPoint a, SDL_FPoint b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

TexturePtr MakeTexture(SDL_Renderer* r, const Canvas& c) {
    SurfacePtr s = c.ToSurface();
    if (!s) return nullptr;
    TexturePtr t(SDL_CreateTextureFromSurface(r, s.get()));
    if (t) SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
    return t;
}

}  // namespace

SDL_Color ToSdl(Rgba c) {
    return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

Quad Quad::Box(float x, float y, float w, float h) {
    return {{{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}}};
}

SDL_FPoint Quad::At(float u, float v) const {
    return Lerp(Lerp(p[0], p[1], u), Lerp(p[3], p[2], u), v);
}

Quad Quad::Sub(float u0, float v0, float u1, float v1) const {
    return {{{At(u0, v0), At(u1, v0), At(u1, v1), At(u0, v1)}}};
}

Quad Quad::Inset(float pixels) const {
    const float w = Width(), h = Height();
    if (w <= 0 || h <= 0) return *this;
    const float u = std::min(0.5f, pixels / w), v = std::min(0.5f, pixels / h);
    return Sub(u, v, 1 - u, 1 - v);
}

float Quad::Width() const {
    return Distance(p[0], p[1]);
}

float Quad::Height() const {
    return Distance(p[0], p[3]);
}

bool Quad::IsUpright() const {
    constexpr float e = 0.01f;
    return std::abs(p[0].y - p[1].y) < e && std::abs(p[3].y - p[2].y) < e &&
           std::abs(p[0].x - p[3].x) < e && std::abs(p[1].x - p[2].x) < e && p[1].x >= p[0].x &&
           p[3].y >= p[0].y;
}

Painter::Painter(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    Canvas corner(2 * kCornerTexels, 2 * kCornerTexels);
    corner.FillRoundRect(0, 0, 2 * kCornerTexels, 2 * kCornerTexels, kCornerTexels,
                         Rgba{1, 1, 1, 1});
    corner_ = MakeTexture(renderer_, corner);
}

void Painter::Triangles(const Quad& q, SDL_Texture* texture, const SDL_Color colours[4],
                        const SDL_FPoint uv[4]) {
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {q.p[i], colours[i], uv[i]};
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, v, 4, kIndices, 6);
}

void Painter::Fill(const Quad& q, Rgba colour) {
    if (colour.a <= 0) return;
    const SDL_Color c = ToSdl(colour);
    if (q.IsUpright()) {
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        const SDL_FRect r{q.p[0].x, q.p[0].y, q.p[1].x - q.p[0].x, q.p[3].y - q.p[0].y};
        SDL_RenderFillRectF(renderer_, &r);
        return;
    }
    const SDL_Color cs[4] = {c, c, c, c};
    const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Triangles(q, nullptr, cs, uv);
}

void Painter::NineSlice(const Quad& q, float radius, SDL_Texture* texture, Rgba top, Rgba bottom) {
    const float w = q.Width(), h = q.Height();
    if (w <= 0 || h <= 0) return;
    radius = std::clamp(radius, 0.0f, std::min(w, h) / 2);
    const float fu = radius / w, fv = radius / h;
    const float us[4] = {0, fu, 1 - fu, 1};
    const float vs[4] = {0, fv, 1 - fv, 1};
    const float ts[4] = {0, 0.5f, 0.5f, 1};
    SDL_Vertex v[16];
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            const SDL_Color c = ToSdl(Mix(top, bottom, vs[row]));
            v[row * 4 + col] = {q.At(us[col], vs[row]), c, {ts[col], ts[row]}};
        }
    int idx[54];
    int n = 0;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const int a = row * 4 + col, b = a + 1, c = a + 5, d = a + 4;
            for (int k : {a, b, c, a, c, d}) idx[n++] = k;
        }
    SDL_RenderGeometry(renderer_, texture, v, 16, idx, n);
}

void Painter::FillRounded(const Quad& q, float radius, Rgba top, Rgba bottom) {
    if (top.a <= 0 && bottom.a <= 0) return;
    if (radius < 0.75f || !corner_) {
        const SDL_Color ct = ToSdl(top), cb = ToSdl(bottom);
        const SDL_Color cs[4] = {ct, ct, cb, cb};
        const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        Triangles(q, nullptr, cs, uv);
        return;
    }
    NineSlice(q, radius, corner_.get(), top, bottom);
}

void Painter::Texture(const Quad& q, SDL_Texture* texture, Rgba tint) {
    if (texture == nullptr || tint.a <= 0) return;
    const SDL_Color c = ToSdl(tint);
    if (q.IsUpright()) {
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        const SDL_FRect r{q.p[0].x, q.p[0].y, q.p[1].x - q.p[0].x, q.p[3].y - q.p[0].y};
        SDL_RenderCopyF(renderer_, texture, nullptr, &r);
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        return;
    }
    const SDL_Color cs[4] = {c, c, c, c};
    const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Triangles(q, texture, cs, uv);
}

void Painter::Disc(float x, float y, float radius, Rgba colour) {
    FillRounded(Quad::Box(x - radius, y - radius, 2 * radius, 2 * radius), radius, colour);
}

}  // namespace vp::sdl
