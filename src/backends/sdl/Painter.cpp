/*
 * Draws quads, rounded shapes and textures on an SDL renderer. Upright quads take SDL's rectangle
 * calls, turned ones go as two triangles, and rounded shapes stretch nine slices of one white
 * texture made in the constructor. Between calls the renderer's blend mode rests at BLEND and a
 * texture's colour modulation at white, so code that changes either puts it back.
 */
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

// Clamped first, then rounded: 0.5 gives 127.5 and so 128, and 1.2 gives 255.
Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// Farther than any drawable reaches: shapes out there come from absurd screen files, and the
// renderer is not asked to rasterise them.
constexpr float kFar = 1.0e5f;

bool Far(const Quad& q) {
    // The test is negated so that a NaN coordinate, for which both comparisons are false, counts
    // as far too.
    for (const SDL_FPoint& p : q.p)
        if (!(std::abs(p.x) < kFar && std::abs(p.y) < kFar)) return true;
    return false;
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

// Interpolates along the top and bottom edges, then between them. Fractions are not clamped:
// values below 0 or above 1 give points outside the quad, which lets Sub enlarge it as well.
SDL_FPoint Quad::At(float u, float v) const {
    return Lerp(Lerp(p[0], p[1], u), Lerp(p[3], p[2], u), v);
}

Quad Quad::Sub(float u0, float v0, float u1, float v1) const {
    return {{{At(u0, v0), At(u1, v0), At(u1, v1), At(u0, v1)}}};
}

Quad Quad::Inset(float pixels) const {
    const float w = Width(), h = Height();
    if (w <= 0 || h <= 0) return *this;
    // Pixels become fractions of each side: 4 pixels on a 100 x 40 quad are 0.04 and 0.1. At 0.5
    // the quad has shrunk to its centre; the limit keeps it from turning inside out.
    const float u = std::min(0.5f, pixels / w), v = std::min(0.5f, pixels / h);
    return Sub(u, v, 1 - u, 1 - v);
}

float Quad::Width() const {
    return Distance(p[0], p[1]);
}

float Quad::Height() const {
    return Distance(p[0], p[3]);
}

// Edges may be off by up to 0.01 pixel, which absorbs float error from transforms. A quad of zero
// width or height still passes.
bool Quad::IsUpright() const {
    constexpr float e = 0.01f;
    return std::abs(p[0].y - p[1].y) < e && std::abs(p[3].y - p[2].y) < e &&
           std::abs(p[0].x - p[3].x) < e && std::abs(p[1].x - p[2].x) < e && p[1].x >= p[0].x &&
           p[3].y >= p[0].y;
}

Painter::Painter(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // The radius is half the side, so the 64 x 64 picture is a full disc: each quarter is one
    // corner, and the texels at its centre serve for the straight parts. White lets the vertex
    // colours decide the final colour.
    Canvas corner(2 * kCornerTexels, 2 * kCornerTexels);
    corner.FillRoundRect(0, 0, 2 * kCornerTexels, 2 * kCornerTexels, kCornerTexels,
                         Rgba{1, 1, 1, 1});
    corner_ = MakeTexture(renderer_, corner);
}

void Painter::Triangles(const Quad& q, SDL_Texture* texture, const SDL_Color colours[4],
                        const SDL_FPoint uv[4]) {
    if (Far(q)) return;
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {q.p[i], colours[i], uv[i]};
    // Two triangles share the diagonal from top-left to bottom-right. Colours and texture
    // coordinates follow the quad's corner order.
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, v, 4, kIndices, 6);
}

void Painter::Fill(const Quad& q, Rgba colour) {
    if (colour.a <= 0) return;
    const SDL_Color c = ToSdl(colour);
    if (q.IsUpright()) {
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        // Opaque, it is a plain fill: no blending to pay for.
        if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        // Kept within reach of any drawable (what is beyond is off it anyway).
        const float x0 = std::clamp(q.p[0].x, -kFar, kFar), x1 = std::clamp(q.p[1].x, -kFar, kFar);
        const float y0 = std::clamp(q.p[0].y, -kFar, kFar), y1 = std::clamp(q.p[3].y, -kFar, kFar);
        const SDL_FRect r{x0, y0, x1 - x0, y1 - y0};
        SDL_RenderFillRectF(renderer_, &r);
        // Blending goes back on, since later fills and untextured geometry rely on the mode set in
        // the constructor.
        if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        return;
    }
    const SDL_Color cs[4] = {c, c, c, c};
    const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Triangles(q, nullptr, cs, uv);
}

