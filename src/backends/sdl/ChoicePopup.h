#pragma once

#include <string>

#include "backends/sdl/SceneRenderer.h"
#include "engine/Engine.h"

namespace vp::sdl {

// The open list of a choice list: its options in rows under the box (above it when there is no
// room below), over a dimmed screen. A click on an option chooses it (the choice list's
// onValueChanged runs), a click anywhere else or the back key closes the list unchanged. While
// open it takes the pointer, so nothing under it is pressed.
class ChoicePopup {
  public:
    bool IsOpen() const { return !path_.empty(); }
    // Opens the list of this choice list (an interactable one with options).
    void Open(const Element& choice);
    void Close() { path_.clear(); }

    // Pointer happenings in layout units while open.
    void PointerDown(Engine& engine, Vec2 point);
    void PointerMove(Vec2 point) { hover_ = point; }
    void PointerUp(Engine& engine, Vec2 point);

    // Draws the open list over the screen; closes it when its choice list is gone.
    void Draw(const Engine& engine, SceneRenderer& renderer);

    // The row under a layout point, -1 for none.
    int RowAt(const Element& choice, Vec2 point) const;
    // The rectangle of row i, in layout units.
    Rect RowRect(const Element& choice, int row) const;

  private:
    Element* Choice(const Engine& engine);

    std::string path_;
    int pressedRow_ = -1;
    Vec2 hover_{-1, -1};
};

}  // namespace vp::sdl
