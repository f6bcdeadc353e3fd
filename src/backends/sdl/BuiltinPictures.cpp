/*
 * Paints named pictures in greys onto a Canvas and hands them out as SDL surfaces. Render checks
 * the name and size, picks one painter by name and converts the finished canvas. HollowBand,
 * OpaqueInside and Lines draw nothing: they describe the same geometry so that a caller can take
 * shortcuts. They share formulas or constants with the painters, so a changed line width or corner
 * radius has to be changed on both sides.
 */
#include "backends/sdl/BuiltinPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "backends/sdl/Canvas.h"

namespace vp::sdl {

namespace {

Rgba Grey(float v, float a = 1) {
    return {v, v, v, a};
}

Canvas::Shader Flat(Rgba c) {
    return [c](float, float) { return c; };
}

// Blends from top at y0 to bottom at y1 and holds the end colours beyond them. The divisor is at
// least 1, so a span of zero height does not divide by zero.
Canvas::Shader Vertical(Rgba top, Rgba bottom, float y0, float y1) {
    return [=](float, float y) {
        return Mix(top, bottom, std::clamp((y - y0) / std::max(1.0f, y1 - y0), 0.f, 1.f));
    };
}

// A cheap, repeatable hash noise in -1..1 for the felt's grain.
float Grain(int x, int y) {
    // The arithmetic is unsigned, so overflow wraps in a defined way and a pixel gets the same
    // grain on every run.
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // The low 16 bits run from 0 to 65535; dividing by 32767.5 gives 0..2, and subtracting 1
    // centres that on zero.
    return static_cast<float>(h & 0xffff) / 32767.5f - 1.0f;
}

void TableBackground(Canvas& c) {
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    // A constant distance of -1 means "inside" everywhere, so the shader covers every pixel fully
    // with no soft edge.
    c.Fill([](float, float) { return -1.0f; },
           [=](float x, float y) {
               // A light over the middle of the table, fading to the edges.
               const float dx = (x - w * 0.5f) / w, dy = (y - h * 0.45f) / h;
               // In a bottom corner dx is 0.5 and dy 0.55, so the squares sum to 0.5525, times 1.6
               // is 0.884, and the light falls to about 0.51. The min keeps it from ever dropping
               // below 0.45.
               const float light = 1.0f - 0.55f * std::min(1.0f, 1.6f * (dx * dx + dy * dy));
               const float grain = 0.035f * Grain(static_cast<int>(x), static_cast<int>(y));
               return Grey(std::clamp(light + grain, 0.0f, 1.0f));
           },
           0, 0, w, h);
}

// The radius is a share of the shorter side. OpaqueInside repeats these shares for the panels
// Render draws, so the two must agree. A rim of 0 leaves the plain gradient.
void Panel(Canvas& c, float radiusShare, float rim) {
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    const float r = radiusShare * std::min(w, h);
    c.FillRoundRect(0, 0, w, h, r, Vertical(Grey(1.0f), Grey(0.72f), 0, h));
    if (rim > 0) {
        c.StrokeRoundRect(0, 0, w, h, r, rim, Grey(1.0f, 0.9f));
        // A fainter second line, inset by 1.6 rims; its radius shrinks by the same inset so that
        // both curves stay concentric.
        c.StrokeRoundRect(rim * 1.6f, rim * 1.6f, w - rim * 3.2f, h - rim * 3.2f,
                          std::max(0.0f, r - rim * 1.6f), std::max(1.0f, rim * 0.5f),
                          Grey(0.55f, 0.6f));
    }
}

// Shared by Frame and HollowBand, so the reported band follows the drawn line. The minimum of 2
// pixels takes over when the shorter side is under about 182.
float FrameLine(float w, float h) {
    return std::max(2.0f, std::min(w, h) * 0.011f);
}

void Frame(Canvas& c) {
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    const float line = FrameLine(w, h);
    const float r = std::min(w, h) * 0.035f;
    c.StrokeRoundRect(0, 0, w, h, r, line, Grey(1.0f));
    const float in = line * 2.0f;
    c.StrokeRoundRect(in, in, w - 2 * in, h - 2 * in, std::max(0.0f, r - in),
                      std::max(1.0f, line * 0.45f), Grey(0.8f, 0.9f));
}

// Shared by Columns and Lines, so the picture and the fills that can replace it have the same
// width.
float ColumnLine(float w) {
    return std::max(1.5f, w * 0.006f);
}

void Columns(Canvas& c) {
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    const float line = ColumnLine(w);
    for (int i = 1; i < 5; ++i) {
        // Each line is centred on its fifth of the width: at w = 500 the line is 3 wide and the
        // first starts at 100 - 1.5 = 98.5.
        const float x = w * i / 5.0f - line / 2;
        c.FillRoundRect(x, 0, line, h, 0, Grey(1.0f, 0.85f));
    }
}

void Divider(Canvas& c) {
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    c.FillRoundRect(0, 0, w, h, 0, Vertical(Grey(1.0f), Grey(0.85f), 0, h));
}

// The highlight over a row: a light wash with a bright rim; the end rows' marks are rounded
// on the side where the paytable's frame rounds.
void Marker(Canvas& c, bool roundTop, bool roundBottom) {
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    const float rim = std::max(2.0f, h * 0.07f);
    const float r = std::min(h * 0.45f, w * 0.03f);
    // Rounding one side only: draw the rounded shape taller and let the canvas cut it.
    const float y0 = roundTop ? 0.0f : -r * 2;
    // Extending by 2r puts the unwanted corners wholly off the canvas. With w = 600 and h = 40, r
    // is 18 and an extended top starts at -36, so its arcs end at -18 and the sides are already
    // straight at row 0.
    const float y1 = roundBottom ? h : h + r * 2;
    c.FillRoundRect(0, y0, w, y1 - y0, r, Grey(1.0f, 0.28f));
    c.StrokeRoundRect(0, y0, w, y1 - y0, r, rim, Grey(1.0f, 1.0f));
    // On an extended side the outline's flat edge lies off the canvas, so the rim is drawn again
    // as a straight bar along the visible edge.
    if (!roundTop) c.FillRoundRect(0, 0, w, rim, 0, Grey(1.0f));
    if (!roundBottom) c.FillRoundRect(0, h - rim, w, rim, 0, Grey(1.0f));
}

// A radius of half the height makes the ends semicircles. The translucent gloss covers only the
// upper half, and the outline comes last so that the gloss cannot wash it out.
void Banner(Canvas& c) {
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    const float r = h * 0.5f;
    c.FillRoundRect(0, 0, w, h, r, Vertical(Grey(1.0f), Grey(0.7f), 0, h));
    c.FillRoundRect(h * 0.2f, h * 0.08f, w - h * 0.4f, h * 0.42f, r * 0.8f,
                    Vertical(Grey(1.0f, 0.45f), Grey(1.0f, 0.05f), h * 0.08f, h * 0.5f));
    c.StrokeRoundRect(0, 0, w, h, r, std::max(1.5f, h * 0.06f), Grey(0.5f, 0.8f));
}

// A recessed bar for a figure (the cash): darker at its top edge, as if set into the table.
void InsetBar(Canvas& c) {
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    const float r = std::min(w, h) * 0.3f;
    c.FillRoundRect(0, 0, w, h, r, Vertical(Grey(0.55f), Grey(1.0f), 0, h));
    // The lighter inner bar starts 0.12h down but ends 0.06h above the bottom, so more of the dark
    // outer shape shows at the top.
    c.FillRoundRect(h * 0.06f, h * 0.12f, w - h * 0.12f, h * 0.82f, r * 0.85f,
                    Vertical(Grey(0.8f), Grey(1.0f), h * 0.12f, h * 0.94f));
}

// A small tag (NEW): a glossy rounded label.
void Badge(Canvas& c) {
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    const float r = std::min(w, h) * 0.22f;
    c.FillRoundRect(0, 0, w, h, r, Vertical(Grey(1.0f), Grey(0.75f), 0, h));
    c.FillRoundRect(w * 0.06f, h * 0.08f, w * 0.88f, h * 0.4f, r * 0.7f,
                    Vertical(Grey(1.0f, 0.4f), Grey(1.0f, 0.05f), h * 0.08f, h * 0.48f));
}

void Spinner(Canvas& c) {
    const float size = static_cast<float>(std::min(c.Width(), c.Height()));
    const float cx = c.Width() / 2.0f, cy = c.Height() / 2.0f;
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) / 12 * 2 * std::numbers::pi_v<float>;
        // The y axis points down, so spoke 0 points straight up and the following ones go
        // clockwise.
        const float dx = std::sin(a), dy = -std::cos(a);
        const float r0 = size * 0.22f, r1 = size * 0.45f, half = size * 0.045f;
        // Opacity falls with each spoke: 1.0 for the first, 0.575 for i = 6 and about 0.22 for the
        // last.
        const Rgba col = Grey(1.0f, 0.15f + 0.85f * (1 - i / 12.0f));
        c.Fill(
            [=](float x, float y) {
                // Distance to the spoke's segment, less its half width.
                const float px = x - cx, py = y - cy;
                // The pixel's projection on the spoke's direction, held between r0 and r1, gives
                // the nearest point of the segment. Beyond the ends this measures from the end
                // point, which rounds the spoke's tips.
                const float t = std::clamp(px * dx + py * dy, r0, r1);
                return std::hypot(px - dx * t, py - dy * t) - half;
            },
            Flat(col), 0, 0, static_cast<float>(c.Width()), static_cast<float>(c.Height()));
    }
}

}  // namespace

