#pragma once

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
    static bool PointerPressed() { return pointerPressed_; }
    static Vec2 PointerPosition() { return pointerPosition_; }

    // Backend side.
    static void SetBackKey(bool down);
    static void PointerDown(Vec2 position);
    static void PointerMove(Vec2 position);
    static void PointerUp(Vec2 position);
    static void PointerDownOn(Element& target);
    static void PointerMoveOnto(Element& target);
    static void PointerUpOn(Element& target);

    // Engine side. backKeyTaken: something on top takes the back key in this frame.
    static void BeginFrame(bool backKeyTaken = false);
    static std::vector<PointerInput> TakePointerInputs();
    static void Reset();

  private:
    static void Queue(PointerInput input);
    static inline bool pointerPressed_ = false;
    static inline Vec2 pointerPosition_{};
};

}  // namespace vp
