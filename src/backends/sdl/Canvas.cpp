/*
 * Rasterises shapes and text in software. Fill is the core for shapes: it evaluates a signed
 * distance at pixel centres, turns it into coverage and passes the shader's colour to Blend, which
 * the mask drawing uses as well. Text goes through SDL_ttf into 8-bit masks that carry no colour
 * until they are drawn. Pixels stay premultiplied floats while drawing, and ToSurface converts
 * them to straight-alpha bytes. Later calls paint over earlier ones, so the drawing order matters.
 */
#include "backends/sdl/Canvas.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace vp::sdl {

Rgba Mix(const Rgba& a, const Rgba& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// The pixels are stored row by row, so reversing the whole array flips both axes at once; width
// and height stay as they are.
Mask Mask::Rotated180() const {
    Mask r = *this;
    std::reverse(r.alpha.begin(), r.alpha.end());
    return r;
}

Mask Mask::WithWidth(int newWidth) const {
    // An empty mask or a width of zero or less gives back an unchanged copy rather than an error.
    if (Empty() || newWidth <= 0 || newWidth == w) return *this;
    Mask r;
    r.w = newWidth;
    r.h = h;
    r.alpha.resize(static_cast<std::size_t>(r.w) * r.h);
    // Source columns per new column. From 3 to 2 columns it is 1.5: the first new column takes all
    // of source 0 and half of source 1, and the sum is divided by 1.5.
    const float scale = static_cast<float>(w) / newWidth;
    for (int x = 0; x < r.w; ++x) {
        // Box filter over the source columns this column covers.
        const float a = x * scale, b = (x + 1) * scale;
        for (int y = 0; y < h; ++y) {
            float sum = 0.0f;
            for (int sx = static_cast<int>(a); sx < w && sx < b; ++sx) {
                const float cover = std::min<float>(b, sx + 1) - std::max<float>(a, sx);
                sum += cover * alpha[static_cast<std::size_t>(y) * w + sx];
            }
            r.alpha[static_cast<std::size_t>(y) * r.w + x] =
                static_cast<std::uint8_t>(std::clamp(sum / (b - a), 0.0f, 255.0f));
        }
    }
    return r;
}

namespace {

Mask RenderMask(TTF_Font* font, std::string_view utf8) {
    Mask m;
    // SDL_ttf needs a terminated string, which a string_view does not promise, hence the copy.
    const std::string text(utf8);
    SurfacePtr s(TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255}));
    if (!s) return m;
    // RGBA32 fixes the byte order in memory on every platform, so alpha is the fourth byte of a
    // pixel.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return m;
    const int w = rgba->w, h = rgba->h;
    auto alphaAt = [&](int x, int y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        return row[x * 4 + 3];
    };
    // The box starts inside out, so the first inked pixel sets all four sides. If x1 is still -1
    // afterwards, nothing was inked, as with a text of spaces, and the mask stays empty.
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (alphaAt(x, y) > 8) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return m;
    m.w = x1 - x0 + 1;
    m.h = y1 - y0 + 1;
    m.alpha.resize(static_cast<std::size_t>(m.w) * m.h);
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) m.alpha[y * m.w + x] = alphaAt(x0 + x, y0 + y);
    return m;
}

}  // namespace

// Skips the cropping that RenderMask does, so texts in one font drawn at the same top share a
// baseline whether or not they have tall letters or descenders.
Mask LineMask(TTF_Font* font, std::string_view utf8) {
    Mask m;
    if (font == nullptr || utf8.empty()) return m;
    const std::string text(utf8);
    SurfacePtr s(TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255}));
    if (!s) return m;
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return m;
    m.w = rgba->w;
    m.h = rgba->h;
    m.alpha.resize(static_cast<std::size_t>(m.w) * m.h);
    for (int y = 0; y < m.h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < m.w; ++x)
            m.alpha[static_cast<std::size_t>(y) * m.w + x] = row[x * 4 + 3];
    }
    return m;
}

Mask TextMask(FontCache& fonts, FontFace face, std::string_view utf8, int size) {
    TTF_Font* font = fonts.Get(face, size);
    return font == nullptr ? Mask{} : RenderMask(font, utf8);
}

