#pragma once

#include <SDL.h>

#include <string>

namespace vp::sdl {

// Writes the surface as a PNG file. The picture is made in memory and the file written whole
// (see WriteWholeFile): a full disk or a failing device leaves no truncated picture behind.
// False with a reason ("cannot write PATH: No space left on device") when it cannot.
bool SavePng(SDL_Surface* surface, const std::string& path, std::string& error);

}  // namespace vp::sdl
