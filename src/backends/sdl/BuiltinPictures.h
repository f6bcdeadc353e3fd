#pragma once

#include <string_view>
#include <vector>

#include "backends/sdl/SdlHandles.h"

namespace vp::sdl {

// The pictures of the table drawn by code, in white and greys so that the element's colour
// tints them (a "#0a3a8c" background is blue felt, a "#ffd84a" frame is gold):
//
//   TableBackground     felt with a soft light in the middle
//   PaytableBackground  a panel, lighter at the top
//   PaytableFrame       a double rounded frame line, empty inside
//   PaytableColumns     the lines between five pay columns
//   PaytableDivider     a thin upright line
//   RowMarker, RowMarkerTop, RowMarkerBottom
//                       a highlight over one paytable row (the top and bottom rows' marks are
//                       rounded on their outer side)
//   Banner              a glossy ribbon
//   TrainerPanel, PopupPanel
//                       rounded panels with a light rim
//   Spinner             twelve fading spokes (turned by its element)
class BuiltinPictures {
  public:
    static bool Has(std::string_view name);
    static const std::vector<std::string_view>& Names();
    // The picture at w x h pixels; null for names that are not built in.
    static SurfacePtr Render(std::string_view name, int w, int h);
};

}  // namespace vp::sdl