void Painter::NineSlice(const Quad& q, float radius, SDL_Texture* texture, Rgba top, Rgba bottom) {
    const float w = q.Width(), h = q.Height();
    if (w <= 0 || h <= 0 || Far(q)) return;
    // Opposite corners may meet but not overlap: on a 100 x 40 quad a radius of 30 becomes 20.
    radius = std::clamp(radius, 0.0f, std::min(w, h) / 2);
    // The grid lines as fractions of the quad: radius 10 on 100 x 40 gives columns at 0, 0.1, 0.9,
    // 1 and rows at 0, 0.25, 0.75, 1. In the texture both inner lines lie at 0.5, so only the
    // corners show the curve.
    const float fu = radius / w, fv = radius / h;
    const float us[4] = {0, fu, 1 - fu, 1};
    const float vs[4] = {0, fv, 1 - fv, 1};
    const float ts[4] = {0, 0.5f, 0.5f, 1};
    // Upright, the slices meet on whole pixels: renderers then neither leave a seam between
    // them nor blend a pixel twice.
    const bool snap = q.IsUpright();
    SDL_Vertex v[16];
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            // Each row takes the gradient at its own height, so the colour keeps running evenly
            // through the three bands although the rows are not equally spaced.
            const SDL_Color c = ToSdl(Mix(top, bottom, vs[row]));
            SDL_FPoint p = q.At(us[col], vs[row]);
            if (snap) p = {std::round(p.x), std::round(p.y)};
            v[row * 4 + col] = {p, c, {ts[col], ts[row]}};
        }
    int idx[54];
    int n = 0;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // The corners of one cell in a grid four wide: row 1, column 2 gives a=6, b=7, c=11,
            // d=10. Nine cells of six indices fill the 54 entries.
            const int a = row * 4 + col, b = a + 1, c = a + 5, d = a + 4;
            for (int k : {a, b, c, a, c, d}) idx[n++] = k;
        }
    SDL_RenderGeometry(renderer_, texture, v, 16, idx, n);
}

void Painter::FillRounded(const Quad& q, float radius, Rgba top, Rgba bottom) {
    if (top.a <= 0 && bottom.a <= 0) return;
    // Below 0.75 pixel the rounding would hardly show, and without the corner texture there is
    // nothing to slice; both cases draw a square-cornered gradient.
    if (radius < 0.75f || !corner_) {
        const SDL_Color ct = ToSdl(top), cb = ToSdl(bottom);
        const SDL_Color cs[4] = {ct, ct, cb, cb};
        const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        Triangles(q, nullptr, cs, uv);
        return;
    }
    NineSlice(q, radius, corner_.get(), top, bottom);
}

void Painter::Texture(const Quad& q, SDL_Texture* texture, Rgba tint, bool opaque) {
    if (texture == nullptr || tint.a <= 0) return;
    // Opaque is the caller's word that the texture has no transparent pixels. The copy also needs
    // a tint alpha that rounds to 255, or a fading picture would overwrite what lies behind it.
    const bool copy = opaque && ToSdl(tint).a == 255;
    SDL_SetTextureBlendMode(texture, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    Draw(q, texture, tint);
}

// Uses whatever blend mode the caller has set on the texture, which is why Texture and TextureAdd
// set it first.
void Painter::Draw(const Quad& q, SDL_Texture* texture, Rgba tint) {
    const SDL_Color c = ToSdl(tint);
    if (q.IsUpright()) {
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        const SDL_FRect r{q.p[0].x, q.p[0].y, q.p[1].x - q.p[0].x, q.p[3].y - q.p[0].y};
        if (!Far(q)) {
            SDL_RenderCopyF(renderer_, texture, nullptr, &r);
        } else if (int tw = 0, th = 0; SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) == 0 &&
                                       r.w > 0 && r.h > 0) {
            // Of a huge picture only the part on the drawable is drawn.
            int dw = 0, dh = 0;
            SDL_GetRendererOutputSize(renderer_, &dw, &dh);
            const float cx0 = std::max(r.x, 0.0f), cy0 = std::max(r.y, 0.0f);
            const float cx1 = std::min(r.x + r.w, static_cast<float>(dw));
            const float cy1 = std::min(r.y + r.h, static_cast<float>(dh));
            if (cx1 > cx0 && cy1 > cy0) {
                // The visible share is mapped back to texels: for a picture from x = -150000,
                // 300000 wide, on a 1000-pixel drawable, a 2048-texel texture is read from texel
                // 1024, 6 texels wide. At least one texel is read so that the source is not empty.
                const SDL_Rect src{static_cast<int>((cx0 - r.x) / r.w * tw),
                                   static_cast<int>((cy0 - r.y) / r.h * th),
                                   std::max(1, static_cast<int>((cx1 - cx0) / r.w * tw)),
                                   std::max(1, static_cast<int>((cy1 - cy0) / r.h * th))};
                const SDL_FRect dst{cx0, cy0, cx1 - cx0, cy1 - cy0};
                SDL_RenderCopyF(renderer_, texture, &src, &dst);
            }
        }
        // Textures are shared through caches, so the tint must not stay on them for the next user.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        return;
    }
    const SDL_Color cs[4] = {c, c, c, c};
    const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Triangles(q, texture, cs, uv);
}

