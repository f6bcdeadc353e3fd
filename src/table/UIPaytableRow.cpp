#include "table/UIPaytableRow.h"

#include "cards/Paytable.h"
#include "engine/Element.h"
#include "engine/FieldReaders.h"

namespace vp {

VP_REGISTER_COMPONENT(UIPaytableRow);

void UIPaytableRow::Configure(const nlohmann::json& fields) {
    for (std::size_t i = 0; i < columnPaths_.size(); ++i)
        columnPaths_[i] = ReadString(fields, "column" + std::to_string(i + 1), columnPaths_[i]);
    markerPath_ = ReadString(fields, "marker", markerPath_);
    marker2Path_ = ReadString(fields, "marker2", marker2Path_);
    marker3Path_ = ReadString(fields, "marker3", marker3Path_);
}

void UIPaytableRow::Awake() {
    Resolve();
}

void UIPaytableRow::Resolve() {
    if (marker_ != nullptr) return;
    for (std::size_t i = 0; i < columnPaths_.size(); ++i)
        columns_[i] = &element().Get(columnPaths_[i]);
    marker_ = &element().Get(markerPath_);
    marker2_ = &element().Get(marker2Path_);
    marker3_ = &element().Get(marker3Path_);
}

void UIPaytableRow::Setup(const PaytableRow& paytableRow, bool bottom, bool top) {
    Resolve();
    currPaytableRow = &paytableRow;
    isBottomRow = bottom;
    isTopRow = top;
    columns_[0]->SetText(paytableRow.cc->combinationName);
    SelectColumn(0);
    HideMarker();
}

void UIPaytableRow::SelectColumn(int betID) {
    if (currPaytableRow == nullptr) return;
    for (int bet = 1; bet <= 5; ++bet) {
        std::string value = std::to_string(currPaytableRow->PayForBet(bet));
        if (bet == betID) value = "<color=black>" + value + "</color>";
        columns_[static_cast<std::size_t>(bet)]->SetText(std::move(value));
    }
}

void UIPaytableRow::ShowMarker() {
    Resolve();
    if (isBottomRow) {
        marker2_->SetActive(true);
    } else if (isTopRow) {
        marker3_->SetActive(true);
    } else {
        marker_->SetActive(true);
    }
}

void UIPaytableRow::HideMarker() {
    Resolve();
    marker_->SetActive(false);
    marker2_->SetActive(false);
    marker3_->SetActive(false);
}

void UIPaytableRow::Fade(float opacity) {
    Resolve();
    const Color color = columns_[0]->GetColor().WithAlpha(opacity);
    for (Element* column : columns_) column->SetColor(color);
}

void UIPaytableRow::FadeOut() {
    Fade(0.5f);
}

void UIPaytableRow::FadeIn() {
    Fade(1.0f);
}

}  // namespace vp
