#pragma once

#include <SDL.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/Input.h"

namespace vp {
class Engine;
}

namespace vp::sdl {

// What a key does in the window: taps an element of the current screen, named by its name or
// path. The bindings are data (the assets' config/keys.json); the window knows only keys and
// elements. A key does exactly what a tap on its element does, and only when a tap could: the
// element is on the current screen, shown, interactable (buttons, toggles, choice lists) and
// not covered by anything that catches the pointer (a popup, say). A binding may name several
// elements: the first of them shown on the screen is the one tapped (a popup's yes before the
// table's button, say).
struct KeyBinding {
    SDL_Keycode key = SDLK_UNKNOWN;
    std::vector<std::string> elements;
};

// The list and text key of a key (arrows, page keys, Home, End, Enter, Backspace); Count for
// any other.
NavKey NavKeyForKey(SDL_Keycode key);

// Keys the window keeps for itself: Escape and the back key (the back key), F12 (a screenshot).
bool IsReservedKey(SDL_Keycode key);

class KeyBindings {
  public:
    // The bindings of a keys file:
    //   {"bindings": [{"keys": ["Space", "Return"], "element": "DealButton", "action": "tap"}]}
    // Keys by SDL's key names ("B", "1", "Keypad 1", "Keypad Enter"); "tap" is the one action;
    // "element" is a name or path, or a list of them.
    // What is wrong (not JSON, a key SDL does not know, a reserved key, a key bound twice, an
    // unknown field) goes to problems, naming the source and the binding; the sound bindings
    // are kept.
    static KeyBindings FromText(std::string_view text, const std::string& source,
                                std::vector<std::string>& problems);
    // The assets' config/keys.json; problems are logged as warnings, and a missing file leaves
    // the keyboard without bindings.
    static KeyBindings Load();

    // The binding of a key, null for none.
    const KeyBinding* For(SDL_Keycode key) const;
    const std::vector<KeyBinding>& All() const { return bindings_; }

  private:
    std::vector<KeyBinding> bindings_;
};

// Taps the binding's (first shown) element through the engine's input queue (down and up on it,
// routed at the start of the next frame). Empty when it was tapped, else why not.
std::string PressForKey(Engine& engine, const KeyBinding& binding);

}  // namespace vp::sdl
