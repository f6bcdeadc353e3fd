#include "backends/sdl/SceneRenderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <type_traits>

#include "backends/sdl/AssetFiles.h"
#include "engine/Log.h"
#include "engine/RichText.h"

namespace vp::sdl {

namespace {

constexpr Rgba kBars = Rgba::Bytes(8, 30, 22);
// Textures unused for this many frames are let go.
constexpr std::uint64_t kKeepFrames = 240;

Rgba ToRgba(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

Rgba Scaled(Rgba c, float k) {
    return {std::clamp(c.r * k, 0.f, 1.f), std::clamp(c.g * k, 0.f, 1.f),
            std::clamp(c.b * k, 0.f, 1.f), c.a};
}

float Luma(Rgba c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

Rgba Greyed(Rgba c) {
    const float l = Luma(c) * 0.8f + 0.1f;
    return Mix(c, Rgba{l, l, l, c.a}, 0.75f);
}

// Black or white, whichever reads better on the colour.
Rgba Contrast(Rgba c) {
    return Luma(c) > 0.6f ? Rgba::Bytes(20, 20, 20) : Rgba::Bytes(255, 255, 255);
}

TextAlign AlignOf(const Element& e) {
    if (e.Alignment() == "left") return TextAlign::Left;
    if (e.Alignment() == "right") return TextAlign::Right;
    return TextAlign::Center;
}

// Cache keys, appended piece by piece (GCC 12 warns falsely on chains of string +).
template <class... Parts>
std::string Key(const Parts&... parts) {
    std::string k;
    auto add = [&k](const auto& p) {
        if constexpr (std::is_arithmetic_v<std::decay_t<decltype(p)>>) {
            k.append(std::to_string(p));
        } else {
            k.append(p);
        }
        k.push_back('|');
    };
    (add(parts), ...);
    return k;
}

std::string ColourKey(Rgba c) {
    const SDL_Color s = ToSdl(c);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02x%02x%02x%02x", s.r, s.g, s.b, s.a);
    return buf;
}

// A blink: 1.2 pulses a second between full and faint.
float Pulse(double seconds) {
    return 0.5f + 0.5f * static_cast<float>(std::cos(seconds * 2 * std::numbers::pi * 1.2));
}

TexturePtr ToTexture(SDL_Renderer* r, SurfacePtr s) {
    if (!s) return nullptr;
    TexturePtr t(SDL_CreateTextureFromSurface(r, s.get()));
    if (t) SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
    return t;
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, FontCache& fonts)
    : renderer_(renderer), fonts_(fonts), layout_(fonts), cardArt_(fonts), painter_(renderer) {}

Quad SceneRenderer::QuadOf(const Element& e) const {
    const Transform2D t = e.WorldTransform();
    const Vec2 size = e.Size();
    auto px = [&](Vec2 local) {
        const Vec2 p = t.Apply(local);
        return SDL_FPoint{viewport_.PixelX(p.x), viewport_.PixelY(p.y)};
    };
    return {{{px({0, size.y}), px({size.x, size.y}), px({size.x, 0}), px({0, 0})}}};
}

Rgba SceneRenderer::Shade(Rgba c, const Look& look) const {
    Rgba out = Scaled(c, look.brightness);
    out.a = c.a * look.alpha;
    return out;
}

SDL_Texture* SceneRenderer::Lookup(const std::string& key) {
    const auto it = cache_.find(key);
    if (it == cache_.end()) return nullptr;
    it->second.lastFrame = frame_;
    return it->second.texture.get();
}

SDL_Texture* SceneRenderer::Remember(const std::string& key, TexturePtr texture) {
    SDL_Texture* raw = texture.get();
    cache_[key] = Cached{std::move(texture), frame_};
    return raw;
}

void SceneRenderer::Evict() {
    if (frame_ % 60 != 0) return;
    for (auto it = cache_.begin(); it != cache_.end();)
        it = frame_ - it->second.lastFrame > kKeepFrames ? cache_.erase(it) : std::next(it);
}

SDL_Texture* SceneRenderer::TextTexture(const std::string& text, Rgba colour, float fontPixels,
                                        int width, int height, TextAlign align) {
    if (width <= 0 || height <= 0 || text.empty()) return nullptr;
    const std::string key = Key("T", width, height, std::lround(fontPixels * 4),
                                static_cast<int>(align), ColourKey(colour), text);
    if (SDL_Texture* t = Lookup(key)) return t;
    std::vector<StyledRun> runs;
    for (const TextRun& r : RichText::Parse(text))
        runs.push_back({r.text, r.color ? ToRgba(*r.color) : colour, r.bold, r.italic});
    return Remember(key,
                    ToTexture(renderer_, layout_.Render(runs, {width, height, fontPixels, align})));
}

TexturePtr SceneRenderer::SpinnerTexture(int size) {
    // Twelve rounded spokes, fading round the circle: turned by the element, it spins.
    Canvas c(size, size);
    const float centre = size / 2.0f;
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) / 12 * 2 * std::numbers::pi_v<float>;
        const float dx = std::sin(a), dy = -std::cos(a);
        const float r0 = size * 0.22f, r1 = size * 0.45f, half = size * 0.045f;
        const Rgba col{1, 1, 1, 0.15f + 0.85f * (1 - i / 12.0f)};
        c.Fill(
            [=](float x, float y) {
                // Distance to the spoke's segment, less its half width.
                const float px = x - centre, py = y - centre;
                const float t = std::clamp(px * dx + py * dy, r0, r1);
                return std::hypot(px - dx * t, py - dy * t) - half;
            },
            [col](float, float) { return col; }, 0, 0, static_cast<float>(size),
            static_cast<float>(size));
    }
    return ToTexture(renderer_, c.ToSurface());
}

SDL_Texture* SceneRenderer::PictureTexture(const std::string& name, int width, int height) {
    if (name.empty()) return nullptr;
    if (CardArt::IsCardPicture(name)) {
        if (width < 4 || height < 4) return nullptr;
        const std::string key = Key("C", width, height, name);
        if (SDL_Texture* t = Lookup(key)) return t;
        return Remember(key, ToTexture(renderer_, cardArt_.Render(name, width, height)));
    }
    if (name == "Spinner") {
        const int size = std::clamp(std::max(width, height), 8, 512);
        const std::string key = Key("S", size);
        if (SDL_Texture* t = Lookup(key)) return t;
        return Remember(key, SpinnerTexture(size));
    }
    const std::string key = Key("F", name);
    if (SDL_Texture* t = Lookup(key)) return t;
    if (std::find(missingPictures_.begin(), missingPictures_.end(), name) != missingPictures_.end())
        return nullptr;
    const std::string file = FindAsset("pictures", name + ".png");
    SurfacePtr s(file.empty() ? nullptr : IMG_Load(file.c_str()));
    if (!s) {
        missingPictures_.push_back(name);
        std::string why = "picture \"";
        why.append(name).append("\" not found");
        if (file.empty()) {
            why.append(" (no ").append(name).append(".png in the assets' pictures)");
        } else {
            why.append(": ").append(IMG_GetError());
        }
        Log::Warning(why.append("; drawn as its colour"));
        return nullptr;
    }
    // Kept for the run: file pictures are few and drawn often.
    TexturePtr t = ToTexture(renderer_, std::move(s));
    SDL_Texture* raw = t.get();
    cache_[key] = Cached{std::move(t), ~std::uint64_t{0} >> 1};
    return raw;
}

void SceneRenderer::Draw(const Engine& engine, const Viewport& viewport, double seconds) {
    viewport_ = viewport;
    seconds_ = seconds;
    ++frame_;
    const SDL_Color bars = ToSdl(kBars);
    SDL_SetRenderDrawColor(renderer_, bars.r, bars.g, bars.b, 255);
    SDL_RenderClear(renderer_);
    if (const Screen* screen = engine.CurrentScreen()) DrawTree(screen->Root(), {});
    DrawTree(engine.Surviving(), {});
    Evict();
}

void SceneRenderer::DrawTree(const Element& e, Look look) {
    if (!e.ActiveSelf()) return;
    const bool blinking = e.GetFlag("isBlinking");
    const bool button = e.Kind() == ElementKind::Button;
    float glow = 0;
    if (blinking && button) {
        glow = Pulse(seconds_);
    } else if (blinking) {
        look.alpha *= 0.3f + 0.7f * Pulse(seconds_);
    }
    const Rgba colour = ToRgba(e.GetColor());
    const Vec2 size = e.Size();
    if (size.x > 0 && size.y > 0 && look.alpha > 0) {
        const Quad q = QuadOf(e);
        switch (e.Kind()) {
            case ElementKind::Plain:
                break;
            case ElementKind::Text:
                DrawText(e, q, look, colour);
                break;
            case ElementKind::Picture:
                DrawPicture(e, q, look);
                break;
            case ElementKind::Button:
                DrawButton(e, q, look, glow);
                break;
            case ElementKind::Toggle:
                DrawToggle(e, q, look);
                break;
            case ElementKind::ChoiceList:
                DrawChoice(e, q, look);
                break;
        }
    }
    // Whatever sits on a disabled control is greyed with it.
    if ((button || e.Kind() == ElementKind::Toggle || e.Kind() == ElementKind::ChoiceList) &&
        !e.Interactable()) {
        look.brightness *= 0.55f;
        look.alpha *= 0.8f;
    }
    for (std::size_t i = 0; i < e.ChildCount(); ++i) DrawTree(e.Child(i), look);
}

void SceneRenderer::DrawText(const Element& e, const Quad& q, Look look, Rgba colour) {
    if (e.Text().empty() || colour.a <= 0) return;
    const Vec2 size = e.Size();
    const int w = static_cast<int>(std::lround(size.x * viewport_.scale));
    const int h = static_cast<int>(std::lround(size.y * viewport_.scale));
    const Rgba opaque{colour.r, colour.g, colour.b, 1};
    SDL_Texture* t =
        TextTexture(e.Text(), opaque, e.FontSize() * viewport_.scale, w, h, AlignOf(e));
    Rgba tint{look.brightness, look.brightness, look.brightness, colour.a * look.alpha};
    painter_.Texture(q, t, tint);
}

void SceneRenderer::DrawPicture(const Element& e, const Quad& q, Look look) {
    const Rgba colour = Shade(ToRgba(e.GetColor()), look);
    const Vec2 size = e.Size();
    const int w = static_cast<int>(std::lround(size.x * viewport_.scale));
    const int h = static_cast<int>(std::lround(size.y * viewport_.scale));
    if (SDL_Texture* t = PictureTexture(e.Picture(), w, h)) {
        painter_.Texture(q, t, colour);
    } else {
        painter_.Fill(q, colour);
    }
}

void SceneRenderer::DrawButton(const Element& e, const Quad& q, Look look, float glow) {
    Rgba base = ToRgba(e.GetColor());
    const float alpha = base.a;
    const bool enabled = e.Interactable();
    const bool down = enabled && pressed_ == &e;
    if (!enabled) base = Greyed(base);
    if (down) base = Scaled(base, 0.78f);
    if (glow > 0) base = Mix(base, Rgba{1, 1, 0.85f, base.a}, 0.35f * glow);
    const float h = std::min(q.Height(), q.Width());
    const float radius = std::min(h * 0.24f, 22 * viewport_.scale);
    const float border = std::max(1.5f, h * 0.045f);
    const float lift = down ? 0 : std::max(1.0f, h * 0.05f);

    auto shade = [&](Rgba c, float a = 1) {
        Rgba out = Shade(c, look);
        out.a = alpha * a * look.alpha * (enabled ? 1.0f : 0.85f);
        return out;
    };
    if (glow > 0) {
        const float g = 0.45f * glow;
        const Quad halo = q.Inset(-h * 0.12f);
        painter_.FillRounded(halo, radius + h * 0.12f, shade(Rgba::Bytes(255, 236, 140), g));
    }
    // Shadow under the key, then its rim and its face.
    Quad shadow = q;
    for (auto& p : shadow.p) p.y += lift;
    painter_.FillRounded(shadow, radius, shade(Rgba{0, 0, 0, 1}, 0.35f));
    painter_.FillRounded(q, radius, shade(Scaled(base, 0.5f)));
    const Quad face = q.Inset(border);
    painter_.FillRounded(face, radius - border, shade(Mix(base, Rgba{1, 1, 1, 1}, 0.28f)),
                         shade(Scaled(base, 0.82f)));
    // A soft gloss over the upper half.
    painter_.FillRounded(face.Sub(0.02f, 0.02f, 0.98f, 0.5f), radius - border,
                         shade(Rgba{1, 1, 1, 1}, 0.22f), shade(Rgba{1, 1, 1, 1}, 0.04f));
    if (!e.Text().empty()) {
        Rgba text = Contrast(base);
        text.a = 1;
        const Vec2 size = e.Size();
        SDL_Texture* t =
            TextTexture(e.Text(), text, e.FontSize() * viewport_.scale,
                        static_cast<int>(std::lround(size.x * viewport_.scale)),
                        static_cast<int>(std::lround(size.y * viewport_.scale)), AlignOf(e));
        painter_.Texture(q, t, Rgba{look.brightness, look.brightness, look.brightness, alpha});
    }
}

void SceneRenderer::DrawToggle(const Element& e, const Quad& q, Look look) {
    Rgba base = ToRgba(e.GetColor());
    if (!e.Interactable()) base = Greyed(base);
    if (!e.IsOn()) base = Scaled(base, 0.7f);
    const float h = std::min(q.Height(), q.Width());
    const float radius = std::min(h * 0.22f, 18 * viewport_.scale);
    painter_.FillRounded(q, radius, Shade(Scaled(base, 0.55f), look));
    const Quad face = q.Inset(std::max(1.5f, h * 0.04f));
    painter_.FillRounded(face, radius, Shade(Mix(base, Rgba{1, 1, 1, 1}, 0.18f), look),
                         Shade(Scaled(base, 0.85f), look));
    // The check box: a white square at the left, with a tick when on.
    const float box = q.Height() * 0.56f;
    const float u0 = (q.Height() * 0.22f) / std::max(1.0f, q.Width());
    const float u1 = u0 + box / std::max(1.0f, q.Width());
    const Quad square = q.Sub(u0, 0.22f, u1, 0.78f);
    painter_.FillRounded(square, box * 0.2f, Shade(Rgba::Bytes(40, 40, 40), look));
    painter_.FillRounded(square.Inset(std::max(1.0f, box * 0.08f)), box * 0.16f,
                         Shade(Rgba::Bytes(250, 250, 245), look));
    if (e.IsOn()) {
        const int px = static_cast<int>(std::lround(box));
        SDL_Texture* tick =
            TextTexture("\u2714", Rgba::Bytes(24, 140, 40), box * 0.9f, px, px, TextAlign::Center);
        painter_.Texture(square, tick, Shade(Rgba{1, 1, 1, 1}, look));
    }
    if (!e.Text().empty()) {
        const Vec2 size = e.Size();
        SDL_Texture* t =
            TextTexture(e.Text(), Contrast(base), e.FontSize() * viewport_.scale,
                        static_cast<int>(std::lround(size.x * viewport_.scale)),
                        static_cast<int>(std::lround(size.y * viewport_.scale)), AlignOf(e));
        painter_.Texture(q, t, Shade(Rgba{1, 1, 1, 1}, look));
    }
}

void SceneRenderer::DrawChoice(const Element& e, const Quad& q, Look look) {
    Rgba base = ToRgba(e.GetColor());
    if (!e.Interactable()) base = Greyed(base);
    if (pressed_ == &e) base = Scaled(base, 0.8f);
    const float h = std::min(q.Height(), q.Width());
    const float radius = std::min(h * 0.2f, 16 * viewport_.scale);
    painter_.FillRounded(q, radius, Shade(Scaled(base, 0.5f), look));
    painter_.FillRounded(q.Inset(std::max(1.5f, h * 0.04f)), radius,
                         Shade(Mix(base, Rgba{1, 1, 1, 1}, 0.15f), look),
                         Shade(Scaled(base, 0.85f), look));
    const Vec2 size = e.Size();
    const int w = static_cast<int>(std::lround(size.x * viewport_.scale));
    const int hp = static_cast<int>(std::lround(size.y * viewport_.scale));
    const float arrowShare = std::min(0.3f, size.y / std::max(1.0f, size.x));
    const Rgba text = Contrast(base);
    // The chosen option, left in the box, and the arrow at its right end.
    const int textW = static_cast<int>(w * (1 - arrowShare)) - static_cast<int>(hp * 0.3f);
    SDL_Texture* option = TextTexture(e.SelectedOption(), text, e.FontSize() * viewport_.scale,
                                      std::max(1, textW), hp, TextAlign::Left);
    const float padU = hp * 0.3f / std::max(1, w);
    painter_.Texture(q.Sub(padU, 0, padU + static_cast<float>(textW) / std::max(1, w), 1), option,
                     Shade(Rgba{1, 1, 1, 1}, look));
    const int aw = std::max(1, static_cast<int>(w * arrowShare));
    SDL_Texture* arrow = TextTexture("\u25BC", text, hp * 0.4f, aw, hp, TextAlign::Center);
    painter_.Texture(q.Sub(1 - arrowShare, 0, 1, 1), arrow, Shade(Rgba{1, 1, 1, 1}, look));
}

}  // namespace vp::sdl
