#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdint>

#include "backends/headless/HeadlessDriver.h"
#include "backends/sdl/Offscreen.h"
#include "engine/Screen.h"

namespace vp::sdl {
namespace {

// Every element kind, drawn offscreen at the layout's own size: pixel (x, 1280 - y) is
// layout (x, y).
constexpr const char* kKinds = R"({
  "elements": [
    {"name": "Bg", "kind": "picture", "anchor": "stretch", "color": "#202020",
     "blocksPointer": false},
    {"name": "Container", "anchor": "bottomLeft", "position": [360, 1000], "size": [720, 200]},
    {"name": "Box", "anchor": "bottomLeft", "position": [100, 1180], "size": [100, 100],
     "color": "#ff0000"},
    {"name": "Missing", "kind": "picture", "picture": "NoSuchPicture", "anchor": "bottomLeft",
     "position": [300, 1180], "size": [100, 100], "color": "#00ff00"},
    {"name": "Hidden", "kind": "picture", "anchor": "bottomLeft", "position": [500, 1180],
     "size": [100, 100], "color": "#ff00ff", "active": false},
    {"name": "Faded", "kind": "picture", "anchor": "bottomLeft", "position": [620, 1180],
     "size": [100, 100], "color": "#ffffff80"},
    {"name": "Enabled", "kind": "button", "anchor": "bottomLeft", "position": [180, 800],
     "size": [300, 120], "color": "#e08000"},
    {"name": "Disabled", "kind": "button", "anchor": "bottomLeft", "position": [540, 800],
     "size": [300, 120], "color": "#e08000", "interactable": false,
     "children": [{"name": "Label", "kind": "text", "anchor": "stretch", "text": "OFF",
                   "color": "#ffffff", "fontSize": 40}]},
    {"name": "Blink", "kind": "button", "anchor": "bottomLeft", "position": [360, 560],
     "size": [300, 120], "color": "#208040", "flags": {"isBlinking": true}},
    {"name": "Rich", "kind": "text", "anchor": "bottomLeft", "position": [360, 380],
     "size": [600, 80], "fontSize": 60,
     "text": "<color=#ff0000>RED</color> <color=#0000ff>BLUE</color>"},
    {"name": "Turned", "kind": "picture", "anchor": "bottomLeft", "position": [360, 200],
     "size": [200, 30], "rotation": 90, "color": "#ffff00"},
    {"name": "Card", "kind": "picture", "picture": "HeartAce", "anchor": "bottomLeft",
     "position": [600, 200], "size": [130, 182]}
  ]
})";

class SceneRendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        driver.GetEngine().SetScreen(ScreenLoader::LoadText("kinds", kKinds, "kinds.json"));
        driver.Frames(1);
    }
    void Draw(double seconds = 0) { target.Render(driver.GetEngine(), seconds); }
    SDL_Color At(float layoutX, float layoutY) const {
        SDL_Surface* s = target.Surface();
        const int x = static_cast<int>(layoutX), y = static_cast<int>(1280 - layoutY);
        const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        SDL_Color c{};
        SDL_GetRGBA(*reinterpret_cast<const Uint32*>(p), s->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
    static int Saturation(SDL_Color c) {
        return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
    }
    int Count(float x0, float y0, float x1, float y1, bool (*pred)(SDL_Color)) const {
        int n = 0;
        for (float y = y0; y < y1; y += 1)
            for (float x = x0; x < x1; x += 1) n += pred(At(x, y)) ? 1 : 0;
        return n;
    }
    HeadlessDriver driver;
    Offscreen target{720, 1280};
};

TEST_F(SceneRendererTest, DrawsEachKindAsItsLookSays) {
    ASSERT_TRUE(target.Ok());
    Draw();
    const SDL_Color bg = At(360, 1100);
    EXPECT_EQ(bg.r, 0x20) << "a plain container draws nothing of its own";
    EXPECT_EQ(At(100, 1180).r, 255) << "a coloured plain element is a rectangle";
    EXPECT_EQ(At(300, 1180).g, 255) << "a missing picture falls back to its colour";
    EXPECT_EQ(At(500, 1180).r, 0x20) << "hidden elements are not drawn";
    EXPECT_NEAR(At(620, 1180).r, 0x20 + (255 - 0x20) * 0x80 / 255, 3) << "opacity blends";

    // A disabled key is greyed.
    const SDL_Color on = At(180, 800), off = At(540, 800);
    EXPECT_GT(Saturation(on), 120);
    EXPECT_LT(Saturation(off), Saturation(on) / 2);

    // Markup colours reach their runs.
    EXPECT_GT(Count(60, 340, 660, 420, [](SDL_Color c) { return c.r > 200 && c.b < 60; }), 100);
    EXPECT_GT(Count(60, 340, 660, 420, [](SDL_Color c) { return c.b > 200 && c.r < 60; }), 100);

    // Turned by 90 degrees the bar stands upright.
    EXPECT_GT(At(360, 270).r, 200);
    EXPECT_LT(At(430, 200).r, 100);

    // A card face: white with red ink.
    EXPECT_GT(At(600, 150).r, 230);
    EXPECT_GT(Count(540, 120, 660, 280, [](SDL_Color c) { return c.r > 180 && c.g < 60; }), 200);
}

TEST_F(SceneRendererTest, ABlinkingKeyPulsesAndAPressedOneSinks) {
    auto glowAround = [this] {
        // The halo sits just outside the key.
        return Count(205, 495, 515, 502, [](SDL_Color c) { return c.r > 80 && c.g > 80; });
    };
    Draw(0.0);  // the pulse at its height
    const int bright = glowAround();
    Draw(1 / 2.4);  // half a pulse later
    const int faint = glowAround();
    EXPECT_GT(bright, faint + 100);

    const SDL_Color up = At(180, 845);
    target.Scene().SetPressed(driver.Find("Enabled"));
    Draw();
    const SDL_Color down = At(180, 845);
    EXPECT_LT(down.r + down.g, up.r + up.g) << "a pressed key is darker";
}

// The window keeps what lies under the first blink as a picture of its own and draws only
// from the blink on while nothing else changes: the frames must be the same as full ones.
TEST_F(SceneRendererTest, FramesOverTheStaticLayerAreThoseOfAFullDrawing) {
    Offscreen layered(720, 1280);
    layered.Scene().SetKeepStaticLayer(true);
    auto differing = [&] {
        SDL_Surface* a = target.Surface();
        SDL_Surface* b = layered.Surface();
        int n = 0;
        for (int y = 0; y < a->h; ++y) {
            const auto* pa = static_cast<const std::uint8_t*>(a->pixels) + y * a->pitch;
            const auto* pb = static_cast<const std::uint8_t*>(b->pixels) + y * b->pitch;
            for (int x = 0; x < a->w * 4; ++x) n += std::abs(pa[x] - pb[x]) > 2 ? 1 : 0;
        }
        return n;
    };
    for (const double seconds : {0.0, 0.2, 1 / 2.4}) {
        Draw(seconds);
        layered.Render(driver.GetEngine(), seconds);
        EXPECT_EQ(differing(), 0) << seconds;
    }
    EXPECT_EQ(layered.Scene().StaticLayersMade(), 1) << "the blink alone reuses the layer";
    // A change to what is drawn before the blink makes the layer again.
    driver.Find("Disabled/Label")->SetText("ON");
    Draw(0.5);
    layered.Render(driver.GetEngine(), 0.5);
    EXPECT_EQ(differing(), 0);
    EXPECT_EQ(layered.Scene().StaticLayersMade(), 2);
    driver.Find("Blink")->SetFlag("isBlinking", false);
    Draw(0.6);
    layered.Render(driver.GetEngine(), 0.6);
    EXPECT_EQ(differing(), 0) << "nothing blinks: a plain drawing";
}

TEST_F(SceneRendererTest, OnceACardIsShownTheRestOfTheDeckIsMadeAFewAFrame) {
    Draw();
    const std::size_t first = target.Scene().CachedTextureCount();
    Draw(1 / 60.0);
    EXPECT_LE(target.Scene().CachedTextureCount(), first + 2) << "a few a frame, not all at once";
    for (int i = 0; i < 40; ++i) Draw(i / 60.0);
    const std::size_t later = target.Scene().CachedTextureCount();
    EXPECT_GE(later, first + 50) << "the other faces and the back";
    Draw(1.0);
    EXPECT_EQ(target.Scene().CachedTextureCount(), later) << "and then no more";
}

TEST_F(SceneRendererTest, TexturesOfPassingTextsAreLetGo) {
    Draw();
    const std::size_t settled = target.Scene().CachedTextureCount();
    Element* rich = driver.Find("Rich");
    Element& root = driver.GetEngine().CurrentScreen()->Root();
    for (std::size_t i = 0; i < root.ChildCount(); ++i)
        root.Child(i).SetActive(&root.Child(i) == rich);  // only the text costs a frame
    rich->SetFontSize(16);
    rich->rect.sizeDelta = {160, 24};
    for (int i = 0; i < 600; ++i) {
        rich->SetText("WIN " + std::to_string(i));
        Draw(i / 60.0);
    }
    EXPECT_LT(target.Scene().CachedTextureCount(), settled + 300);
}

TEST_F(SceneRendererTest, AWiderTargetShowsTheLayoutCentredOnItsBackdrop) {
    Offscreen wide(1000, 1280);
    auto at = [&](int x, int y) {
        SDL_Surface* s = wide.Surface();
        SDL_Color c{};
        SDL_GetRGBA(static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x], s->format, &c.r,
                    &c.g, &c.b, &c.a);
        return c;
    };
    wide.Render(driver.GetEngine(), 0);
    // The background covers the whole layout: it goes on to both edges.
    EXPECT_EQ(at(40, 640).r, 0x20);
    EXPECT_EQ(at(960, 640).g, 0x20);
    EXPECT_EQ(at(140 + 100, 100).r, 255) << "the red box, moved by the side's width";
    // The box covers only part of the layout: it stays where the layout puts it.
    EXPECT_EQ(at(100, 100).r, 0x20);
    // Without a backdrop, bars.
    Element& bg = *driver.Find("Bg");
    bg.SetActive(false);
    wide.Render(driver.GetEngine(), 1);
    EXPECT_EQ(at(40, 640).g, 30) << "a bar";
    EXPECT_EQ(at(960, 640).g, 30) << "a bar";
    // A picture over the whole layout goes on to the edges only when the screen marks it a
    // backdrop (a felt does; a drawing would be stretched out of shape).
    bg.SetActive(true);
    bg.SetPicture("TableBackground");
    bg.SetColor(Color{0.0f, 1.0f, 0.0f, 1.0f});
    wide.Render(driver.GetEngine(), 2);
    EXPECT_EQ(at(40, 640).g, 30) << "a bar";
    EXPECT_GT(at(500, 640).g, 100) << "the felt inside the layout";
    bg.SetBackdrop(true);
    wide.Render(driver.GetEngine(), 3);
    EXPECT_GT(at(40, 640).g, 100) << "the felt on to the edge";
    EXPECT_GT(at(960, 640).g, 100) << "the felt on to the edge";
}