// Render refuses names that are not in this list, so a new picture needs an entry here as well as
// a branch there. An entry without a branch would come out as a fully transparent surface.
const std::vector<std::string_view>& BuiltinPictures::Names() {
    static const std::vector<std::string_view> names = {"TableBackground", "PaytableBackground",
                                                        "PaytableFrame",   "PaytableColumns",
                                                        "PaytableDivider", "RowMarker",
                                                        "RowMarkerTop",    "RowMarkerBottom",
                                                        "Banner",          "TrainerPanel",
                                                        "PopupPanel",      "Spinner",
                                                        "CashBar",         "Badge",
                                                        "Splash"};
    return names;
}

bool BuiltinPictures::Has(std::string_view name) {
    const auto& n = Names();
    return std::find(n.begin(), n.end(), name) != n.end();
}

// The inner line ends at about 2.5 line widths from the edge, inside the 3.5 counted here. At 100
// x 100 the line is 2 pixels, so the band is max(7, 3.85) = 7.
int BuiltinPictures::HollowBand(std::string_view name, int w, int h) {
    if (name != "PaytableFrame") return 0;
    const float r = std::min(w, h) * 0.035f;
    // The corners' rounding reaches in further than the lines.
    return static_cast<int>(std::ceil(
        std::max(FrameLine(static_cast<float>(w), static_cast<float>(h)) * 3.5f, r * 1.1f)));
}

