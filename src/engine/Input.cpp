/*
 * Collects key, wheel, text and pointer happenings as they are reported and hands them out frame
 * by frame. Reports gather in pending fields; BeginFrame moves the back key and typed ones into
 * the readings that the getters return, so these stay the same for a whole frame. Pointer inputs
 * instead wait in a queue until TakePointerInputs, while the pointer's position and pressed state
 * change at once. All of it lives in the frame state looked up afresh on each call.
 */
#include "engine/Input.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/Element.h"
#include "engine/FrameState.h"

namespace vp {

namespace {

InputState& State() {
    return CurrentFrameState().input;
}

BackKeyState& Back() {
    return State().back;
}

TypedState& Typed() {
    return State().typed;
}

// Typed text is a name or a few words, never a paste of a whole file.
constexpr std::size_t kMaxTypedPerFrame = 256;

std::vector<PointerInput>& PendingPointer() {
    return State().pending;
}

}  // namespace

bool Input::PointerPressed() {
    return State().pointerPressed;
}
Vec2 Input::PointerPosition() {
    return State().pointerPosition;
}

bool Input::GetBackKey() {
    return Back().held;
}
bool Input::GetBackKeyDown() {
    return Back().down;
}
bool Input::GetBackKeyUp() {
    return Back().up;
}

int Input::GetNavKeyDown(NavKey key) {
    // Count is the size of the arrays, so using it as an index would run past their end.
    if (key == NavKey::Count) return 0;
    return Typed().keys[static_cast<std::size_t>(key)];
}
float Input::WheelDelta() {
    return Typed().wheel;
}
const std::string& Input::TypedText() {
    return Typed().text;
}

void Input::NavKeyPressed(NavKey key) {
    if (key == NavKey::Count) return;
    ++Typed().pendingKeys[static_cast<std::size_t>(key)];
}
void Input::Wheel(float notches) {
    Typed().pendingWheel += notches;
}
void Input::TextTyped(std::string_view text) {
    std::string& t = Typed().pendingText;
    // The inner min keeps the subtraction from wrapping below zero. With 250 bytes pending, a text
    // of 10 adds its first 6 and the rest is dropped.
    t.append(text.substr(0, kMaxTypedPerFrame - std::min(t.size(), kMaxTypedPerFrame)));
}

void Input::SetBackKey(bool down) {
    BackKeyState& k = Back();
    // Only a change counts, so repeated reports of a held key do not read as new presses.
    if (down && !k.platformDown) k.wentDownSince = true;
    if (!down && k.platformDown) k.wentUpSince = true;
    k.platformDown = down;
}

void Input::BeginFrame(bool backKeyTaken) {
    BackKeyState& k = Back();
    const bool wasHeld = k.held;
    // A tap between two frames still reads as held (and went down) for one frame.
    const bool pressed = k.platformDown || k.wentDownSince;
    // A taken press stays taken until a frame finds the key released, even if whatever took it has
    // gone by then.
    if (!pressed) k.taken = false;
    if (pressed && backKeyTaken) k.taken = true;
    k.held = pressed && !k.taken;
    // A release and new press between two frames leaves the key held throughout, yet wentDownSince
    // still makes it read as down again.
    k.down = k.held && (k.wentDownSince || !wasHeld);
    // This also reads true when a press already held becomes taken.
    k.up = wasHeld && !k.held;
    k.wentDownSince = false;
    k.wentUpSince = false;

    TypedState& t = Typed();
    t.keys = t.pendingKeys;
    t.pendingKeys = {};
    t.wheel = t.pendingWheel;
    t.pendingWheel = 0.0f;
    t.text = std::move(t.pendingText);
    // A moved-from string has unspecified contents, so it is emptied explicitly.
    t.pendingText.clear();
}

void Input::Queue(PointerInput input) {
    InputState& s = State();
    // Inputs aimed at an element leave the reported pointer position alone.
    if (input.target == nullptr) s.pointerPosition = input.position;
    s.pointerPressed = input.type != PointerInput::Type::Up;
    s.pending.push_back(input);
}

void Input::PointerDown(Vec2 position) {
    Queue({PointerInput::Type::Down, position, nullptr});
}
void Input::PointerMove(Vec2 position) {
    Queue({PointerInput::Type::Move, position, nullptr});
}
void Input::PointerUp(Vec2 position) {
    Queue({PointerInput::Type::Up, position, nullptr});
}
void Input::PointerDownOn(Element& target) {
    Queue({PointerInput::Type::Down, target.WorldRect().Center(), &target});
}
void Input::PointerMoveOnto(Element& target) {
    Queue({PointerInput::Type::Move, target.WorldRect().Center(), &target});
}
void Input::PointerUpOn(Element& target) {
    Queue({PointerInput::Type::Up, target.WorldRect().Center(), &target});
}

std::vector<PointerInput> Input::TakePointerInputs() {
    std::vector<PointerInput> out;
    // The swap leaves an empty queue, so each input is handed over once and later ones wait for
    // the next call.
    out.swap(PendingPointer());
    return out;
}

}  // namespace vp