// The size a text is drawn at, as the best-fit helper asks for it: its font size when it fits,
// smaller when the layout had to shrink it, in layout units at any scale. The headless measure
// shrinks the same texts.
TEST_F(SceneRendererTest, TheSizeATextIsDrawnAtIsTheLayoutsAfterShrinking) {
    EXPECT_FLOAT_EQ(target.Scene().DrawnFontSize(*driver.Find("Rich"), 1.0f), 60.0f);
    Element& tight = driver.GetEngine().Surviving().CreateChild("Tight", ElementKind::Text);
    tight.rect.sizeDelta = {300, 48};
    tight.SetFontSize(28);
    tight.SetText("WATCH A VIDEO FOR 50 COINS");
    const float drawn = target.Scene().DrawnFontSize(tight, 1.0f);
    EXPECT_LT(drawn, 28.0f);
    EXPECT_GE(drawn, 14.0f);
    EXPECT_NEAR(target.Scene().DrawnFontSize(tight, 2.0f), drawn, 1.5f);  // a high-DPI screen
    EXPECT_LT(driver.GetEngine().Text().DrawnFontSize(tight), 28.0f);
    EXPECT_FLOAT_EQ(driver.GetEngine().Text().DrawnFontSize(*driver.Find("Rich")), 60.0f);
}

TEST(SceneRendererSizes, ElementsOfAbsurdSizeAreDrawnWithinBoundsOrNotAtAll) {
    // A typo in a screen file must not ask for gigabytes of picture.
    constexpr const char* kHuge = R"({
      "elements": [
        {"name": "Card", "kind": "picture", "picture": "SpadeAce", "size": [1e9, 1e9]},
        {"name": "Felt", "kind": "picture", "picture": "TableBackground", "size": [90000, 10]},
        {"name": "Key", "kind": "button", "size": [100000, 80], "color": "#e08000"},
        {"name": "Words", "kind": "text", "size": [200000, 60], "text": "WIN", "fontSize": 5000},
        {"name": "Flat", "kind": "picture", "size": [-50, 20], "color": "#ff0000"}
      ]
    })";
    HeadlessDriver driver;
    driver.GetEngine().SetScreen(ScreenLoader::LoadText("huge", kHuge, "huge.json"));
    driver.Frames(1);
    Offscreen target(360, 640);
    target.Render(driver.GetEngine(), 0);
    target.Render(driver.GetEngine(), 0.5);
    SUCCEED();
}

}  // namespace
}  // namespace vp::sdl
