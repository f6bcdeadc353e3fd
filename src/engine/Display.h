#pragma once

#include <functional>
#include <memory>
#include <string>

namespace vp {

class Backend;
class Engine;

// The screen the game is shown on: its size in device pixels, and the window that shows it.
// The window backend sets the size and registers how its window is made; headless runs keep
// the portrait layout's own size unless a test sets another, and make no window.
class Display {
  public:
    static int PixelWidth();
    static int PixelHeight();
    static void SetPixelSize(int width, int height);

    // Makes the window for this engine (and sets up its sound), or explains why it cannot.
    using WindowFactory =
        std::function<std::unique_ptr<Backend>(Engine& engine, std::string& error)>;
    static void SetWindowFactory(WindowFactory factory);
    static bool HasWindowFactory();
    // null, with error set, when no window backend is built in or the window cannot be made.
    static std::unique_ptr<Backend> CreateWindow(Engine& engine, std::string& error);
};

}  // namespace vp
