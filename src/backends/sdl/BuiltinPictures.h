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
//   CashBar             a recessed bar for a figure
//   Badge               a small glossy tag
//   Spinner             twelve fading spokes (turned by its element)
class BuiltinPictures {
  public:
    static bool Has(std::string_view name);
    static const std::vector<std::string_view>& Names();
    // The picture at w x h pixels; null for names that are not built in.
    static SurfacePtr Render(std::string_view name, int w, int h);
    // For a picture that is empty inside a band along its edges (a frame), the band's width in
    // pixels at that size; 0 for pictures that are not. Drawing can then leave the inside out.
    static int HollowBand(std::string_view name, int w, int h);
    // For a picture whose inside is opaque and only its rounded rim is not (a panel), the rim's
    // width in pixels at that size; 0 for others. Drawing can then copy the inside.
    static int OpaqueInside(std::string_view name, int w, int h);
    // Upright lines, as (left, width) fractions of the picture's width: pictures that are only
    // lines across their whole height are drawn as fills. Empty for other pictures.
    static std::vector<std::pair<float, float>> Lines(std::string_view name, int w);
};

}  // namespace vp::sdl