// Measures the reference at size 100 and scales from there. If it inks 70 pixels and 35 are
// wanted, the first guess is 50; if that really inks 37, the correction gives 50 * 35 / 37,
// rounded to 47. A size of 0 means that nothing could be measured or that the height asked for was
// not positive.
int SizeForInk(FontCache& fonts, FontFace face, std::string_view reference, float inkHeight) {
    const int probe = 100;
    Mask m = TextMask(fonts, face, reference, probe);
    if (m.Empty() || inkHeight <= 0) return 0;
    // Ink scales with the size; one correction step lands within a pixel.
    int size = std::max(1, static_cast<int>(std::lround(probe * inkHeight / m.h)));
    m = TextMask(fonts, face, reference, size);
    if (!m.Empty() && std::abs(m.h - inkHeight) >= 1.0f)
        size = std::max(1, static_cast<int>(std::lround(size * inkHeight / m.h)));
    return size;
}

// The text is its own reference, so a word without tall letters gets a larger font size than one
// with them. For a common size, call SizeForInk once with a fixed reference.
Mask TextMaskOfHeight(FontCache& fonts, FontFace face, std::string_view utf8, float inkHeight) {
    const int size = SizeForInk(fonts, face, utf8, inkHeight);
    return size > 0 ? TextMask(fonts, face, utf8, size) : Mask{};
}

// Sides below 1 become 1, so the buffer is never empty. All zeros is fully transparent, and the
// cast makes the size product size_t before it can overflow int.
Canvas::Canvas(int w, int h)
    : w_(std::max(1, w)), h_(std::max(1, h)), px_(static_cast<std::size_t>(w_) * h_ * 4, 0.0f) {}

void Canvas::Blend(int x, int y, Rgba c, float coverage) {
    const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (a <= 0.0f) return;
    float* p = &px_[(static_cast<std::size_t>(y) * w_ + x) * 4];
    p[0] = c.r * a + p[0] * (1 - a);
    p[1] = c.g * a + p[1] * (1 - a);
    p[2] = c.b * a + p[2] * (1 - a);
    p[3] = a + p[3] * (1 - a);
}

void Canvas::Fill(const Distance& shape, const Shader& shader, float x0, float y0, float x1,
                  float y1) {
    // The box grows by a pixel on each side so that soft edges are not cut off, and is then
    // clipped to the canvas, which Blend relies on.
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    const int ix1 = std::min(w_, static_cast<int>(std::ceil(x1)) + 1);
    const int iy1 = std::min(h_, static_cast<int>(std::ceil(y1)) + 1);
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            // Turns distance into coverage over a one-pixel ramp: half a pixel inside is 1, on the
            // edge 0.5, half a pixel outside 0.
            const float cover = std::clamp(0.5f - shape(px, py), 0.0f, 1.0f);
            if (cover > 0.0f) Blend(x, y, shader(px, py), cover);
        }
}

