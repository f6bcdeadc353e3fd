/*
 * Renders the engine into a surface in memory and can save that surface as a PNG. The constructor
 * builds surface, software renderer and scene in that order, stopping at the first failure.
 */
#include "backends/sdl/Offscreen.h"

#include "backends/sdl/PngFile.h"
#include "engine/Log.h"

namespace vp::sdl {

Offscreen::Offscreen(int width, int height)
    : surface_(SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                              SDL_PIXELFORMAT_ARGB8888)) {
    if (!surface_) {
        Log::Error(std::string("cannot make an offscreen picture: ") + SDL_GetError());
        return;
    }
    renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
    if (!renderer_) {
        Log::Error(std::string("cannot make a software renderer: ") + SDL_GetError());
        return;
    }
    // Made only once the renderer exists, so Scene() needs Ok() to be true.
    scene_ = std::make_unique<SceneRenderer>(renderer_.get(), fonts_);
    viewport_ = Viewport::Fit(static_cast<float>(surface_->w), static_cast<float>(surface_->h));
}

void Offscreen::Render(const Engine& engine, double seconds) {
    if (!renderer_) return;
    scene_->Draw(engine, viewport_, seconds);
    // SDL batches drawing commands; the flush makes the pixels reach the surface before they are
    // read.
    SDL_RenderFlush(renderer_.get());
}

bool Offscreen::SavePng(const std::string& path, std::string& error) const {
    if (!renderer_) {
        error = "no offscreen picture";
        return false;
    }
    return sdl::SavePng(surface_.get(), path, error);
}

}  // namespace vp::sdl
