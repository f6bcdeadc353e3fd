#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "analysis/PaytableDefinition.h"
#include "engine/Component.h"
#include "engine/ElementRef.h"
#include "screens/UIScrollList.h"
#include "screens/UITextField.h"
#include "screens/library/LibraryReturns.h"

namespace vp {

// The paytable editor, on a copy of the game the library's "paytableEditorSource" names: one
// row per combination (named after its class) with Minus, Pay and Plus for the pay per coin
// bet, and Minus5, Pay5 and Plus5 for a five-credit pay of its own (the royals), the name in
// NameField, the return under optimal play at five credits in ReturnText, its standard
// deviation in SdText and the change from the table it was copied from in ChangeText, all
// worked out in the background after every change. SaveButton writes the copy to paytables/
// of the data directory and goes back to the library; Escape goes back without saving.
class UIPaytableEditor : public Component {
  public:
    struct EditRow {
        std::string combination;
        std::string label;
        int pay = 0;           // per coin
        int pay5 = 0;          // at five credits
        bool ownFive = false;  // the five-credit pay is not five times the pay per coin
    };

    void Configure(const nlohmann::json& fields) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    // Each row's pay goes up or down one step (1 below 100, 10 below 1,000, ...), never below
    // 0 and never past the largest pay a row may hold; the five-credit pay stays at least five
    // times the pay per coin.
    void Plus(int row, bool five = false);
    void Minus(int row, bool five = false);
    void SavePressed();
    void BackPressed();

    const std::vector<EditRow>& Rows() const { return rows_; }
    PaytableDefinition Current() const;
    const std::string& SourceKey() const { return sourceKey_; }
    static int StepUp(int pay);
    static int StepDown(int pay);
    static int MaxPay(const EditRow& row, bool five);

  private:
    void ShowRow(std::size_t row);
    void Changed();
    void ShowReturn();

    std::string rowTemplate_ = "PayRow";
    std::string sourceKey_;
    std::string copiedFrom_;
    PaytableDefinition source_;
    std::string name_;
    std::vector<EditRow> rows_;
    std::vector<Element*> rowElements_;
    ComponentRef<UIScrollList> list_{*this, "", "Rows"};
    ComponentRef<UITextField> nameField_{*this, "", "NameField"};
    LibraryReturns* returns_ = nullptr;
    ElementRef returnText_{*this, "", "ReturnText"};
    ElementRef sdText_{*this, "", "SdText"};
    ElementRef changeText_{*this, "", "ChangeText"};
    ElementRef status_{*this, "", "StatusText"};
    ElementRef title_{*this, "", "Title"};
    std::string shownHash_;
    bool ready_ = false;
};

}  // namespace vp