float Canvas::RoundRectDistance(float px, float py, float x, float y, float w, float h,
                                float radius) {
    // A radius beyond half the shorter side is cut to that half, so oversized radii give a pill
    // shape.
    radius = std::min({radius, w / 2, h / 2});
    const float qx = std::abs(px - (x + w / 2)) - (w / 2 - radius);
    const float qy = std::abs(py - (y + h / 2)) - (h / 2 - radius);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    // For a 100 x 60 box at the origin with radius 10, the point (50, -5) has qy = 35 - 20 = 15
    // and yields 15 - 10 = 5 outside. The centre takes the min term instead: -20 - 10 = -30.
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

void Canvas::FillRoundRect(float x, float y, float w, float h, float radius, const Shader& shader) {
    Fill([=](float px, float py) { return RoundRectDistance(px, py, x, y, w, h, radius); }, shader,
         x, y, x + w, y + h);
}

void Canvas::FillRoundRect(float x, float y, float w, float h, float radius, Rgba colour) {
    FillRoundRect(x, y, w, h, radius, [colour](float, float) { return colour; });
}

void Canvas::StrokeRoundRect(float x, float y, float w, float h, float radius, float width,
                             Rgba colour) {
    Fill(
        [=](float px, float py) {
            const float d = RoundRectDistance(px, py, x, y, w, h, radius);
            // Folds the distance around the ring's middle. With width 4, d = 0 and d = -4 both
            // give 0, the ring's two edges, while d = -2 gives -2, so the ring lies wholly inside
            // the outline.
            return std::abs(d + width / 2) - width / 2;
        },
        [colour](float, float) { return colour; }, x, y, x + w, y + h);
}

namespace {

// Approximate distance to an ellipse: exact on the axes, close enough for edges elsewhere.
float EllipseDistance(float px, float py, float cx, float cy, float rx, float ry) {
    const float dx = (px - cx) / rx, dy = (py - cy) / ry;
    const float k = std::sqrt(dx * dx + dy * dy);
    // At the centre the gradient is zero and the division below would be 0 / 0, so the shorter
    // radius stands in for the depth.
    if (k == 0.0f) return -std::min(rx, ry);
    const float gx = dx / rx, gy = dy / ry;  // gradient of k, per pixel
    // Dividing by the gradient's length turns the relative k into pixels. For a circle of radius
    // 10 and a point 15 from its centre: 0.5 / 0.15 * 1.5 = 5.
    return (k - 1.0f) / std::sqrt(gx * gx + gy * gy) * k;
}

}  // namespace

void Canvas::FillEllipse(float cx, float cy, float rx, float ry, const Shader& shader) {
    Fill([=](float px, float py) { return EllipseDistance(px, py, cx, cy, rx, ry); }, shader,
         cx - rx, cy - ry, cx + rx, cy + ry);
}

void Canvas::StrokeEllipse(float cx, float cy, float rx, float ry, float width, Rgba colour) {
    Fill(
        [=](float px, float py) {
            const float d = EllipseDistance(px, py, cx, cy, rx, ry);
            return std::abs(d + width / 2) - width / 2;
        },
        [colour](float, float) { return colour; }, cx - rx, cy - ry, cx + rx, cy + ry);
}

void Canvas::DrawMask(const Mask& m, float cx, float cy, Rgba colour, bool upsideDown) {
    if (m.Empty()) return;
    // The corner is rounded to a whole pixel, so mask pixels map one to one and the text is not
    // blurred.
    const int ox = static_cast<int>(std::lround(cx - m.w / 2.0f));
    const int oy = static_cast<int>(std::lround(cy - m.h / 2.0f));
    for (int y = 0; y < m.h; ++y) {
        const int ty = oy + y;
        if (ty < 0 || ty >= h_) continue;
        for (int x = 0; x < m.w; ++x) {
            const int tx = ox + x;
            if (tx < 0 || tx >= w_) continue;
            // Upside down, the mask is read from its last pixel back, the same turn as Rotated180
            // without a copy: in a 3 x 2 mask the first pixel drawn is index 5.
            const std::size_t i = upsideDown
                                      ? static_cast<std::size_t>(m.h - 1 - y) * m.w + (m.w - 1 - x)
                                      : static_cast<std::size_t>(y) * m.w + x;
            Blend(tx, ty, colour, m.alpha[i] / 255.0f);
        }
    }
}

void Canvas::DrawMaskAt(const Mask& m, int left, int top, Rgba colour) {
    for (int y = 0; y < m.h; ++y) {
        const int ty = top + y;
        // Rows and columns off the canvas are skipped, so a mask may hang over any edge.
        if (ty < 0 || ty >= h_) continue;
        for (int x = 0; x < m.w; ++x) {
            const int tx = left + x;
            if (tx < 0 || tx >= w_) continue;
            const std::uint8_t a = m.alpha[static_cast<std::size_t>(y) * m.w + x];
            if (a != 0) Blend(tx, ty, colour, a / 255.0f);
        }
    }
}

SurfacePtr Canvas::ToSurface() const {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 32, SDL_PIXELFORMAT_RGBA32));
    if (!s) return s;
    for (int y = 0; y < h_; ++y) {
        // Rows are found by pitch, since SDL may pad them beyond four bytes per pixel.
        auto* row = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < w_; ++x) {
            const float* p = &px_[(static_cast<std::size_t>(y) * w_ + x) * 4];
            const float a = p[3];
            auto byte = [](float v) {
                return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
            };
            // Divides the alpha back out, because SDL's blending expects straight colour: red
            // stored as 0.5 at alpha 0.5 becomes 255 with alpha 128. Empty pixels are written as 0
            // to avoid dividing by zero.
            row[x * 4 + 0] = byte(a > 0 ? p[0] / a : 0);
            row[x * 4 + 1] = byte(a > 0 ? p[1] / a : 0);
            row[x * 4 + 2] = byte(a > 0 ? p[2] / a : 0);
            row[x * 4 + 3] = byte(a);
        }
    }
    return s;
}

}  // namespace vp::sdl
