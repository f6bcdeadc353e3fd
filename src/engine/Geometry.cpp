/*
 * Does the arithmetic of 2D affine maps and turns colour text into four channels. Maps are built
 * by Translate and RotateScale, chained with the product and undone by Inverse. Color::Parse
 * brings both hex digits and names to one packed number, which FromRgba unpacks.
 */
#include "engine/Geometry.h"

#include <array>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

namespace vp {

// The product applies o first, then this map. Translate by (10, 0) times a scale of 2 takes (1, 0)
// to (2, 0), then to (12, 0).
Transform2D Transform2D::operator*(const Transform2D& o) const {
    return {a * o.a + c * o.b,         b * o.a + d * o.b,         a * o.c + c * o.d,
            b * o.c + d * o.d,         a * o.tx + c * o.ty + tx,  b * o.tx + d * o.ty + ty};
}

Transform2D Transform2D::Inverse() const {
    const float det = a * d - b * c;
    // A map that flattens the plane has no inverse, and dividing by its determinant would give
    // infinities or NaN; only the translation is undone then.
    if (std::fabs(det) < 1e-12f) return {1, 0, 0, 1, -tx, -ty};
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Transform2D Transform2D::Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }

// Scales first, then turns counter-clockwise with y upwards: 90 degrees with scale (2, 1) takes
// (1, 0) to about (0, 2).
Transform2D Transform2D::RotateScale(float degrees, Vec2 scale) {
    if (degrees == 0.0f) return {scale.x, 0, 0, scale.y, 0, 0};
    const float rad = degrees * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, 0, 0};
}

namespace {

struct NamedColor {
    std::string_view name;
    unsigned rgba;
};

// Names must be lower case, since Parse lowers the text before comparing. Values are packed as
// rrggbbaa.
constexpr std::array<NamedColor, 24> kNames{{
    {"aqua", 0x00ffffff},      {"black", 0x000000ff},     {"blue", 0x0000ffff},
    {"brown", 0xa52a2aff},     {"clear", 0x00000000},     {"cyan", 0x00ffffff},
    {"darkblue", 0x0000a0ff},  {"fuchsia", 0xff00ffff},   {"gray", 0x808080ff},
    {"green", 0x008000ff},     {"grey", 0x808080ff},      {"lightblue", 0xadd8e6ff},
    {"lime", 0x00ff00ff},      {"magenta", 0xff00ffff},   {"maroon", 0x800000ff},
    {"navy", 0x000080ff},      {"olive", 0x808000ff},     {"orange", 0xffa500ff},
    {"purple", 0x800080ff},    {"red", 0xff0000ff},       {"silver", 0xc0c0c0ff},
    {"teal", 0x008080ff},      {"white", 0xffffffff},     {"yellow", 0xffff00ff},
}};

Color FromRgba(unsigned v) {
    return {static_cast<float>((v >> 24) & 0xff) / 255.0f,
            static_cast<float>((v >> 16) & 0xff) / 255.0f,
            static_cast<float>((v >> 8) & 0xff) / 255.0f, static_cast<float>(v & 0xff) / 255.0f};
}

}  // namespace

std::optional<Color> Color::Parse(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text.front() == '#') {
        const std::string_view hex = text.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        unsigned v = 0;
        for (char ch : hex) {
            // The cast matters: a negative char passed to isxdigit is undefined behaviour.
            if (!std::isxdigit(static_cast<unsigned char>(ch))) return std::nullopt;
            const int d = std::isdigit(static_cast<unsigned char>(ch))
                              ? ch - '0'
                              : std::tolower(static_cast<unsigned char>(ch)) - 'a' + 10;
            v = v * 16 + static_cast<unsigned>(d);
        }
        // Six digits carry no alpha, so an opaque one is appended: ff8000 becomes ff8000ff.
        if (hex.size() == 6) v = (v << 8) | 0xffu;
        return FromRgba(v);
    }
    std::string lower(text);
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (const auto& n : kNames)
        if (n.name == lower) return FromRgba(n.rgba);
    return std::nullopt;
}

}  // namespace vp
