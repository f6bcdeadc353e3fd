#include "backends/sdl/PngFile.h"

#include <SDL_image.h>

namespace vp::sdl {

bool SavePng(SDL_Surface* surface, const std::string& path, std::string& error) {
    if (surface == nullptr) {
        error = "nothing to write";
        return false;
    }
    if (IMG_SavePNG(surface, path.c_str()) != 0) {
        error = "cannot write " + path + ": " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace vp::sdl
