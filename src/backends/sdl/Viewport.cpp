/*
 * Fits the fixed portrait layout into a drawable and converts heights between the two, flipping
 * the y axis each way.
 */
#include "backends/sdl/Viewport.h"

#include <algorithm>

namespace vp::sdl {

namespace {
constexpr float kWidth = 720.0f;
constexpr float kHeight = 1280.0f;
}  // namespace

Viewport Viewport::Fit(float drawableWidth, float drawableHeight, float pixelsPerPoint) {
    Viewport v;
    // At least one pixel, so scale stays above zero and LayoutX and LayoutY can divide by it.
    v.drawableWidth = std::max(1.0f, drawableWidth);
    v.drawableHeight = std::max(1.0f, drawableHeight);
    v.pixelsPerPoint = pixelsPerPoint > 0 ? pixelsPerPoint : 1.0f;
    // A 1080 x 1280 drawable gives min(1.5, 1) = 1, leaving bars of 180 pixels left and right.
    v.scale = std::min(v.drawableWidth / kWidth, v.drawableHeight / kHeight);
    v.offsetX = (v.drawableWidth - kWidth * v.scale) * 0.5f;
    v.offsetY = (v.drawableHeight - kHeight * v.scale) * 0.5f;
    return v;
}

float Viewport::PixelY(float layoutY) const {
    return offsetY + (kHeight - layoutY) * scale;
}

float Viewport::LayoutY(float pixelY) const {
    return kHeight - (pixelY - offsetY) / scale;
}

bool Viewport::OnLayout(float layoutX, float layoutY) {
    return layoutX >= 0 && layoutY >= 0 && layoutX <= kWidth && layoutY <= kHeight;
}

}  // namespace vp::sdl
