#include "engine/Display.h"

namespace vp {

namespace {
int width = 720;
int height = 1280;
}  // namespace

int Display::PixelWidth() {
    return width;
}
int Display::PixelHeight() {
    return height;
}
void Display::SetPixelSize(int w, int h) {
    width = w;
    height = h;
}

}  // namespace vp
