#pragma once

namespace vp {

// The size of the screen the game is shown on, in device pixels. The window backend sets it;
// headless runs keep the portrait layout's own size unless a test sets another.
class Display {
  public:
    static int PixelWidth();
    static int PixelHeight();
    static void SetPixelSize(int width, int height);
};

}  // namespace vp
