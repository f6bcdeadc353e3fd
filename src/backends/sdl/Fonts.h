#pragma once

#include <SDL_ttf.h>

#include <map>
#include <string>
#include <utility>

#include "backends/sdl/SdlHandles.h"

namespace vp::sdl {

enum class FontFace { Regular, Bold, CondensedBold, Italic, BoldItalic };

// Finds the DejaVu font file of a face: $VPOKER_FONT_DIR first, then the usual system font
// folders, then the repository's assets/fonts. Empty when none has it.
std::string FindFontFile(FontFace face);
// The file name looked for, for messages ("DejaVuSans-Bold.ttf").
const char* FontFileName(FontFace face);

// Opened fonts by face and pixel size, opened on first use. A face whose file is missing is
// reported once as an error; Get then returns null and callers draw without text.
class FontCache {
  public:
    FontCache();
    TTF_Font* Get(FontFace face, int size);
    bool Available(FontFace face);

  private:
    TtfSession ttf_;
    std::map<FontFace, std::string> files_;
    std::map<std::pair<FontFace, int>, FontPtr> fonts_;
};

}  // namespace vp::sdl
