#pragma once

#include <memory>
#include <string>

#include "backends/sdl/Fonts.h"
#include "backends/sdl/SceneRenderer.h"
#include "backends/sdl/SdlHandles.h"

namespace vp::sdl {

// Draws the app into a picture in memory with SDL's software renderer: screenshots without a
// display, and the frame-time benchmark. Drawing is the window's, pixel for pixel.
class Offscreen {
  public:
    // A target of width x height pixels (the layout is fitted into it as in a window).
    Offscreen(int width, int height);
    bool Ok() const { return renderer_ != nullptr; }

    void Render(const Engine& engine, double seconds);
    SDL_Surface* Surface() const { return surface_.get(); }
    bool SavePng(const std::string& path, std::string& error) const;
    SceneRenderer& Scene() { return *scene_; }

  private:
    SurfacePtr surface_;
    RendererPtr renderer_;
    FontCache fonts_;
    std::unique_ptr<SceneRenderer> scene_;
    Viewport viewport_;
};

}  // namespace vp::sdl
