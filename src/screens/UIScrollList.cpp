/*
 * Stacks rows by a top offset and height recorded when they are added, and places them by taking
 * the scroll offset away. Input read in Update becomes ScrollBy or MoveSelection, and a changed
 * scroll or selection ends in Layout, which positions the rows and decides which are active.
 * AddRow does not call Layout, so the owner must lay the list out after filling it.
 */
#include "screens/UIScrollList.h"

#include <algorithm>

#include "engine/Element.h"
#include "engine/FieldReaders.h"
#include "engine/Input.h"

namespace vp {

void UIScrollList::Configure(const nlohmann::json& fields) {
    gap_ = ReadFloat(fields, "gap", gap_);
    wheelStep_ = ReadFloat(fields, "wheelStep", wheelStep_);
    selectedColor_ = ReadColor(fields, "selectedColor", selectedColor_);
}

void UIScrollList::Clear() {
    for (Entry& e : rows_) {
        // Gone from look-ups at once, though destroyed only at the end of the frame.
        e.element->SetName("-");
        e.element->SetActive(false);
        Element::Destroy(*e.element);
    }
    rows_.clear();
    selected_ = -1;
    scroll_ = 0;
    contentHeight_ = 0;
}

Element& UIScrollList::AddRow(const Element& templ, std::string name, bool selectable) {
    Element& row = Element::Instantiate(templ, element());
    row.SetName(std::move(name));
    // With anchors and pivot at the top centre, the anchoredPosition that Layout sets is measured
    // down from the list's top edge.
    row.rect.anchorMin = {0.5f, 1.0f};
    row.rect.anchorMax = {0.5f, 1.0f};
    row.rect.pivot = {0.5f, 1.0f};
    Entry e;
    e.element = &row;
    e.selectable = selectable;
    e.height = row.rect.sizeDelta.y;
    e.top = contentHeight_;
    e.color = row.GetColor();
    contentHeight_ += e.height + gap_;
    rows_.push_back(e);
    return row;
}

float UIScrollList::MaxScroll() const {
    // contentHeight_ counts a gap after the last row too, so one gap is taken off. Three rows of
    // 50 with gap 4 give 162 - 4 = 158, which in a view of 100 scrolls by 58 at most; a list that
    // fits gives 0.
    return std::max(0.0f, contentHeight_ - gap_ - element().Size().y);
}

void UIScrollList::ScrollTo(float offset) {
    scroll_ = std::clamp(offset, 0.0f, MaxScroll());
    Layout();
}

void UIScrollList::Layout() {
    const float view = element().Size().y;
    // Only the rows near the view are touched: a long list costs what a short one does.
    const auto first =
        std::lower_bound(rows_.begin(), rows_.end(), scroll_,
                         [](const Entry& e, float s) { return e.top + e.height <= s; });
    for (Entry& e : rows_) {
        if (e.element->ActiveSelf() && (e.top + e.height < scroll_ || e.top > scroll_ + view))
            e.element->SetActive(false);
    }
    for (auto it = first; it != rows_.end() && it->top <= scroll_ + view; ++it) {
        // The half unit of tolerance keeps a row that ends exactly on the view's edge from being
        // hidden by float rounding.
        const bool inside =
            it->top >= scroll_ - 0.5f && it->top + it->height <= scroll_ + view + 0.5f;
        it->element->rect.anchoredPosition = {0.0f, -(it->top - scroll_)};
        if (it->element->ActiveSelf() != inside) it->element->SetActive(inside);
    }
}

// Indexes out of range are ignored, so Select can pass the old selection even when it is -1.
// Switching off restores the colour the row had when AddRow made it, not one set later.
void UIScrollList::Highlight(int index, bool on) {
    if (index < 0 || index >= static_cast<int>(rows_.size())) return;
    Entry& e = rows_[static_cast<std::size_t>(index)];
    e.element->SetColor(on ? selectedColor_ : e.color);
}

void UIScrollList::Select(int index) {
    if (index < 0 || index >= static_cast<int>(rows_.size()) ||
        !rows_[static_cast<std::size_t>(index)].selectable)
        return;
    Highlight(selected_, false);
    selected_ = index;
    Highlight(selected_, true);
    const Entry& e = rows_[static_cast<std::size_t>(index)];
    const float view = element().Size().y;
    if (e.top < scroll_) {
        // The heading just above comes into view with the first row under it.
        float top = e.top;
        if (index > 0 && !rows_[static_cast<std::size_t>(index - 1)].selectable)
            top = rows_[static_cast<std::size_t>(index - 1)].top;
        ScrollTo(top);
    } else if (e.top + e.height > scroll_ + view) {
        // Scrolls just far enough for the row's bottom to meet the view's bottom: top 300, height
        // 50 and view 200 give 150.
        ScrollTo(e.top + e.height - view);
    } else {
        Layout();
    }
}

// Headings are walked over without being counted. Running off an end keeps the last selectable row
// reached, which is how Home and End work with an oversized step. With nothing selected the walk
// starts at -1, so a step down takes the first selectable row and a step up does nothing.
void UIScrollList::MoveSelection(int steps) {
    if (rows_.empty()) return;
    const int dir = steps < 0 ? -1 : 1;
    int at = selected_;
    int target = selected_;
    for (int left = std::abs(steps); left > 0;) {
        at += dir;
        if (at < 0 || at >= static_cast<int>(rows_.size())) break;
        if (rows_[static_cast<std::size_t>(at)].selectable) {
            target = at;
            --left;
        }
    }
    if (target != selected_) Select(target);
}

void UIScrollList::Update() {
    if (const float wheel = Input::WheelDelta(); wheel != 0.0f) ScrollBy(-wheel * wheelStep_);
    // A page is one row for each 100 units of height, at least one: a view of 450 moves 4 rows.
    const int page = std::max(1, static_cast<int>(element().Size().y / 100.0f));
    if (const int n = Input::GetNavKeyDown(NavKey::Down)) MoveSelection(n);
    if (const int n = Input::GetNavKeyDown(NavKey::Up)) MoveSelection(-n);
    if (const int n = Input::GetNavKeyDown(NavKey::PageDown)) MoveSelection(n * page);
    if (const int n = Input::GetNavKeyDown(NavKey::PageUp)) MoveSelection(-n * page);
    if (Input::GetNavKeyDown(NavKey::Home)) MoveSelection(-static_cast<int>(rows_.size()));
    if (Input::GetNavKeyDown(NavKey::End)) MoveSelection(static_cast<int>(rows_.size()));
    if (Input::GetNavKeyDown(NavKey::Enter) && selected_ >= 0 && onEnter) onEnter(selected_);
}

VP_REGISTER_COMPONENT(UIScrollList);

}  // namespace vp
