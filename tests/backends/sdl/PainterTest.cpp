/*
 * Draws shapes with the painter on a small software surface and reads single pixels back to check
 * shape, gradient and blending. The fixture stacks surface, renderer and painter, each built on
 * the one before, and starts from opaque black, so a channel still at 0 was not painted. The Quad
 * test needs no renderer and checks the corner arithmetic alone.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>

#include "backends/sdl/Painter.h"

namespace vp::sdl {
namespace {

// A software renderer over a surface: the same drawing as the window, with no display.
class PainterTest : public ::testing::Test {
  protected:
    PainterTest()
        : surface(SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_RGBA32)),
          renderer(SDL_CreateSoftwareRenderer(surface.get())),
          painter(renderer.get()) {
        SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
        SDL_RenderClear(renderer.get());
    }
    SDL_Color At(int x, int y) {
        // SDL may hold draw calls back in a batch, so they are flushed before the surface memory
        // is read directly.
        SDL_RenderFlush(renderer.get());
        // Rows are pitch bytes apart, which may exceed width * 4. RGBA32 puts the bytes in r, g,
        // b, a order on any machine.
        const auto* p =
            static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // Keep this order: members are built from top to bottom and destroyed in reverse, so the
    // surface outlives the renderer drawing on it.
    SurfacePtr surface;
    RendererPtr renderer;
    Painter painter;
};

TEST_F(PainterTest, RoundedBoxesHaveSoftCornersAndAVerticalGradient) {
    painter.FillRounded(Quad::Box(20, 20, 160, 100), 30, Rgba::Bytes(255, 0, 0),
                        Rgba::Bytes(0, 0, 255));
    // The corner arc is centred on (50, 50) with radius 30, and (21, 21) lies about 41 away from
    // it.
    EXPECT_EQ(At(21, 21).r, 0) << "the corner is cut away";
    EXPECT_EQ(At(21, 21).b, 0);
    const SDL_Color top = At(100, 22), bottom = At(100, 117), middle = At(100, 70);
    EXPECT_GT(top.r, 200);
    EXPECT_LT(top.b, 60);
    EXPECT_GT(bottom.b, 200);
    EXPECT_LT(bottom.r, 60);
    EXPECT_GT(middle.r, 60);
    EXPECT_GT(middle.b, 60);
    EXPECT_EQ(At(100, 150).r, 0) << "nothing below the box";
}

TEST_F(PainterTest, FillsTurnedQuadsAndBlendsByOpacity) {
    // A diamond: the quad turned by 45 degrees about (100, 100).
    const Quad diamond{{{{100, 40}, {160, 100}, {100, 160}, {40, 100}}}};
    painter.Fill(diamond, Rgba::Bytes(0, 255, 0));
    EXPECT_GT(At(100, 100).g, 200);
    // The point is inside the diamond's bounding square, but 55 + 55 = 110 from the centre along
    // the axes, where the edge is at 60.
    EXPECT_EQ(At(45, 45).g, 0) << "the square's corner region stays empty";
    painter.Fill(Quad::Box(0, 0, 200, 200), Rgba::Bytes(255, 255, 255, 128));
    const SDL_Color c = At(100, 100);
    // White at 128/255 lifts red from 0 to about 128 and leaves green, already full, at 255.
    EXPECT_NEAR(c.r, 128, 3);
    EXPECT_NEAR(c.g, 255, 3);
    EXPECT_NEAR(At(5, 5).r, 128, 3);
}

TEST(Quad, SubQuadsAndInsetsFollowTheQuadsTurn) {
    const Quad box = Quad::Box(10, 20, 100, 50);
    EXPECT_TRUE(box.IsUpright());
    EXPECT_FLOAT_EQ(box.Width(), 100);
    EXPECT_FLOAT_EQ(box.Height(), 50);
    const Quad inner = box.Inset(5);
    EXPECT_FLOAT_EQ(inner.p[0].x, 15);
    EXPECT_FLOAT_EQ(inner.p[2].y, 65);
    // Swapping left and right corners keeps the outline but reverses the corner order, which
    // IsUpright must notice.
    const Quad mirrored{{{box.p[1], box.p[0], box.p[3], box.p[2]}}};
    EXPECT_FALSE(mirrored.IsUpright());
    const SDL_FPoint c = box.At(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(c.x, 60);
    EXPECT_FLOAT_EQ(c.y, 45);
}

}  // namespace
}  // namespace vp::sdl
