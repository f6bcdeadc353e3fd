#pragma once

#include <array>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/Component.h"
#include "engine/ElementRef.h"

namespace vp {

class PaytableRow;

// One row of the paytable view: the combination's name, its five pays, and the three markers
// of the winning row (marker2 on the bottom row, marker3 on the top row, marker elsewhere).
// Fields name the parts: {"column1": "Name", "column2": "Pay1", .. "column6": "Pay5",
// "marker": "marker", "marker2": "marker2", "marker3": "marker3"}.
class UIPaytableRow : public Component {
  public:
    void Awake() override;

    void Setup(const PaytableRow& paytableRow, bool isBottomRow, bool isTopRow);
    // Every pay plain, then the column of betID (1..5) in black.
    void SelectColumn(int betID);
    void ShowMarker();
    void HideMarker();
    void FadeOut();
    void FadeIn();

    // column 1 is the name, 2..6 the pays of bets 1..5.
    Element& Column(int column) const { return *columns_.at(static_cast<std::size_t>(column - 1)); }
    Element& Marker() const { return *marker_; }
    Element& Marker2() const { return *marker2_; }
    Element& Marker3() const { return *marker3_; }

    bool isBottomRow = false;
    bool isTopRow = false;
    const PaytableRow* currPaytableRow = nullptr;

  private:
    void Fade(float opacity);

    std::array<ElementRef, 6> columns_{{{*this, "column1", "Name", RefScope::Below},
                                        {*this, "column2", "Pay1", RefScope::Below},
                                        {*this, "column3", "Pay2", RefScope::Below},
                                        {*this, "column4", "Pay3", RefScope::Below},
                                        {*this, "column5", "Pay4", RefScope::Below},
                                        {*this, "column6", "Pay5", RefScope::Below}}};
    ElementRef marker_{*this, "marker", "marker", RefScope::Below};
    ElementRef marker2_{*this, "marker2", "marker2", RefScope::Below};
    ElementRef marker3_{*this, "marker3", "marker3", RefScope::Below};
};

}  // namespace vp
