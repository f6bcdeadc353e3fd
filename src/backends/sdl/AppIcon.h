#pragma once

#include "backends/sdl/Fonts.h"
#include "backends/sdl/SdlHandles.h"

namespace vp::sdl {

// The game's icon at size x size pixels, drawn by code: two aces on the blue felt in a gold
// rimmed tile. The window shows it; the build writes it out for the desktop's menu.
SurfacePtr DrawAppIcon(FontCache& fonts, int size);

}  // namespace vp::sdl
