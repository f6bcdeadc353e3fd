/*
 * Shows one paytable row as a name, five pays and a marker. Setup keeps a pointer to the row's
 * data, from which SelectColumn writes the pay texts afresh on each call, so that data must
 * outlive the view. In columns_, index 0 is the name and indexes 1 to 5 equal the bet.
 */
#include "table/UIPaytableRow.h"

#include "cards/Paytable.h"
#include "engine/Element.h"

namespace vp {

VP_REGISTER_COMPONENT(UIPaytableRow);

// Rows are set up by the paytable as soon as they are made, before they start.
void UIPaytableRow::Awake() {
    BindReferences();
}

void UIPaytableRow::Setup(const PaytableRow& paytableRow, bool bottom, bool top) {
    BindReferences();
    currPaytableRow = &paytableRow;
    isBottomRow = bottom;
    isTopRow = top;
    columns_[0]->SetText(paytableRow.cc->combinationName);
    // Bet 0 matches no column, so the pays start plain.
    SelectColumn(0);
    HideMarker();
}

void UIPaytableRow::SelectColumn(int betID) {
    if (currPaytableRow == nullptr) return;
    for (int bet = 1; bet <= 5; ++bet) {
        std::string value = std::to_string(currPaytableRow->PayForBet(bet));
        // All five texts are rewritten, so the black of the previous bet goes without being
        // tracked.
        if (bet == betID) value = "<color=black>" + value + "</color>";
        columns_[static_cast<std::size_t>(bet)]->SetText(std::move(value));
    }
}

void UIPaytableRow::ShowMarker() {
    BindReferences();
    // Bottom is tested before top, so a row that is both shows marker2.
    if (isBottomRow) {
        marker2_->SetActive(true);
    } else if (isTopRow) {
        marker3_->SetActive(true);
    } else {
        marker_->SetActive(true);
    }
}

void UIPaytableRow::HideMarker() {
    BindReferences();
    marker_->SetActive(false);
    marker2_->SetActive(false);
    marker3_->SetActive(false);
}

void UIPaytableRow::Fade(float opacity) {
    BindReferences();
    // The name's colour is given to the pays as well; only its opacity changes.
    const Color color = columns_[0]->GetColor().WithAlpha(opacity);
    for (const ElementRef& column : columns_) column->SetColor(color);
}

void UIPaytableRow::FadeOut() {
    Fade(0.5f);
}

void UIPaytableRow::FadeIn() {
    Fade(1.0f);
}

}  // namespace vp
