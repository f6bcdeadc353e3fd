/*
 * Draws the engine's elements through Painter. DrawTree walks the current screen and then the
 * surviving elements, hands a Look (alpha and brightness) down to children and calls a routine for
 * the element's kind. Pictures, keys, halos and texts are rendered once per look and kept in
 * caches aged by frame_. When a static layer is kept and something blinks, Draw paints what
 * precedes the first blinking element into a texture and repeats only the rest over it. Draw sets
 * the viewport, time and split that the helpers read, so it must come first.
 */
#include "backends/sdl/SceneRenderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <type_traits>

#include "backends/sdl/AssetFiles.h"
#include "backends/sdl/BuiltinPictures.h"
#include "engine/Log.h"
#include "engine/RichText.h"

namespace vp::sdl {

namespace {

constexpr Rgba kBars = Rgba::Bytes(8, 30, 22);
// Textures unused for this many frames are let go: texts soon (a counting WIN text makes a new
// one each step), the looks of pictures and keys after minutes, file pictures never.
constexpr std::uint64_t kTextFrames = 240;
// 36000 frames, ten minutes at 60 frames a second.
constexpr std::uint64_t kLookFrames = 60 * 600;
// A marker rather than an age: Evict tests for it before it compares frames.
constexpr std::uint64_t kForever = ~std::uint64_t{0};

Rgba ToRgba(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

Rgba Scaled(Rgba c, float k) {
    return {std::clamp(c.r * k, 0.f, 1.f), std::clamp(c.g * k, 0.f, 1.f),
            std::clamp(c.b * k, 0.f, 1.f), c.a};
}

// The weights add up to 1, so white gives 1 and black 0.
float Luma(Rgba c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

Rgba Greyed(Rgba c) {
    // The grey is squeezed into 0.1 to 0.9, so black turns slightly lighter and white slightly
    // darker. Three quarters of it are mixed in, which leaves a hint of the colour.
    const float l = Luma(c) * 0.8f + 0.1f;
    return Mix(c, Rgba{l, l, l, c.a}, 0.75f);
}

// Black or white, whichever reads better on the colour.
Rgba Contrast(Rgba c) {
    // Pure green has a luma of 0.587 and still gets white; yellow, at 0.886, gets the near-black.
    return Luma(c) > 0.6f ? Rgba::Bytes(20, 20, 20) : Rgba::Bytes(255, 255, 255);
}

TextAlign AlignOf(const Element& e) {
    if (e.Alignment() == "left") return TextAlign::Left;
    if (e.Alignment() == "right") return TextAlign::Right;
    // An empty or unknown alignment is centred.
    return TextAlign::Center;
}

// The largest picture made for one element, per side: a screen file asking for more (a typo, a
// huge scale) gets its pictures at this size, stretched, rather than gigabytes of canvas.
constexpr int kMaxPixels = 2048;

// Pixels of a length in layout units; 0 for what cannot be drawn (negative, not a number).
int PixelsOf(float layoutUnits, float scale) {
    const float px = layoutUnits * scale;
    if (!std::isfinite(px) || px <= 0) return 0;
    // The cap comes before the rounding so that the result fits an int. Lengths under half a pixel
    // round to 0 and count as not drawable.
    return static_cast<int>(std::lround(std::min(px, 1.0e6f)));
}

// Keeps a picture's size within kMaxPixels, its shape kept.
void Fit(int& w, int& h) {
    const int longest = std::max(w, h);
    if (longest <= kMaxPixels) return;
    // Multiplied as long long, since 1000000 * 2048 overflows an int. A 4096 x 1024 picture
    // becomes 2048 x 512, and a very thin one keeps at least one pixel.
    w = std::max(1, static_cast<int>(static_cast<long long>(w) * kMaxPixels / longest));
    h = std::max(1, static_cast<int>(static_cast<long long>(h) * kMaxPixels / longest));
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
        // The mark after each part keeps 1, 23 apart from 12, 3. Callers put names and texts last,
        // so a mark inside them cannot be mistaken for a field border.
        k.push_back('|');
    };
    (add(parts), ...);
    return k;
}

// Goes through bytes, so colours that look the same after rounding share one texture.
std::string ColourKey(Rgba c) {
    const SDL_Color s = ToSdl(c);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02x%02x%02x%02x", s.r, s.g, s.b, s.a);
    return buf;
}

// A blink: 1.2 pulses a second between full and faint.
float Pulse(double seconds) {
    // Runs from 1 at second 0 down to 0 after about 0.42 seconds and back.
    return 0.5f + 0.5f * static_cast<float>(std::cos(seconds * 2 * std::numbers::pi * 1.2));
}

// The picture in the colour it is drawn in, so that drawing needs no colour modulation (slow in
// the software renderer). Straight alpha; false when the surface cannot be read.
SurfacePtr Baked(SurfacePtr s, Rgba colour, bool& opaque) {
    opaque = false;
    if (!s) return s;
    // RGBA32 stores the bytes as r, g, b, a on any machine, which the loop below relies on when it
    // takes p[3] as alpha.
    if (s->format->format != SDL_PIXELFORMAT_RGBA32)
        s.reset(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!s) return s;
    const bool tint = colour.r < 1 || colour.g < 1 || colour.b < 1;
    // Factors are out of 256 so that the shift divides exactly: a full channel keeps 255 * 256 >>
    // 8 = 255, and a half one turns 200 into 200 * 128 >> 8 = 100. The colour's own alpha is not
    // baked in; callers apply it when drawing.
    const int mr = static_cast<int>(std::lround(std::clamp(colour.r, 0.f, 1.f) * 256));
    const int mg = static_cast<int>(std::lround(std::clamp(colour.g, 0.f, 1.f) * 256));
    const int mb = static_cast<int>(std::lround(std::clamp(colour.b, 0.f, 1.f) * 256));
    opaque = true;
    for (int y = 0; y < s->h; ++y) {
        auto* p = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x, p += 4) {
            if (tint) {
                p[0] = static_cast<std::uint8_t>(p[0] * mr >> 8);
                p[1] = static_cast<std::uint8_t>(p[1] * mg >> 8);
                p[2] = static_cast<std::uint8_t>(p[2] * mb >> 8);
            }
            // One pixel that is not fully opaque is enough to require blending for the whole
            // picture. With a white colour the loop does only this check.
            opaque = opaque && p[3] == 255;
        }
    }
    return s;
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
    // Layout y points up and pixel y down, so the top edge is at local y = size.y. The corners are
    // listed in Quad's order, top-left first; a rotated or mirrored element keeps its own order
    // and gives a turned quad.
    return {{{px({0, size.y}), px({size.x, size.y}), px({size.x, 0}), px({0, 0})}}};
}

// Brightness scales the colour channels, clamped to 1, and alpha is multiplied on its own, so
// dimming does not make an element more transparent.
Rgba SceneRenderer::Shade(Rgba c, const Look& look) const {
    Rgba out = Scaled(c, look.brightness);
    out.a = c.a * look.alpha;
    return out;
}

SDL_Texture* SceneRenderer::Lookup(const std::string& key) {
    const auto it = cache_.find(key);
    if (it == cache_.end()) return nullptr;
    // Each hit renews the age, so a texture in use is not evicted. Null is also returned for an
    // entry stored without a texture, and callers then try to make it again.
    it->second.lastFrame = frame_;
    return it->second.texture.get();
}

SDL_Texture* SceneRenderer::Remember(const std::string& key, TexturePtr texture,
                                     std::uint64_t keepFrames) {
    // Taken before the move empties the handle. The cache owns the texture; the pointer is good
    // until the entry is evicted or replaced.
    SDL_Texture* raw = texture.get();
    cache_[key] = Cached{std::move(texture), frame_, keepFrames};
    return raw;
}

SDL_Texture* SceneRenderer::RememberBaked(const std::string& key, SurfacePtr surface, Rgba colour,
                                          bool keep) {
    bool opaque = false;
    surface = Baked(std::move(surface), colour, opaque);
    SDL_Texture* t =
        Remember(key, ToTexture(renderer_, std::move(surface)), keep ? kForever : kLookFrames);
    // Remembered by pointer, so that IsOpaque can later allow a plain copy instead of blending.
    // Evict has to remove the pointer along with the texture.
    if (t != nullptr && opaque) opaque_.insert(t);
    return t;
}

void SceneRenderer::Evict() {
    // The caches are swept every 60th frame only, so entries can outlive their limit a little: a
    // text last used in frame 1 has age 239 at frame 240 and stays, then goes at frame 300.
    if (frame_ % 60 != 0) return;
    for (auto it = texts_.begin(); it != texts_.end();)
        it = frame_ - it->second.lastFrame > kTextFrames ? texts_.erase(it) : std::next(it);
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (it->second.keepFrames != kForever &&
            frame_ - it->second.lastFrame > it->second.keepFrames) {
            // Removed before the texture is destroyed: a later texture at the same address would
            // otherwise be taken for opaque.
            opaque_.erase(it->second.texture.get());
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

// Finds or makes the picture of a text set in a box. The entry holds the box size and the inked
// rectangle within it, because the texture covers only the ink and Text needs both to place it.
const SceneRenderer::TextEntry* SceneRenderer::TextPicture(const std::string& text, Rgba colour,
                                                           float fontPixels, int width, int height,
                                                           TextAlign align) {
    if (width <= 0 || height <= 0 || text.empty()) return nullptr;
    if (std::max(width, height) > kMaxPixels) {
        // The factor is taken before Fit changes the sides, and the font shrinks with the box so
        // that lines break alike: 4096 x 512 with an 80-pixel font becomes 2048 x 256 with 40.
        const float k = static_cast<float>(kMaxPixels) / std::max(width, height);
        Fit(width, height);
        fontPixels *= k;
    }
    // The font size is keyed in quarter pixels, so 20.0 and 20.1 both give 80 and share a picture.
    // This keeps tiny scale differences from filling the cache.
    const std::string key = Key(width, height, std::lround(fontPixels * 4), static_cast<int>(align),
                                ColourKey(colour), text);
    if (const auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastFrame = frame_;
        return &it->second;
    }
    std::vector<StyledRun> runs;
    for (const TextRun& r : RichText::Parse(text))
        runs.push_back({r.text, r.color ? ToRgba(*r.color) : colour, r.bold, r.italic});
    TextEntry entry;
    entry.lastFrame = frame_;
    entry.boxWidth = width;
    entry.boxHeight = height;
    if (SurfacePtr box = layout_.Render(runs, {width, height, fontPixels, align})) {
        // Only the inked part is kept: most of a text's box is air, and air costs to blend.
        int x0 = box->w, y0 = box->h, x1 = -1, y1 = -1;
        for (int y = 0; y < box->h; ++y) {
            const auto* row = static_cast<const std::uint8_t*>(box->pixels) + y * box->pitch;
            for (int x = 0; x < box->w; ++x)
                if (row[x * 4 + 3] != 0) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
        }
        if (x1 >= 0) {
            // The bounds include both ends, hence the + 1: ink from column 10 to 19 is 10 wide. A
            // box without ink leaves x1 at -1 and the entry without a texture.
            entry.ink = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
            SurfacePtr ink(SDL_CreateRGBSurfaceWithFormat(0, entry.ink.w, entry.ink.h, 32,
                                                          SDL_PIXELFORMAT_RGBA32));
            if (ink) {
                // A plain copy keeps colour and alpha as they are. Blending onto the empty surface
                // would multiply the colours by alpha and darken the soft edges of the letters.
                SDL_SetSurfaceBlendMode(box.get(), SDL_BLENDMODE_NONE);
                SDL_BlitSurface(box.get(), &entry.ink, ink.get(), nullptr);
                entry.texture = ToTexture(renderer_, std::move(ink));
            }
        }
    }
    // Stored even when there is no texture, so that a blank text is not laid out again on each
    // frame.
    return &texts_.emplace(key, std::move(entry)).first->second;
}

// Gives the font size, in layout units, that the text ends up with once the layout has fitted it
// to its box. Only the layout is run, nothing is rendered. Without text or a drawable box the
// element's own size is returned.
float SceneRenderer::DrawnFontSize(const Element& e, float scale) {
    // The same box and size as DrawText sets the text in.
    const Vec2 size = e.Size();
    int width = PixelsOf(size.x, scale);
    int height = PixelsOf(size.y, scale);
    float fontPixels = e.FontSize() * scale;
    if (e.Text().empty() || width <= 0 || height <= 0 || fontPixels <= 0) return e.FontSize();
    if (std::max(width, height) > kMaxPixels) {
        const float k = static_cast<float>(kMaxPixels) / std::max(width, height);
        Fit(width, height);
        fontPixels *= k;
        // The scale shrinks along with the font so that the division at the end undoes both. At
        // scale 2 with a 4096-pixel box, size 30 becomes 60 and then 30 pixels, the scale becomes
        // 1, and an unfitted result is again 30.
        scale *= k;
    }
    std::vector<StyledRun> runs;
    for (const TextRun& r : RichText::Parse(e.Text()))
        runs.push_back({r.text, {}, r.bold, r.italic});
    const TextLayoutResult r = layout_.Layout(runs, {width, height, fontPixels, AlignOf(e)});
    return static_cast<float>(r.fontSize) / scale;
}

void SceneRenderer::Text(const Quad& box, const std::string& text, Rgba colour, float fontPixels,
                         int width, int height, TextAlign align, Rgba tint) {
    const TextEntry* t = TextPicture(text, colour, fontPixels, width, height, align);
    if (t == nullptr || !t->texture) return;
    // The ink is placed by fractions of the box, so it lands correctly even when the picture was
    // made smaller than the quad. Ink starting at 50 and 100 wide in a 200-wide box covers 0.25 to
    // 0.75.
    const float bw = static_cast<float>(t->boxWidth), bh = static_cast<float>(t->boxHeight);
    painter_.Texture(box.Sub(t->ink.x / bw, t->ink.y / bh, (t->ink.x + t->ink.w) / bw,
                             (t->ink.y + t->ink.h) / bh),
                     t->texture.get(), tint);
}

// Looks for the name among the card pictures, then the built-in ones, then the PNG files. Cards
// and built-in pictures are rendered for the size asked for; a file is loaded at its own size and
// stretched, so its key has no size. Null means that the caller has to draw something else.
SDL_Texture* SceneRenderer::PictureTexture(const std::string& name, int width, int height,
                                           Rgba colour) {
    if (name.empty() || width <= 0 || height <= 0) return nullptr;
    Fit(width, height);
    // Alpha is left out of the key, so an element that fades keeps using one texture.
    const std::string tint = ColourKey(Rgba{colour.r, colour.g, colour.b, 1});
    if (cardArt_.IsCardPicture(name)) {
        if (width < 4 || height < 4) return nullptr;
        const std::string key = Key("C", width, height, tint, name);
        if (SDL_Texture* t = Lookup(key)) return t;
        // The first card at a new size: the rest of the deck follows, a few a frame, so that
        // later deals find their faces made.
        if (std::find(warmSizes_.begin(), warmSizes_.end(), std::make_tuple(width, height, tint)) ==
            warmSizes_.end()) {
            // Noted before the deck is queued: WarmUp comes back through this method with the same
            // size and tint, and must not queue the deck again.
            warmSizes_.emplace_back(width, height, tint);
            for (const std::string& face : cardArt_.PictureNames())
                if (face != name) warmUp_.push_back({face, width, height, colour});
        }
        return RememberBaked(key, cardArt_.Render(name, width, height), colour, false);
    }
    if (BuiltinPictures::Has(name)) {
        if (width < 1 || height < 1) return nullptr;
        // Smooth pictures as large as the screen are drawn at most at layout size and
        // stretched: their light and grain need no more.
        const float cap = std::min(1.0f, std::min(kLayoutWidth / width, kLayoutHeight / height));
        // One factor for both sides keeps the shape: a picture twice the layout's size in pixels
        // gets a cap of 0.5. The key holds the reduced size, so larger requests that come down to
        // the same size share a texture.
        const int w = std::max(1, static_cast<int>(width * cap));
        const int h = std::max(1, static_cast<int>(height * cap));
        const std::string key = Key("B", w, h, tint, name);
        if (SDL_Texture* t = Lookup(key)) return t;
        return RememberBaked(key, BuiltinPictures::Render(name, w, h), colour, false);
    }
    const std::string key = Key("F", tint, name);
    if (SDL_Texture* t = Lookup(key)) return t;
    // A name that failed once is not looked up on disk again, whatever the colour, and its warning
    // is logged once.
    if (std::find(missingPictures_.begin(), missingPictures_.end(), name) != missingPictures_.end())
        return nullptr;
    const std::string file = FindAsset("pictures", name + ".png");
    SurfacePtr s(file.empty() ? nullptr : IMG_Load(file.c_str()));
    if (!s) {
        missingPictures_.push_back(name);
        std::string why = "picture \"";
        why.append(name).append("\" not found");
        // Tells a file that was not found from one that exists but could not be decoded, where
        // SDL_image has the reason.
        if (file.empty()) {
            why.append(" (no ").append(name).append(".png in the assets' pictures)");
        } else {
            why.append(": ").append(IMG_GetError());
        }
        Log::Warning(why.append("; drawn as its colour"));
        return nullptr;
    }
    return RememberBaked(key, std::move(s), colour, true);
}

bool SceneRenderer::IsOpaque(SDL_Texture* texture) const {
    return opaque_.count(texture) != 0;
}

// Draws one frame in one of two ways: the whole scene, or a kept layer with the blinking part over
// it. The layer is used only when it was asked for, the renderer supports render targets and a
// visible element blinks.
void SceneRenderer::Draw(const Engine& engine, const Viewport& viewport, double seconds) {
    viewport_ = viewport;
    seconds_ = seconds;
    split_ = nullptr;
    if (keepStaticLayer_ && SDL_RenderTargetSupported(renderer_)) {
        engine.ForEachVisible([&](const Element& e) {
            if (split_ == nullptr && e.GetFlag("isBlinking")) split_ = &e;
        });
    }
    if (split_ == nullptr) {
        // Nothing blinks, so the layer's texture is released rather than held for later.
        layer_.reset();
        ++frame_;
        DrawScene(engine);
        WarmUp();
        Evict();
        return;
    }
    // Holds what the layer's pixels depend on: scene, split, pressed element and viewport. The
    // time is left out, so a frame in which only the blink moved on reuses the layer.
    const LayerKey key{
        engine.SceneFingerprint(), split_,          pressed_,          viewport_.drawableWidth,
        viewport_.drawableHeight,  viewport_.scale, viewport_.offsetX, viewport_.offsetY};
    if (!layer_ || !(key == layerKey_)) {
        // Something besides the blink changed: the frame counts, textures age.
        ++frame_;
        if (!MakeStaticLayer(engine)) {
            // Without a layer the frame is drawn whole. Dropping it here makes the next blinking
            // frame try again from the start.
            layer_.reset();
            split_ = nullptr;
            DrawScene(engine);
            WarmUp();
            Evict();
            return;
        }
        layerKey_ = key;
        Evict();
    }
    SDL_RenderCopy(renderer_, layer_.get(), nullptr, nullptr);
    // The second pass walks the same trees but paints only from the split element on, so the
    // drawing order matches that of a whole scene.
    part_ = Part::FromSplit;
    reachedSplit_ = false;
    if (const Screen* screen = engine.CurrentScreen()) DrawTree(screen->Root(), {});
    DrawTree(engine.Surviving(), {});
    part_ = Part::All;
}

// Paints everything before the split into layer_. The texture is made anew only when the
// drawable's size has changed. False tells Draw to fall back to drawing the whole scene.
bool SceneRenderer::MakeStaticLayer(const Engine& engine) {
    const int w = std::max(1, static_cast<int>(std::lround(viewport_.drawableWidth)));
    const int h = std::max(1, static_cast<int>(std::lround(viewport_.drawableHeight)));
    int tw = 0, th = 0;
    if (layer_) SDL_QueryTexture(layer_.get(), nullptr, nullptr, &tw, &th);
    if (!layer_ || tw != w || th != h) {
        layer_.reset(
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
        if (!layer_) return false;
        // Copied over the whole picture as it is: every pixel of the layer is opaque.
        SDL_SetTextureBlendMode(layer_.get(), SDL_BLENDMODE_NONE);
    }
    if (SDL_SetRenderTarget(renderer_, layer_.get()) != 0) return false;
    part_ = Part::BeforeSplit;
    reachedSplit_ = false;
    ClearBackdrop(engine);
    if (const Screen* screen = engine.CurrentScreen()) DrawTree(screen->Root(), {});
    DrawTree(engine.Surviving(), {});
    part_ = Part::All;
    ++layersMade_;
    // The target must go back to the default one, or the rest of the frame would be drawn into the
    // layer.
    return SDL_SetRenderTarget(renderer_, nullptr) == 0;
}

void SceneRenderer::DrawScene(const Engine& engine) {
    part_ = Part::All;
    ClearBackdrop(engine);
    if (const Screen* screen = engine.CurrentScreen()) DrawTree(screen->Root(), {});
    DrawTree(engine.Surviving(), {});
}

// Clears what the screen will not cover itself. With an opaque background only the bars are
// filled: if the layout spans pixels 100 to 900 of a 1000-pixel drawable, that is 100 pixels on
// each side. Otherwise the whole target is cleared in the same colour.
void SceneRenderer::ClearBackdrop(const Engine& engine) {
    const SDL_Color bars = ToSdl(kBars);
    SDL_SetRenderDrawColor(renderer_, bars.r, bars.g, bars.b, 255);
    const Screen* screen = engine.CurrentScreen();
    if (screen != nullptr && StartsWithOpaqueBackground(screen->Root())) {
        // The screen paints every pixel of the layout itself: only the bars beside it need
        // clearing.
        const float right = viewport_.PixelX(kLayoutWidth), bottom = viewport_.PixelY(0);
        const SDL_FRect parts[4] = {
            {0, 0, viewport_.offsetX, viewport_.drawableHeight},
            {right, 0, viewport_.drawableWidth - right, viewport_.drawableHeight},
            {0, 0, viewport_.drawableWidth, viewport_.offsetY},
            {0, bottom, viewport_.drawableWidth, viewport_.drawableHeight - bottom}};
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        for (const SDL_FRect& r : parts)
            if (r.w > 0 && r.h > 0) SDL_RenderFillRectF(renderer_, &r);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    } else {
        SDL_RenderClear(renderer_);
    }
}

// Makes up to two queued card faces a frame, so 51 waiting faces take 26 frames. Faces drawn in
// the meantime are found in the cache and cost little.
void SceneRenderer::WarmUp() {
    // About a millisecond a frame at table size.
    for (int made = 0; made < 2 && !warmUp_.empty(); ++made) {
        const Pending p = warmUp_.front();
        // Taken off the queue before it is made, so a face that fails does not hold up the others.
        warmUp_.pop_front();
        PictureTexture(p.name, p.width, p.height, p.colour);
    }
}

// Decides whether the clear behind the layout can be skipped. In doubt it answers false, which
// costs only a full clear; a wrong true would leave the last frame's pixels showing.
bool SceneRenderer::StartsWithOpaqueBackground(const Element& root) const {
    // The first element in drawing order that shows anything.
    const Element* first = nullptr;
    std::vector<const Element*> stack{&root};
    while (!stack.empty() && first == nullptr) {
        const Element* e = stack.back();
        stack.pop_back();
        if (!e->ActiveSelf()) continue;
        const bool shows = e->Kind() != ElementKind::Plain || !(e->GetColor() == Color{});
        if (shows) {
            first = e;
            break;
        }
        // Pushed in reverse so that the first child is popped first, which gives the order in
        // which DrawTree paints.
        for (std::size_t i = e->ChildCount(); i-- > 0;) stack.push_back(&e->Child(i));
    }
    if (first == nullptr || first->Kind() == ElementKind::Text) return false;
    if (first->Kind() != ElementKind::Picture && first->Kind() != ElementKind::Plain) return false;
    if (first->GetColor().a < 1.0f || first->GetFlag("isBlinking")) return false;
    // Only a solid colour or a backdrop are known to be opaque before they are drawn.
    if (!first->Picture().empty() && !first->IsBackdrop()) return false;
    const Rect r = first->WorldRect();
    const Transform2D t = first->WorldTransform();
    // No rotation or skew (b and c near 0) and no mirroring (a and d positive). The bounds are
    // then checked without tolerance, since a gap of a fraction of a pixel would already show.
    const bool upright = std::abs(t.b) < 1e-4f && std::abs(t.c) < 1e-4f && t.a > 0 && t.d > 0;
    return upright && r.x <= 0 && r.y <= 0 && r.x + r.width >= kLayoutWidth &&
           r.y + r.height >= kLayoutHeight;
}

// Draws an element and then its children, so children lie on top. Look is passed by value: a
// change made here reaches the children but not the siblings. An inactive element hides its whole
// subtree.
void SceneRenderer::DrawTree(const Element& e, Look look) {
    if (!e.ActiveSelf()) return;
    if (&e == split_) reachedSplit_ = true;
    // The static layer ends where the first blink begins; a frame over the layer draws from
    // there on (what comes before is in the layer, though its looks still pass down).
    if (part_ == Part::BeforeSplit && reachedSplit_) return;
    const bool draws = part_ != Part::FromSplit || reachedSplit_;
    const bool blinking = e.GetFlag("isBlinking");
    const bool button = e.Kind() == ElementKind::Button;
    float glow = 0;
    // A button shows its blink as a glow and keeps its alpha. Other elements fade between 0.3 and
    // 1 of theirs, and their children fade with them.
    if (blinking && button) {
        glow = Pulse(seconds_);
    } else if (blinking) {
        look.alpha *= 0.3f + 0.7f * Pulse(seconds_);
    }
    const Rgba colour = ToRgba(e.GetColor());
    const Vec2 size = e.Size();
    // An element without size or alpha paints nothing itself, but its children are still visited,
    // as a container may have no size.
    if (draws && size.x > 0 && size.y > 0 && look.alpha > 0) {
        const bool edges = ExtendsToTheEdges(e);
        const Quad q = edges ? Quad{{{{0, 0},
                                      {viewport_.drawableWidth, 0},
                                      {viewport_.drawableWidth, viewport_.drawableHeight},
                                      {0, viewport_.drawableHeight}}}}
                             : QuadOf(e);
        switch (e.Kind()) {
            case ElementKind::Plain:
                // A container, unless it was given a colour of its own (a highlight bar).
                if (!(e.GetColor() == Color{})) painter_.Fill(q, Shade(colour, look));
                break;
            case ElementKind::Text:
                DrawText(e, q, look, colour);
                break;
            case ElementKind::Picture:
                if (edges) {
                    // The drawable is already measured in pixels, hence the scale of 1.
                    DrawPicture(e, q, look, PixelsOf(viewport_.drawableWidth, 1),
                                PixelsOf(viewport_.drawableHeight, 1));
                } else {
                    DrawPicture(e, q, look, PixelsOf(size.x, viewport_.scale),
                                PixelsOf(size.y, viewport_.scale));
                }
                break;
            case ElementKind::Button:
                if (!DrawPictureButton(e, q, look)) DrawButton(e, q, look, glow);
                break;
            case ElementKind::Toggle:
                DrawToggle(e, q, look);
                break;
            case ElementKind::ChoiceList:
                DrawChoice(e, q, look);
                break;
            case ElementKind::LineChart:
                DrawLineChart(e, q, look);
                break;
        }
    }
    for (std::size_t i = 0; i < e.ChildCount(); ++i) DrawTree(e.Child(i), look);
}

// Draws the values as a line of thick segments, spread evenly across the quad, with a faint level
// at the height of the first value. The vertical range is that of the points themselves, so the
// chart fills its height whatever the values.
void SceneRenderer::DrawLineChart(const Element& e, const Quad& q, Look look) {
    const std::vector<double>& points = e.ChartPoints();
    if (points.empty()) return;
    const auto range = std::minmax_element(points.begin(), points.end());
    const double lo = *range.first;
    const double span = *range.second - lo;
    // A flat line sits in the middle; otherwise the lowest value at the bottom, the highest at
    // the top, a little inside the rectangle.
    const auto v = [&](double value) {
        const double f = span > 0 ? (value - lo) / span : 0.5;
        // Fractions count downwards, so high values give small ones: in a range of 10 to 30, 10
        // lies at 0.95, 20 at 0.5 and 30 at 0.05.
        return static_cast<float>(0.95 - 0.9 * f);
    };
    const auto u = [&](std::size_t i) {
        return points.size() > 1 ? static_cast<float>(i) / static_cast<float>(points.size() - 1)
                                 : 0.5f;
    };
    const Rgba colour = Shade(ToRgba(e.GetColor()), look);
    const float width = std::max(1.5f, 3.0f * viewport_.scale);
    const auto segment = [&](SDL_FPoint a, SDL_FPoint b, Rgba c) {
        const float dx = b.x - a.x;
        const float dy = b.y - a.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        if (length <= 0) return;
        // A vector across the segment, half the line's width long. For a horizontal segment 10
        // long and a width of 4 it is (0, 2), so the quad reaches 2 pixels to either side. The
        // zero length was ruled out above, as it would divide by zero.
        const float nx = -dy / length * width / 2;
        const float ny = dx / length * width / 2;
        painter_.Fill({{{SDL_FPoint{a.x + nx, a.y + ny}, SDL_FPoint{b.x + nx, b.y + ny},
                         SDL_FPoint{b.x - nx, b.y - ny}, SDL_FPoint{a.x - nx, a.y - ny}}}},
                      c);
    };
    // Where the line started, as a faint level across.
    segment(q.At(0, v(points.front())), q.At(1, v(points.front())),
            colour.WithAlpha(colour.a * 0.35f));
    // One point has no segment to draw, so it appears as a dot twice as wide as the line.
    if (points.size() == 1) {
        painter_.Disc(q.At(0.5f, v(points.front())).x, q.At(0.5f, v(points.front())).y, width,
                      colour);
        return;
    }
    for (std::size_t i = 1; i < points.size(); ++i)
        segment(q.At(u(i - 1), v(points[i - 1])), q.At(u(i), v(points[i])), colour);
}

void SceneRenderer::DrawText(const Element& e, const Quad& q, Look look, Rgba colour) {
    if (e.Text().empty() || colour.a <= 0) return;
    const Vec2 size = e.Size();
    const int w = PixelsOf(size.x, viewport_.scale);
    const int h = PixelsOf(size.y, viewport_.scale);
    // The text is rendered at full alpha and brightness, with the fade and dimming in the tint. A
    // fading text then keeps one cached picture instead of a new one per step.
    const Rgba opaque{colour.r, colour.g, colour.b, 1};
    const Rgba tint{look.brightness, look.brightness, look.brightness, colour.a * look.alpha};
    Text(q, e.Text(), opaque, e.FontSize() * viewport_.scale, w, h, AlignOf(e), tint);
}

// Tells whether an element is a background to be drawn over the whole drawable, bars included,
// instead of its own rectangle. It has to cover the layout, with half a unit to spare for
// rounding, and stand upright.
bool SceneRenderer::ExtendsToTheEdges(const Element& e) const {
    if (e.Kind() != ElementKind::Picture && e.Kind() != ElementKind::Plain) return false;
    if (e.Kind() == ElementKind::Plain && e.GetColor() == Color{}) return false;
    // Only what looks the same however wide: a colour or a backdrop (the felt, the splash).
    if (!e.Picture().empty() && !e.IsBackdrop()) return false;
    const Rect r = e.WorldRect();
    if (r.x > 0.5f || r.y > 0.5f || r.x + r.width < kLayoutWidth - 0.5f ||
        r.y + r.height < kLayoutHeight - 0.5f)
        return false;
    const Transform2D t = e.WorldTransform();
    return std::abs(t.b) < 1e-4f && std::abs(t.c) < 1e-4f && t.a > 0 && t.d > 0;
}

void SceneRenderer::DrawPicture(const Element& e, const Quad& q, Look look, int w, int h) {
    const Rgba colour = ToRgba(e.GetColor());
    // Pictures that are only lines are drawn as lines.
    if (const auto lines = BuiltinPictures::Lines(e.Picture(), w); !lines.empty()) {
        // Each line is a strip of the full height, given by its left edge and width as fractions
        // of the quad.
        for (const auto& [u, du] : lines)
            painter_.Fill(q.Sub(u, 0, u + du, 1), Shade(colour.WithAlpha(colour.a * 0.9f), look));
        return;
    }
    if (SDL_Texture* t = PictureTexture(e.Picture(), w, h, colour)) {
        // The colour is in the texture; what is left is the fade and the dimming.
        const Rgba rest{look.brightness, look.brightness, look.brightness, colour.a * look.alpha};
        // The cheapest way that fits is chosen: only the rim for a hollow picture, a blended rim
        // with a copied middle for one that is opaque inside, and otherwise the whole texture,
        // copied when it is known to be opaque.
        if (const int band = BuiltinPictures::HollowBand(e.Picture(), w, h); band > 0) {
            painter_.Frame(q, t, band, rest);
        } else if (const int rim = BuiltinPictures::OpaqueInside(e.Picture(), w, h); rim > 0) {
            painter_.Panel(q, t, rim, rest);
        } else {
            painter_.Texture(q, t, rest, IsOpaque(t));
        }
    } else {
        // An empty name also ends here, so a picture element without a picture is a rectangle in
        // its colour.
        painter_.Fill(q, Shade(colour, look));
    }
}

// True when the button was drawn from its picture. On false DrawTree draws the key instead, so a
// missing file still leaves a usable button.
bool SceneRenderer::DrawPictureButton(const Element& e, const Quad& q, Look look) {
    // A button with a picture file of its own shows it; "Button" (or none) is the drawn key.
    if (e.Picture().empty() || e.Picture() == "Button") return false;
    const Vec2 size = e.Size();
    SDL_Texture* t = PictureTexture(e.Picture(), PixelsOf(size.x, viewport_.scale),
                                    PixelsOf(size.y, viewport_.scale));
    if (t == nullptr) return false;
    // The colour goes into the tint, not the texture, so the plain, pressed and greyed states
    // share one picture.
    Rgba c = ToRgba(e.GetColor());
    if (!e.Interactable()) c = Greyed(c);
    if (pressed_ == &e) c = Scaled(c, 0.8f);
    painter_.Texture(q, t, Shade(c, look));
    return true;
}

SDL_Texture* SceneRenderer::KeyTexture(int w, int h, int lift, bool down, Rgba base) {
    // Sizes follow the shorter side: at 100 pixels the border is 4.5 and the radius 24, unless 22
    // times the scale is less.
    const float fh = static_cast<float>(std::min(w, h));
    const float radius = std::min(fh * 0.24f, 22 * viewport_.scale);
    const float border = std::max(1.5f, fh * 0.045f);
    const std::string key = Key("K", w, h, lift, down ? 1 : 0, ColourKey(base));
    if (SDL_Texture* t = Lookup(key)) return t;
    // The key is drawn once per look into a picture: rim, face and gloss, and under it the
    // shadow it casts (a pressed key sits down on its shadow).
    Canvas c(w, h + lift);
    const float fw = static_cast<float>(w), fhh = static_cast<float>(h);
    // A pressed key moves down by lift, onto the rows where the shadow was. The canvas has the
    // same size in both states, so the button's outline does not jump.
    const float top = down ? static_cast<float>(lift) : 0.0f;
    if (!down) c.FillRoundRect(0, static_cast<float>(lift), fw, fhh, radius, Rgba{0, 0, 0, 0.35f});
    c.FillRoundRect(0, top, fw, fhh, radius, Scaled(base, 0.5f));
    const float fx = border, fy = top + border, ffw = fw - 2 * border, ffh = fhh - 2 * border;
    const Rgba light = Mix(base, Rgba{1, 1, 1, 1}, 0.28f), dark = Scaled(base, 0.82f);
    c.FillRoundRect(fx, fy, ffw, ffh, radius - border, [=](float, float y) {
        return Mix(light, dark, std::clamp((y - fy) / std::max(1.0f, ffh), 0.f, 1.f));
    });
    // The gloss covers the upper half of the face, slightly inset, as white that thins from 0.22
    // to 0.04.
    const float gx = fx + ffw * 0.02f, gy = fy + ffh * 0.02f, gw = ffw * 0.96f, gh = ffh * 0.48f;
    c.FillRoundRect(gx, gy, gw, gh, radius - border, [=](float, float y) {
        const float t = std::clamp((y - gy) / std::max(1.0f, gh), 0.f, 1.f);
        return Rgba{1, 1, 1, 0.22f + (0.04f - 0.22f) * t};
    });
    return Remember(key, ToTexture(renderer_, c.ToSurface()), kLookFrames);
}

SDL_Texture* SceneRenderer::HaloTexture(int w, int h, int spread) {
    const std::string key = Key("H", w, h, spread);
    if (SDL_Texture* t = Lookup(key)) return t;
    Canvas c(w + 2 * spread, h + 2 * spread);
    const float fh = static_cast<float>(std::min(w, h));
    // The key's own radius plus the spread, so that the halo keeps an even distance around the
    // corners.
    const float radius = std::min(fh * 0.24f, 22 * viewport_.scale) + spread;
    c.FillRoundRect(0, 0, static_cast<float>(c.Width()), static_cast<float>(c.Height()), radius,
                    Rgba::Bytes(255, 236, 140));
    return Remember(key, ToTexture(renderer_, c.ToSurface()), kLookFrames);
}

// Draws a key from cached textures, in the order halo, key, extra light and label. Disabled keys
// are greyed and slightly transparent, and do not show as pressed.
void SceneRenderer::DrawButton(const Element& e, const Quad& q, Look look, float glow) {
    Rgba base = ToRgba(e.GetColor());
    const float alpha = base.a * look.alpha * (e.Interactable() ? 1.0f : 0.85f);
    const bool enabled = e.Interactable();
    const bool down = enabled && pressed_ == &e;
    if (!enabled) base = Greyed(base);
    if (down) base = Scaled(base, 0.78f);
    base = Scaled(base, look.brightness);
    // Alpha is applied when drawing, so a fading button does not need a new key texture for each
    // step.
    base.a = 1;
    const Vec2 size = e.Size();
    int w = PixelsOf(size.x, viewport_.scale);
    int h = PixelsOf(size.y, viewport_.scale);
    if (w < 2 || h < 2 || alpha <= 0) return;
    Fit(w, h);
    // Taken after Fit, so the shadow stays in proportion to the picture: 5 pixels for a shorter
    // side of 100.
    const int lift = std::max(1, static_cast<int>(std::lround(std::min(w, h) * 0.05f)));
    if (glow > 0) {
        // The blink: a warm halo around the key that breathes.
        const int spread = std::max(2, static_cast<int>(std::lround(std::min(w, h) * 0.12f)));
        // The halo reaches outside the button through fractions beyond 0 and 1: a 200 x 100 key
        // has a spread of 12, so the quad grows by 0.06 of the width and 0.12 of the height on
        // each side.
        const float su = static_cast<float>(spread) / w, sv = static_cast<float>(spread) / h;
        painter_.Texture(q.Sub(-su, -sv, 1 + su, 1 + sv), HaloTexture(w, h, spread),
                         Rgba{1, 1, 1, 0.45f * glow * alpha});
    }
    // The texture is lift pixels taller than the button, so the quad grows downwards by the same
    // share, 1.05 for 5 on 100. The label uses the button's own quad.
    const Quad keyQuad = q.Sub(0, 0, 1, 1 + static_cast<float>(lift) / h);
    SDL_Texture* keyTexture = KeyTexture(w, h, lift, down, base);
    painter_.Texture(keyQuad, keyTexture, Rgba{1, 1, 1, alpha});
    // Adding the key onto itself lightens it in step with the halo.
    if (glow > 0) painter_.TextureAdd(keyQuad, keyTexture, 0.3f * glow * alpha);
    if (!e.Text().empty()) {
        Rgba text = Contrast(base);
        text.a = 1;
        Text(q, e.Text(), text, e.FontSize() * viewport_.scale, w, h, AlignOf(e),
             Rgba{1, 1, 1, alpha});
    }
}

void SceneRenderer::DrawToggle(const Element& e, const Quad& q, Look look) {
    Rgba base = ToRgba(e.GetColor());
    if (!e.Interactable()) base = Greyed(base);
    if (!e.IsOn()) base = Scaled(base, 0.7f);
    const float h = std::min(q.Height(), q.Width());
    const float radius = std::min(h * 0.22f, 18 * viewport_.scale);
    // A dark rounded shape with a lighter one inset on top makes the rim. The off state was
    // darkened before, so rim and face both show it.
    painter_.FillRounded(q, radius, Shade(Scaled(base, 0.55f), look));
    const Quad face = q.Inset(std::max(1.5f, h * 0.04f));
    painter_.FillRounded(face, radius, Shade(Mix(base, Rgba{1, 1, 1, 1}, 0.18f), look),
                         Shade(Scaled(base, 0.85f), look));
    // The check box: a white square at the left, with a tick when on.
    const float box = q.Height() * 0.56f;
    // Widths are derived from the height so that the box is square: on a 300 x 100 toggle it is 56
    // pixels, from 0.073 to 0.26 across and from 0.22 to 0.78 down.
    const float u0 = (q.Height() * 0.22f) / std::max(1.0f, q.Width());
    const float u1 = u0 + box / std::max(1.0f, q.Width());
    const Quad square = q.Sub(u0, 0.22f, u1, 0.78f);
    painter_.FillRounded(square, box * 0.2f, Shade(Rgba::Bytes(40, 40, 40), look));
    painter_.FillRounded(square.Inset(std::max(1.0f, box * 0.08f)), box * 0.16f,
                         Shade(Rgba::Bytes(250, 250, 245), look));
    if (e.IsOn()) {
        const int px = static_cast<int>(std::lround(box));
        Text(square, "\u2714", Rgba::Bytes(24, 140, 40), box * 0.9f, px, px, TextAlign::Center,
             Shade(Rgba{1, 1, 1, 1}, look));
    }
    if (!e.Text().empty()) {
        const Vec2 size = e.Size();
        Text(q, e.Text(), Contrast(base), e.FontSize() * viewport_.scale,
             PixelsOf(size.x, viewport_.scale), PixelsOf(size.y, viewport_.scale), AlignOf(e),
             Shade(Rgba{1, 1, 1, 1}, look));
    }
}

// Draws the closed list: a box with the selected option and a down arrow. Greying and the press
// change the base colour before anything is drawn, so rim, face and text contrast follow from it.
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
    const int w = PixelsOf(size.x, viewport_.scale);
    const int hp = PixelsOf(size.y, viewport_.scale);
    // The arrow gets a square at the right end, but at most 0.3 of the width, so that a short box
    // keeps room for its text.
    const float arrowShare = std::min(0.3f, size.y / std::max(1.0f, size.x));
    const Rgba text = Contrast(base);
    // The chosen option, left in the box, and the arrow at its right end.
    const int textW = static_cast<int>(w * (1 - arrowShare)) - static_cast<int>(hp * 0.3f);
    // On a 300 x 60 box the arrow's share is 0.2 and the text is 240 - 18 = 222 wide. A padding of
    // 18 / 300 = 0.06 puts it from 0.06 to 0.8, ending where the arrow begins.
    const float padU = hp * 0.3f / std::max(1, w);
    Text(q.Sub(padU, 0, padU + static_cast<float>(textW) / std::max(1, w), 1), e.SelectedOption(),
         text, e.FontSize() * viewport_.scale, std::max(1, textW), hp, TextAlign::Left,
         Shade(Rgba{1, 1, 1, 1}, look));
    const int aw = std::max(1, static_cast<int>(w * arrowShare));
    Text(q.Sub(1 - arrowShare, 0, 1, 1), "\u25BC", text, hp * 0.4f, aw, hp, TextAlign::Center,
         Shade(Rgba{1, 1, 1, 1}, look));
}

}  // namespace vp::sdl
