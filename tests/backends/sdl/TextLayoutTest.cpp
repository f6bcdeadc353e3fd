#include <gtest/gtest.h>

#include <cstdint>

#include "backends/sdl/TextLayout.h"
#include "backends/sdl/Viewport.h"

namespace vp::sdl {
namespace {

TEST(Viewport, FitsTheLayoutWholeAndMapsPointsBothWays) {
    struct Case {
        float w, h, ppp;
        float scale, offsetX, offsetY;
    };
    const Case cases[] = {
        {720, 1280, 1, 1.0f, 0, 0},     // exact
        {360, 640, 1, 0.5f, 0, 0},      // half size
        {1440, 1280, 1, 1.0f, 360, 0},  // wide: bars left and right
        {720, 1600, 1, 1.0f, 0, 160},   // tall: bars top and bottom
        {1440, 2560, 2, 2.0f, 0, 0},    // high DPI: twice the pixels of the window
    };
    for (const Case& c : cases) {
        const Viewport v = Viewport::Fit(c.w, c.h, c.ppp);
        EXPECT_FLOAT_EQ(v.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(v.offsetX, c.offsetX) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(v.offsetY, c.offsetY) << c.w << "x" << c.h;
        // The layout's lower-left corner is the bottom-left pixel of the fitted area.
        EXPECT_FLOAT_EQ(v.PixelX(0), c.offsetX);
        EXPECT_FLOAT_EQ(v.PixelY(0), c.offsetY + 1280 * c.scale);
        EXPECT_FLOAT_EQ(v.LayoutX(v.PixelX(123)), 123);
        EXPECT_FLOAT_EQ(v.LayoutY(v.PixelY(987)), 987);
        // The mouse reports window points; on high DPI a point is ppp pixels.
        const float wx = v.PixelX(360) / c.ppp, wy = v.PixelY(640) / c.ppp;
        EXPECT_FLOAT_EQ(v.LayoutXFromWindow(wx), 360);
        EXPECT_FLOAT_EQ(v.LayoutYFromWindow(wy), 640);
    }
    const Viewport wide = Viewport::Fit(1440, 1280);
    EXPECT_FALSE(Viewport::OnLayout(wide.LayoutX(10), wide.LayoutY(10)));  // on a bar
    EXPECT_TRUE(Viewport::OnLayout(wide.LayoutX(720), wide.LayoutY(640)));
    // A degenerate drawable (minimised window) never divides by zero.
    EXPECT_GT(Viewport::Fit(0, 0).scale, 0);
}

class TextLayoutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fonts.Available(FontFace::Regular)) GTEST_SKIP() << "DejaVu fonts not installed";
    }
    static std::vector<StyledRun> Plain(const std::string& s) {
        return {{s, Rgba::Bytes(255, 255, 255), false, false}};
    }
    FontCache fonts;
    TextLayout layout{fonts};
};

TEST_F(TextLayoutTest, WrapsAtSpacesBreaksAtNewlinesAndKeepsOneLineWhenItFits) {
    const TextBox wide{600, 200, 28, TextAlign::Center};
    EXPECT_EQ(layout.Layout(Plain("JACKS OR BETTER"), wide).lines.size(), 1u);

    const TextBox narrow{160, 200, 28, TextAlign::Center};
    const TextLayoutResult r = layout.Layout(Plain("NOT ENOUGH CREDITS TO PLAY"), narrow);
    ASSERT_GE(r.lines.size(), 2u);
    EXPECT_EQ(r.fontSize, 28);
    for (const auto& l : r.lines) {
        EXPECT_LE(l.width, 160);
        ASSERT_FALSE(l.pieces.empty());
        EXPECT_EQ(l.pieces.front().x, 0) << "a wrapped line starts with its word, not a space";
    }

    EXPECT_EQ(layout.Layout(Plain("WIN\n100"), wide).lines.size(), 2u);
    EXPECT_EQ(layout.Layout(Plain("WIN\n"), wide).lines.size(), 1u);
    EXPECT_EQ(layout.Layout(Plain(""), wide).lines.size(), 1u);
}

TEST_F(TextLayoutTest, ShrinksTextThatDoesNotFitDownToHalfSize) {
    const TextBox box{120, 40, 40, TextAlign::Center};
    const TextLayoutResult r = layout.Layout(Plain("DOUBLE DOUBLE BONUS"), box);
    EXPECT_LT(r.fontSize, 40);
    EXPECT_GE(r.fontSize, 20);
    // Nothing fits a box one pixel high: it stops at half size and says so.
    const TextLayoutResult tiny = layout.Layout(Plain("ROYAL FLUSH"), {300, 1, 40});
    EXPECT_EQ(tiny.fontSize, 20);
    EXPECT_FALSE(tiny.fits);
}

// The trainer's panel names cards with the suit symbols: the faces the table draws with have
// their glyphs, so the words never show boxes.
TEST_F(TextLayoutTest, SuitSymbolsHaveGlyphsInTheTableFaces) {
    for (FontFace face : {FontFace::Regular, FontFace::Bold}) {
        TTF_Font* font = fonts.Get(face, 20);
        ASSERT_NE(font, nullptr);
        for (const Uint16 suit : {0x2660, 0x2663, 0x2665, 0x2666, 0x00b7})
            EXPECT_TRUE(TTF_GlyphIsProvided(font, suit)) << std::hex << suit;
    }
}

// Column span of the pixels inked in a colour.
struct Span {
    int first = -1, last = -1, count = 0;
};
Span Ink(SDL_Surface* s, int r, int g, int b) {
    Span span;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            if (p[3] < 200 || std::abs(p[0] - r) > 40 || std::abs(p[1] - g) > 40 ||
                std::abs(p[2] - b) > 40)
                continue;
            if (span.first < 0 || x < span.first) span.first = x;
            span.last = std::max(span.last, x);
            ++span.count;
        }
    return span;
}

TEST_F(TextLayoutTest, DrawsEachRunInItsColourAtTheAlignedSide) {
    const std::vector<StyledRun> runs = {{"WIN ", Rgba::Bytes(255, 255, 0), true, false},
                                         {"250", Rgba::Bytes(255, 0, 0), false, false}};
    for (TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
        SurfacePtr s = layout.Render(runs, {400, 60, 30, align});
        ASSERT_TRUE(s);
        ASSERT_EQ(s->w, 400);
        const Span yellow = Ink(s.get(), 255, 255, 0), red = Ink(s.get(), 255, 0, 0);
        ASSERT_GT(yellow.count, 20);
        ASSERT_GT(red.count, 20);
        EXPECT_LT(yellow.last, red.first) << "runs keep their order";
        if (align == TextAlign::Left) {
            EXPECT_LT(yellow.first, 10);
        } else if (align == TextAlign::Right) {
            EXPECT_GT(red.last, 390);
        } else {
            EXPECT_NEAR((yellow.first + red.last) / 2.0, 200, 8);
        }
    }
    EXPECT_FALSE(layout.Render(runs, {0, 60, 30}));
}

}  // namespace
}  // namespace vp::sdl
