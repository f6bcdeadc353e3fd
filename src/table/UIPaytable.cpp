/*
 * Builds the paytable's row views from a template chosen by row count, then passes highlights,
 * bets and fades on to them. Setup fills two collections together: rows finds a view by its
 * combination's class name, and uiPaytableRows keeps the paytable's order. The views and this
 * class keep pointers into the Paytable given to Setup, so it must outlive them. A press on a pay
 * column goes to the round as a bet change; the black column moves only when SetBet is called.
 */
#include "table/UIPaytable.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "cards/Paytable.h"
#include "engine/Element.h"
#include "engine/FieldReaders.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "screens/IPhoneX.h"
#include "table/TableRound.h"
#include "table/UIPaytableRow.h"

namespace vp {

VP_REGISTER_COMPONENT(UIPaytable);

// Row height shrinks as rows are added, so the total stays nearly the same: 9 x 43 = 387, 12 x 32
// = 384, 14 x 27.6 = 386.4. Fourteen rows share the "other" template with the default case but
// have their own spacing. The default also takes counts below 9.
UIPaytable::RowLayout UIPaytable::LayoutFor(int n) {
    switch (n) {
        case 9:
            return {9, 43.0f, 19.0f};
        case 10:
            return {10, 38.5f, 18.0f};
        case 11:
            return {11, 35.0f, 17.0f};
        case 12:
            return {12, 32.0f, 18.5f};
        case 13:
            return {13, 29.6f, 18.0f};
        case 14:
            return {0, 27.6f, 17.5f};
        default:
            return {0, 25.8f, 15.5f};
    }
}

void UIPaytable::Configure(const nlohmann::json& fields) {
    if (const auto it = fields.find("rowTemplates"); it != fields.end()) {
        if (it->is_object()) {
            // Adds to or replaces the names already held; an entry that is not a string is skipped
            // without a warning.
            for (const auto& [count, name] : it->items())
                if (name.is_string())
                    rowTemplates_.insert_or_assign(count, name.get<std::string>());
        } else {
            Log::Warning("UIPaytable: \"rowTemplates\" is not an object of template names");
        }
    }
    fadeInFrameColor = ReadColor(fields, "fadeInFrameColor", fadeInFrameColor);
    fadeOutFrameColor = ReadColor(fields, "fadeOutFrameColor", fadeOutFrameColor);
}

void UIPaytable::Awake() {
    for (int bet = 1; bet <= 5; ++bet)
        RegisterHandler("PaytableColumn" + std::to_string(bet) + "Pressed",
                        [this, bet] { PaytableColumnPressed(bet); });
}

void UIPaytable::Setup(const Paytable& shown) {
    BindReferences();  // the game sets the table up before it has started
    paytable = &shown;

    const int n = static_cast<int>(shown.rows.size());
    const RowLayout layout = LayoutFor(n);
    rowHeight = layout.rowHeight;
    paytableOffsetY = layout.offsetY;
    const std::string key =
        layout.templateRows == 0 ? "other" : std::to_string(layout.templateRows);
    // Looked up before the old rows are destroyed, so a missing name throws while they still
    // stand.
    const auto name = rowTemplates_.find(key);
    if (name == rowTemplates_.end())
        throw std::runtime_error(Describe() + ": no row template for \"" + key + "\" rows");
    const Element& templ = NeedTemplate(name->second);

    // A screen started again builds its rows afresh.
    for (UIPaytableRow* row : uiPaytableRows) Element::Destroy(row->element());
    // Both collections still point to the destroyed rows and must be emptied before they are
    // filled again.
    rows.clear();
    uiPaytableRows.clear();
    for (int k = 0; k < n; ++k) {
        Element& copy = Element::Instantiate(templ, *rowHolder_);
        copy.SetName("Row" + std::to_string(k + 1));
        // Y falls as k grows, and paytableOffsetX is negated, so its default of -6 moves rows 6 to
        // the right. With 9 rows, k = 2 gives y = -2 x 43 - 19 = -105.
        copy.SetLocalPosition(
            {-paytableOffsetX, -static_cast<float>(k) * rowHeight - paytableOffsetY});
        auto* row = copy.GetComponent<UIPaytableRow>();
        if (row == nullptr)
            throw std::runtime_error(Describe() + ": the row template \"" + name->second +
                                     "\" has no UIPaytableRow");
        const PaytableRow& paytableRow = shown.rows[static_cast<std::size_t>(k)];
        // A paytable with a single row passes true for both bottom and top.
        row->Setup(paytableRow, k == n - 1, k == 0);
        // If two rows share a class name, the later one is found by name, while uiPaytableRows
        // keeps both.
        rows.insert_or_assign(std::string(paytableRow.cc->ClassName()), row);
        uiPaytableRows.push_back(row);
    }

    // On a large screen the table is drawn in by 110 on the left and on the right.
    if (IPhoneXResize::IsLargeScreen()) {
        element().rect.SetOffsetMin({110.0f, 0.0f});
        element().rect.SetOffsetMax({-110.0f, 0.0f});
    }
}

UIPaytableRow* UIPaytable::RowFor(const std::string& combinationID) const {
    const auto it = rows.find(combinationID);
    return it == rows.end() ? nullptr : it->second;
}

void UIPaytable::HighlightRow(const std::string& combinationID) {
    // An unknown combination, such as a hand that pays nothing, marks no row and is no error.
    if (UIPaytableRow* row = RowFor(combinationID)) row->ShowMarker();
}

void UIPaytable::HideHighlight() {
    for (UIPaytableRow* row : uiPaytableRows) row->HideMarker();
}

// A betID outside 1..5 matches no column, so it leaves all pays plain.
void UIPaytable::SetBet(int betID) {
    for (UIPaytableRow* row : uiPaytableRows) row->SelectColumn(betID);
}

Element* UIPaytable::FadeRowForTrainerFeedback(const std::string& combinationID) {
    Element* kept = nullptr;
    for (UIPaytableRow* row : uiPaytableRows) {
        // The matching row is left as it is, not brightened: if an earlier call faded it, it stays
        // faded until FadeAllIn. With no match every row fades and the result is null.
        if (row->currPaytableRow->cc->ClassName() != combinationID) {
            row->FadeOut();
        } else {
            kept = &row->element();
        }
    }
    SetFrameColor(fadeOutFrameColor);
    return kept;
}

void UIPaytable::FadeAllIn() {
    for (UIPaytableRow* row : uiPaytableRows) row->FadeIn();
    SetFrameColor(fadeInFrameColor);
}

void UIPaytable::SetFrameColor(Color color) {
    BindReferences();
    for (Element* frame : frames_.Elements()) frame->SetColor(color);
}

void UIPaytable::ActivateButtons() {
    BindReferences();
    for (Element* button : tableButtons_.Elements()) button->SetInteractable(true);
}

void UIPaytable::DeactivateButtons() {
    BindReferences();
    for (Element* button : tableButtons_.Elements()) button->SetInteractable(false);
}

void UIPaytable::PaytableColumnPressed(int bet) {
    BindReferences();
    gameCore_->ChangeBetTo(bet);
}

}  // namespace vp
