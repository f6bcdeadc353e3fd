/*
 * Runs the open list of a choice element: it places the rows, follows a press and release over
 * them and draws them. The choice is remembered by path and looked up again on each press, release
 * and draw, which closes the popup once the element is no longer usable. Drawing and hit testing
 * share RowRect, so what is seen is what is clicked.
 */
#include "backends/sdl/ChoicePopup.h"

#include <algorithm>
#include <cmath>

namespace vp::sdl {

void ChoicePopup::Open(const Element& choice) {
    if (choice.Kind() != ElementKind::ChoiceList || choice.Options().empty()) return;
    path_ = choice.Path();
    path_.insert(path_.begin(), '/');
    // A release can choose a row only after a press inside this list.
    pressedRow_ = -1;
}

// May close the popup as a side effect, so callers must handle null.
Element* ChoicePopup::Choice(const Engine& engine) {
    if (path_.empty()) return nullptr;
    Element* e = engine.Find(path_);
    if (e == nullptr || !e->ActiveInHierarchy() || !e->Interactable() ||
        e->Kind() != ElementKind::ChoiceList || e->Options().empty()) {
        Close();
        return nullptr;
    }
    return e;
}

Rect ChoicePopup::RowRect(const Element& choice, int row) const {
    const Rect box = choice.WorldRect();
    const float h = std::max(box.height, 44.0f);
    const int n = static_cast<int>(choice.Options().size());
    // Below the box when the rows fit, else above it, else from the top of the layout.
    float top = box.y;
    // Layout y grows upwards. Three 44-unit rows under a box at y = 100 would reach -32, so with a
    // box height of 40 the top becomes 100 + 40 + 132 = 272 and the last row ends at 140, the
    // box's upper edge.
    if (top - n * h < 0) top = box.y + box.height + n * h;
    if (top > kLayoutHeight) top = kLayoutHeight;
    return {box.x, top - (row + 1) * h, box.width, h};
}

int ChoicePopup::RowAt(const Element& choice, Vec2 point) const {
    for (int i = 0; i < static_cast<int>(choice.Options().size()); ++i)
        if (RowRect(choice, i).Contains(point)) return i;
    return -1;
}

void ChoicePopup::PointerDown(Engine& engine, Vec2 point) {
    hover_ = point;
    const Element* e = Choice(engine);
    pressedRow_ = e != nullptr ? RowAt(*e, point) : -1;
}

void ChoicePopup::PointerUp(Engine& engine, Vec2 point) {
    Element* e = Choice(engine);
    if (e == nullptr) return;
    const int row = RowAt(*e, point);
    const int pressed = pressedRow_;
    pressedRow_ = -1;
    // Press and release must hit the same row; sliding to another row chooses nothing and leaves
    // the list open.
    if (row >= 0 && row == pressed) {
        // Closes first, so that a change handler reopening the popup is not undone.
        Close();
        e->SetValue(row, true);
        return;
    }
    if (row < 0 && pressed < 0) Close();  // a click beside the list
}

void ChoicePopup::Draw(const Engine& engine, SceneRenderer& renderer) {
    const Element* e = Choice(engine);
    if (e == nullptr) return;
    Painter& p = renderer.GetPainter();
    const Viewport& v = renderer.GetViewport();
    // Pixel y grows downwards, so the box starts from the rectangle's upper edge, y + height.
    auto quad = [&](const Rect& r) {
        return Quad::Box(v.PixelX(r.x), v.PixelY(r.y + r.height), r.width * v.scale,
                         r.height * v.scale);
    };
    p.Fill(Quad::Box(0, 0, v.drawableWidth, v.drawableHeight), Rgba{0, 0, 0, 0.35f});
    const int n = static_cast<int>(e->Options().size());
    const Rect first = RowRect(*e, 0), last = RowRect(*e, n - 1);
    // Row 0 is uppermost, so the panel runs from the last row's y to the first row's top.
    const Rect all{first.x, last.y, first.width, first.y + first.height - last.y};
    const float radius = 10 * v.scale;
    p.FillRounded(quad(all).Inset(-4 * v.scale), radius, Rgba::Bytes(0, 0, 0, 140));
    p.FillRounded(quad(all), radius, Rgba::Bytes(250, 248, 240));
    const int hoverRow = RowAt(*e, hover_);
    for (int i = 0; i < n; ++i) {
        const Rect r = RowRect(*e, i);
        const Quad q = quad(r);
        if (i == e->Value())
            p.FillRounded(q.Inset(2 * v.scale), radius * 0.6f, Rgba::Bytes(255, 214, 90));
        // Drawn over the highlight of the current value, so both remain visible.
        if (i == hoverRow || i == pressedRow_)
            p.FillRounded(q.Inset(2 * v.scale), radius * 0.6f, Rgba::Bytes(0, 0, 0, 40));
        const int w = static_cast<int>(std::lround(r.width * v.scale));
        const int h = static_cast<int>(std::lround(r.height * v.scale));
        const float pad = 0.06f;
        renderer.Text(q.Sub(pad, 0, 1 - pad, 1), e->Options()[i], Rgba::Bytes(25, 25, 25),
                      e->FontSize() * v.scale, static_cast<int>(w * (1 - 2 * pad)), h,
                      TextAlign::Left);
        if (i + 1 < n)
            p.Fill(quad({r.x + r.width * 0.04f, r.y, r.width * 0.92f, 1.0f}),
                   Rgba::Bytes(0, 0, 0, 40));
    }
}

}  // namespace vp::sdl
