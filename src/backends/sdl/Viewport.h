#pragma once

namespace vp::sdl {

// Where the 720 x 1280 portrait layout sits in the drawable: scaled to fit whole, centred,
// with bars on the long sides. The layout's origin is its lower-left corner, y up; the
// drawable's is its top-left pixel, y down. Window coordinates (mouse, touch) may differ from
// drawable pixels on high-DPI screens; pixelsPerPoint is the drawable's pixels per window unit.
struct Viewport {
    float drawableWidth = 720;
    float drawableHeight = 1280;
    float pixelsPerPoint = 1;

    float scale = 1;    // drawable pixels per layout unit
    float offsetX = 0;  // drawable pixel of the layout's left edge
    float offsetY = 0;  // drawable pixel of the layout's top edge

    // The layout fitted into a drawable of this size.
    static Viewport Fit(float drawableWidth, float drawableHeight, float pixelsPerPoint = 1);

    // Layout point -> drawable pixel.
    float PixelX(float layoutX) const { return offsetX + layoutX * scale; }
    float PixelY(float layoutY) const;
    // Drawable pixel -> layout point.
    float LayoutX(float pixelX) const { return (pixelX - offsetX) / scale; }
    float LayoutY(float pixelY) const;
    // Window point (mouse) -> layout point.
    float LayoutXFromWindow(float windowX) const { return LayoutX(windowX * pixelsPerPoint); }
    float LayoutYFromWindow(float windowY) const { return LayoutY(windowY * pixelsPerPoint); }
    // Whether a layout point lies on the layout (not on the bars).
    static bool OnLayout(float layoutX, float layoutY);
};

}  // namespace vp::sdl