int BuiltinPictures::OpaqueInside(std::string_view name, int w, int h) {
    float share = 0;
    if (name == "PaytableBackground") share = 0.035f;
    if (name == "PopupPanel") share = 0.06f;
    if (name == "TrainerPanel") share = 0.16f;
    if (share == 0) return 0;
    // Rounded up, plus one pixel for the soft edge of the corners: a PopupPanel of 400 x 310 gives
    // 18.6, then 19, then 20.
    return static_cast<int>(std::ceil(share * std::min(w, h))) + 1;
}

// The width is raised to at least 1 before it divides. At w = 500 the first column line is (0.197,
// 0.006), which scales back to the 98.5 and 3 that Columns draws.
std::vector<std::pair<float, float>> BuiltinPictures::Lines(std::string_view name, int w) {
    std::vector<std::pair<float, float>> lines;
    const float fw = static_cast<float>(std::max(1, w));
    if (name == "PaytableColumns") {
        const float line = ColumnLine(fw) / fw;
        for (int i = 1; i < 5; ++i) lines.emplace_back(i / 5.0f - line / 2, line);
    } else if (name == "PaytableDivider") {
        lines.emplace_back(0.0f, 1.0f);
    }
    return lines;
}

SurfacePtr BuiltinPictures::Render(std::string_view name, int w, int h) {
    // The upper bound also limits memory: a canvas holds four floats, 16 bytes, per pixel, so 8192
    // x 8192 already takes 1 GiB.
    if (!Has(name) || w < 1 || h < 1 || w > 8192 || h > 8192) return nullptr;
    Canvas c(w, h);
    if (name == "TableBackground" || name == "Splash") {
        // The start-up cover is the empty table, in the colour its element gives.
        TableBackground(c);
    } else if (name == "PaytableBackground") {
        Panel(c, 0.035f, 0);
    } else if (name == "PaytableFrame") {
        Frame(c);
    } else if (name == "PaytableColumns") {
        Columns(c);
    } else if (name == "PaytableDivider") {
        Divider(c);
    } else if (name == "RowMarker") {
        Marker(c, false, false);
    } else if (name == "RowMarkerTop") {
        Marker(c, true, false);
    } else if (name == "RowMarkerBottom") {
        Marker(c, false, true);
    } else if (name == "Banner") {
        Banner(c);
    } else if (name == "TrainerPanel") {
        Panel(c, 0.16f, std::max(1.5f, std::min(w, h) * 0.03f));
    } else if (name == "PopupPanel") {
        Panel(c, 0.06f, std::max(2.0f, std::min(w, h) * 0.012f));
    } else if (name == "Spinner") {
        Spinner(c);
    } else if (name == "CashBar") {
        InsetBar(c);
    } else if (name == "Badge") {
        Badge(c);
    }
    return c.ToSurface();
}

}  // namespace vp::sdl
