// Writes the game's icon at the sizes the desktop's icon theme asks for: vp_icongen DIR SIZE...
// makes DIR/vpoker-SIZE.png for each size.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "backends/sdl/AppIcon.h"
#include "backends/sdl/PngFile.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: vp_icongen DIR SIZE...\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    // Passing ec keeps a failure from throwing; a directory that could not be made shows up when
    // the first icon is saved.
    std::filesystem::create_directories(dir, ec);
    vp::sdl::FontCache fonts;
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        // atoi gives 0 for text that is not a number, so that is refused here too. Icons for sizes
        // earlier on the command line have already been written by then.
        if (size < 16 || size > 1024) {
            std::fprintf(stderr, "vp_icongen: size %s is not 16 to 1024\n", argv[i]);
            return 2;
        }
        const std::string path = (dir / ("vpoker-" + std::to_string(size) + ".png")).string();
        std::string error;
        vp::sdl::SurfacePtr icon = vp::sdl::DrawAppIcon(fonts, size);
        // A null icon skips SavePng, and the message then ends with an empty error text.
        if (!icon || !vp::sdl::SavePng(icon.get(), path, error)) {
            std::fprintf(stderr, "vp_icongen: cannot write %s: %s\n", path.c_str(), error.c_str());
            return 1;
        }
    }
    return 0;
}
