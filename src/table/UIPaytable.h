#pragma once

#include <array>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/ElementRef.h"
#include "engine/Geometry.h"
#include "table/TableRound.h"

namespace vp {

class Paytable;
class UIPaytableRow;

// The paytable on the game screen: one row copy per paytable row under "rowHolder", the
// current bet's column in black, the winning row's marker, the trainer fading, and five
// buttons over the pay columns that change the bet. Fields:
//   "rowTemplates": {"9": name, "10": .., "11": .., "12": .., "13": .., "other": name}
//                   (screen templates, one layout per row count),
//   "rowHolder": "rowHolder", "tableButtons": [five paths], "frames": [three paths],
//   "fadeInFrameColor", "fadeOutFrameColor": colours.
class UIPaytable : public Component {
  public:
    // Row height and vertical offset for a paytable of n rows, and which template it uses
    // (9..13, or 0 for the other-count template).
    struct RowLayout {
        int templateRows = 0;
        float rowHeight = 25.8f;
        float offsetY = 15.5f;
    };
    static RowLayout LayoutFor(int rowCount);

    void Configure(const nlohmann::json& fields) override;
    void Awake() override;

    void Setup(const Paytable& paytable);
    void HighlightRow(const std::string& combinationID);
    void HideHighlight();
    void SetBet(int betID);
    // Fades every row but the one of combinationID; returns that row's element, or null.
    Element* FadeRowForTrainerFeedback(const std::string& combinationID);
    void FadeAllIn();
    void ActivateButtons();
    void DeactivateButtons();
    void PaytableColumnPressed(int bet);

    // Row views in paytable order.
    const std::vector<UIPaytableRow*>& Rows() const { return uiPaytableRows; }
    UIPaytableRow* RowFor(const std::string& combinationID) const;
    Element& TableButton(int bet) const { return tableButtons_[static_cast<std::size_t>(bet - 1)]; }

    float paytableOffsetY = 15.0f;
    float paytableOffsetX = -6.0f;
    float rowHeight = 0.0f;
    Color fadeInFrameColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color fadeOutFrameColor{1.0f, 1.0f, 1.0f, 0.5f};
    const Paytable* paytable = nullptr;

  private:
    void SetFrameColor(Color color);

    std::map<std::string, std::string, std::less<>> rowTemplates_;
    ElementRef rowHolder_{*this, "rowHolder", "rowHolder", RefScope::Below};
    ElementRefs tableButtons_{
        *this,
        "tableButtons",
        {"TableButton1", "TableButton2", "TableButton3", "TableButton4", "TableButton5"},
        RefScope::Below,
        5};
    ElementRefs frames_{*this, "frames", {}, RefScope::Below};
    ComponentRef<TableRound> gameCore_{*this, "", "GameCore"};
    std::map<std::string, UIPaytableRow*, std::less<>> rows;
    std::vector<UIPaytableRow*> uiPaytableRows;
};

}  // namespace vp
