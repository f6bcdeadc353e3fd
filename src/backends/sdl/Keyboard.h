#pragma once

#include <SDL.h>

#include <string>
#include <string_view>

#include "engine/Input.h"

namespace vp {
class Engine;
}

namespace vp::sdl {

// Keyboard play: 1 to 5 toggle the holds of the five cards, Space or Enter presses DEAL or
// DRAW, B bets one, M bets max. A key does exactly what a tap on its control does, and only
// when a tap could: the control is on the current screen, shown, interactable (buttons) and
// not covered by anything that catches the pointer (a popup, say). While the warning before a
// draw is up, Enter and Space press its DRAW ANYWAY ("DrawAnywayButton"); Escape, the back key,
// is its CHANGE HOLD.
enum class KeyAction { None, DealDraw, BetOne, BetMax, Hold1, Hold2, Hold3, Hold4, Hold5 };

KeyAction ActionForKey(SDL_Keycode key);
// The list and text key of a key (arrows, page keys, Home, End, Enter, Backspace); Count for
// any other.
NavKey NavKeyForKey(SDL_Keycode key);
// The element a key presses: "DealButton", "Bet1Button", "Bet5Button", "Card1".."Card5".
std::string_view TargetOf(KeyAction action);

// Taps the action's control through the engine's input queue (down and up on it, routed at the
// start of the next frame). Empty when it was tapped, else why not.
std::string PressForKey(Engine& engine, KeyAction action);

}  // namespace vp::sdl
