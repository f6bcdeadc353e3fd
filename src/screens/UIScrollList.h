#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace vp {

// A vertical list in the rectangle of its element: rows stacked from the top, moved by the
// mouse wheel, the arrow and page keys (which also move the selection) and Home / End; Enter
// calls onEnter with the selected row. Rows that do not fit wholly inside the rectangle are
// hidden, so that nothing is drawn past its edges. Headings and other rows that cannot be
// selected are skipped by the keys. Fields: {"gap": 4, "wheelStep": 60, "selectedColor":
// "#2e5ee0"}. The owner turns its keys off while a popup is over it (SetEnabled).
class UIScrollList : public Component {
  public:
    void Configure(const nlohmann::json& fields) override;
    void Update() override;

    // Removes every row (at the end of the frame) and the selection.
    void Clear();
    // A copy of the template as the last row, named `name`.
    Element& AddRow(const Element& templ, std::string name, bool selectable);
    std::size_t RowCount() const { return rows_.size(); }
    Element& Row(std::size_t index) const { return *rows_.at(index).element; }

    // Places the rows for the current scroll and shows only those inside.
    void Layout();
    float ScrollOffset() const { return scroll_; }
    float MaxScroll() const;
    void ScrollTo(float offset);
    void ScrollBy(float units) { ScrollTo(scroll_ + units); }

    // -1 when nothing is selected.
    int Selected() const { return selected_; }
    // Selects a selectable row (others are refused) and scrolls it into view.
    void Select(int index);
    // Moves the selection by `steps` selectable rows (negative: up).
    void MoveSelection(int steps);

    std::function<void(int)> onEnter;

  private:
    struct Entry {
        Element* element = nullptr;
        bool selectable = false;
        float top = 0;  // from the top of the list
        float height = 0;
        Color color{};
    };
    void Highlight(int index, bool on);

    std::vector<Entry> rows_;
    float gap_ = 4.0f;
    float wheelStep_ = 60.0f;
    Color selectedColor_{0.18f, 0.37f, 0.88f, 1.0f};
    float scroll_ = 0;
    float contentHeight_ = 0;
    int selected_ = -1;
};

}  // namespace vp
