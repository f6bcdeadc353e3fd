/*
 * Holds the pixel size per engine context, but the window factory once per process. A backend
 * registers its factory first; CreateWindow then calls it and turns a missing factory or a null
 * result into an error text.
 */
#include "engine/Display.h"

#include "engine/Engine.h"
#include "engine/EngineContext.h"

namespace vp {

namespace {
// The run's display (the engine context): a portrait phone until a window says otherwise.
struct PixelSize {
    int width = 720;
    int height = 1280;
};
PixelSize& Size() {
    return EngineContext::Current().Get<PixelSize>();
}

Display::WindowFactory& Factory() {
    // Made on first use, so registering from another file's static initialiser works too.
    static Display::WindowFactory factory;
    return factory;
}
}  // namespace

int Display::PixelWidth() {
    return Size().width;
}
int Display::PixelHeight() {
    return Size().height;
}
void Display::SetPixelSize(int w, int h) {
    Size() = PixelSize{w, h};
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
    // A reason the factory gave itself is kept.
    if (!backend && error.empty()) error = "the window could not be made";
    return backend;
}

}  // namespace vp
