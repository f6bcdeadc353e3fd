#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Geometry.h"

namespace vp {

class Element;

// One pointer happening as the platform reports it, in layout units. Headless runs may name
// the element instead of a position (the element is then taken as hit).
struct PointerInput {
    enum class Type { Down, Move, Up };
    Type type = Type::Down;
    Vec2 position{};
    Element* target = nullptr;
};

// What a component's pointer callbacks receive.
struct PointerEvent {
    Vec2 position{};
};

// The keys that move through lists and edit texts, read as went-down in this frame (a key held
// down repeats as the platform repeats it).
enum class NavKey { Up, Down, PageUp, PageDown, Home, End, Enter, Backspace, Count };

// Keys and the pointer. The back key (Escape, the phone's back button) is read as held or as
// went-down / went-up in this frame; a press and release between two frames still counts as
// held and went down for one frame. While something on top takes the back key (an ad on
// screen, Element::TakesBackKey), it reads as up; a press made then stays unseen until it is
// released, also once the ad has gone. Pointer happenings are queued by the backend and routed
// by the engine at the start of the next frame.
class Input {
  public:
    static bool GetBackKey();
    static bool GetBackKeyDown();
    static bool GetBackKeyUp();
    static bool PointerPressed();
    static Vec2 PointerPosition();
    // How often the key went down since the frame before (0 when it did not).
    static int GetNavKeyDown(NavKey key);
    // The mouse wheel's turn since the frame before, in notches: positive away from the
    // player (the list moves down, showing what is above).
    static float WheelDelta();
    // The text typed since the frame before (UTF-8), "" when none.
    static const std::string& TypedText();

    // Backend side.
    static void SetBackKey(bool down);
    static void PointerDown(Vec2 position);
    static void PointerMove(Vec2 position);
    static void PointerUp(Vec2 position);
    static void PointerDownOn(Element& target);
    static void PointerMoveOnto(Element& target);
    static void PointerUpOn(Element& target);
    static void NavKeyPressed(NavKey key);
    static void Wheel(float notches);
    static void TextTyped(std::string_view text);

    // Engine side. backKeyTaken: something on top takes the back key in this frame.
    static void BeginFrame(bool backKeyTaken = false);
    static std::vector<PointerInput> TakePointerInputs();

  private:
    static void Queue(PointerInput input);
};

}  // namespace vp
