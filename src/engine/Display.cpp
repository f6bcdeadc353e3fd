#include "engine/Display.h"

#include "engine/Engine.h"

namespace vp {

namespace {
int width = 720;
int height = 1280;

Display::WindowFactory& Factory() {
    static Display::WindowFactory factory;
    return factory;
}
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

void Display::SetWindowFactory(WindowFactory factory) {
    Factory() = std::move(factory);
}

bool Display::HasWindowFactory() {
    return static_cast<bool>(Factory());
}

std::unique_ptr<Backend> Display::CreateWindow(Engine& engine, std::string& error) {
    if (!Factory()) {
        error = "this build has no window backend";
        return nullptr;
    }
    auto backend = Factory()(engine, error);
    if (!backend && error.empty()) error = "the window could not be made";
    return backend;
}

}  // namespace vp