// Draws only the rim of a texture whose middle is empty, which saves blending the air inside. Band
// is in texels and scales with the quad: 10 texels of a 200-texel texture on a 400-pixel quad
// cover 20 pixels. When the bands would leave no middle, or the quad is turned or far, the whole
// texture is drawn.
void Painter::Frame(const Quad& q, SDL_Texture* texture, int band, Rgba tint) {
    int tw = 0, th = 0;
    if (texture == nullptr || SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0) return;
    if (!q.IsUpright() || band * 2 >= std::min(tw, th) || Far(q)) {
        Texture(q, texture, tint);
        return;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    const SDL_Color c = ToSdl(tint);
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    const float x = q.p[0].x, y = q.p[0].y;
    const float sx = (q.p[1].x - x) / tw, sy = (q.p[3].y - y) / th;
    // Top and bottom bands across, then the left and right ones between them.
    const SDL_Rect parts[4] = {{0, 0, tw, band},
                               {0, th - band, tw, band},
                               {0, band, band, th - 2 * band},
                               {tw - band, band, band, th - 2 * band}};
    for (const SDL_Rect& src : parts) {
        const SDL_FRect dst{x + src.x * sx, y + src.y * sy, src.w * sx, src.h * sy};
        SDL_RenderCopyF(renderer_, texture, &src, &dst);
    }
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
}

void Painter::Panel(const Quad& q, SDL_Texture* texture, int band, Rgba tint) {
    int tw = 0, th = 0;
    if (texture == nullptr || SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0) return;
    if (!q.IsUpright() || band * 2 >= std::min(tw, th) || Far(q)) {
        Texture(q, texture, tint);
        return;
    }
    Frame(q, texture, band, tint);
    const SDL_Color c = ToSdl(tint);
    // The rim was blended by Frame for its soft edges; the middle is copied without blending when
    // the tint is opaque. This needs a texture whose texels inside the band are opaque.
    SDL_SetTextureBlendMode(texture, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    const float x = q.p[0].x, y = q.p[0].y;
    const float sx = (q.p[1].x - x) / tw, sy = (q.p[3].y - y) / th;
    const SDL_Rect src{band, band, tw - 2 * band, th - 2 * band};
    const SDL_FRect dst{x + band * sx, y + band * sy, src.w * sx, src.h * sy};
    SDL_RenderCopyF(renderer_, texture, &src, &dst);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
}

void Painter::TextureAdd(const Quad& q, SDL_Texture* texture, float opacity) {
    if (texture == nullptr || opacity <= 0) return;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_ADD);
    // Goes straight to Draw, because Texture would replace the additive mode.
    Draw(q, texture, Rgba{1, 1, 1, opacity});
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
}

void Painter::Disc(float x, float y, float radius, Rgba colour) {
    // With the radius at half the side, the nine slices shrink to the four corner quarters.
    FillRounded(Quad::Box(x - radius, y - radius, 2 * radius, 2 * radius), radius, colour);
}

}  // namespace vp::sdl
