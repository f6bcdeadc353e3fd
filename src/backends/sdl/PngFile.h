#pragma once

#include <SDL.h>

#include <string>

namespace vp::sdl {

// Writes the surface as a PNG file. False with a reason when it cannot.
bool SavePng(SDL_Surface* surface, const std::string& path, std::string& error);

}  // namespace vp::sdl
