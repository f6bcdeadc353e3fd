/*
 * Edits a copy of one paytable row by row. Start picks the source from a library scan and fills
 * rows_ and rowElements_, which share their index with source_.rows. Plus and Minus alter a row,
 * redraw it with ShowRow and call Changed, which asks returns_ for the new table's return; Update
 * keeps calling ShowReturn until the figures are in. Current turns the edited rows back into a
 * definition, for the lookup, the display and the save alike. Until Start has set ready_, Changed,
 * Update and SavePressed do nothing.
 */
#include "screens/library/UIPaytableEditor.h"

#include <algorithm>
#include <cstdio>

#include "Halyard/PrefKeys.h"
#include "analysis/PaytableFile.h"
#include "cards/CardCombinationCreator.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/FieldReaders.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "screens/ScreenHelpers.h"
#include "screens/UIScrollList.h"
#include "screens/UITextField.h"
#include "screens/library/GameLibrary.h"

namespace vp {

namespace {
constexpr Color kStale{1.0f, 1.0f, 1.0f, 0.45f};
constexpr Color kFresh{1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace

void UIPaytableEditor::Configure(const nlohmann::json& fields) {
    rowTemplate_ = ReadString(fields, "rowTemplate", rowTemplate_);
}

void UIPaytableEditor::Awake() {
    RegisterHandler("SavePressed", [this] { SavePressed(); });
    RegisterHandler("BackPressed", [this] { BackPressed(); });
}

int UIPaytableEditor::StepUp(int pay) {
    if (pay < 100) return 1;
    if (pay < 1000) return 10;
    if (pay < 10000) return 100;
    return 1000;
}

// Takes the step of the value just below, so that going down retraces the way up across a
// boundary: 100 drops by 1 to 99, while 110 drops by 10 to 100.
int UIPaytableEditor::StepDown(int pay) {
    return pay <= 0 ? 0 : StepUp(pay - 1);
}

int UIPaytableEditor::MaxPay(const EditRow& row, bool five) {
    (void)row;
    // Five credits on the largest per-coin pay still fit the file's bound.
    return five ? kMaxPaytableFilePay : kMaxPaytableFilePay / 5;
}

void UIPaytableEditor::Start() {
    returns_ = &LibraryReturns::Get();

    // The copy starts from the game the library named; a name that no longer loads (a file
    // deleted since) falls back to JACKS OR BETTER, said so on the screen.
    sourceKey_ = PrefKeys::paytableEditorSource.Get();
    const std::vector<LibraryEntry> entries = GameLibrary::Scan(GameLibrary::PaytablesDir());
    // Points into entries, which lives as long as Start does; whatever is needed later is copied
    // out below.
    const LibraryEntry* source = nullptr;
    for (const LibraryEntry& e : entries)
        if (e.Key() == sourceKey_ && e.Loads()) source = &e;
    if (source == nullptr) {
        if (!sourceKey_.empty())
            status_->SetText("\"" + sourceKey_ +
                             "\" is not in the library; a copy of JACKS OR BETTER");
        for (const LibraryEntry& e : entries)
            if (e.className == "PTJacksOrBetter") source = &e;
        sourceKey_ = "PTJacksOrBetter";
    }
    if (source == nullptr) return;
    source_ = source->definition;
    // A copy of a player's own file hands on that file's copiedFrom, so a copy of a copy names the
    // same origin and not the file in between.
    copiedFrom_ = source->custom ? source->copiedFrom : source->className;
    title_->SetText("EDIT A COPY OF " + source->name);
    name_ = GameLibrary::UniqueName(entries, GameLibrary::CleanName(source->name));
    nameField_->filter = [](const std::string& s) { return GameLibrary::TypedName(s); };
    nameField_->SetValue(name_);
    nameField_->onSubmit = [this] { nameField_->Focus(false); };

    const std::unique_ptr<Paytable> built = source_.Build();
    const Element& templ = NeedTemplate(rowTemplate_);
    for (std::size_t i = 0; i < source_.rows.size(); ++i) {
        const PaytableDefinition::Row& r = source_.rows[i];
        EditRow row;
        row.combination = r.combination;
        // When the definition can't be built, the combination's own name serves as the label.
        row.label = built ? built->rows[i].cc->GetName() : r.combination;
        row.pay = std::min(r.pays[0], MaxPay(row, false));
        row.pay5 = r.pays[4];
        // A row paying 250 per coin and 4000 at five credits has its own five-credit pay, as 5 *
        // 250 is 1250; one paying 9 and 45 has not, and its fifth pay is derived in Current.
        row.ownFive = r.pays[4] != r.pays[0] * 5;
        rows_.push_back(row);
        Element& e = list_->AddRow(templ, r.combination, false);
        rowElements_.push_back(&e);
        if (Element* label = e.Find("Label")) label->SetText(row.label);
        // bind runs at once, so it may hold e by reference; the listener outlives this pass of the
        // loop and therefore copies the index and both flags.
        const auto bind = [&e, this, i](std::string_view name, bool five, bool up) {
            if (Element* b = e.Find(name))
                b->AddClickListener([this, i, five, up] {
                    up ? Plus(static_cast<int>(i), five) : Minus(static_cast<int>(i), five);
                });
        };
        bind("Plus", false, true);
        bind("Minus", false, false);
        bind("Plus5", true, true);
        bind("Minus5", true, false);
        ShowRow(i);
    }
    list_->Layout();
    // The source's return is requested too, because ShowReturn needs it as the base of the change.
    returns_->Lookup(source_);
    ready_ = true;
    Changed();
}

PaytableDefinition UIPaytableEditor::Current() const {
    PaytableDefinition s = source_;
    s.name = GameLibrary::CleanName(nameField_ ? nameField_->Value() : name_);
    for (std::size_t i = 0; i < rows_.size() && i < s.rows.size(); ++i) {
        const EditRow& r = rows_[i];
        // Pays for two to four credits are always multiples of the per-coin pay, whatever the
        // source held: 250 with its own 4000 gives 250, 500, 750, 1000, 4000.
        s.rows[i].pays = {r.pay, r.pay * 2, r.pay * 3, r.pay * 4, r.ownFive ? r.pay5 : r.pay * 5};
    }
    return s;
}

// Buttons are disabled at the same limits at which Plus and Minus return early, so the two must
// change together. Parts the row template lacks are skipped.
void UIPaytableEditor::ShowRow(std::size_t i) {
    const EditRow& r = rows_[i];
    Element& e = *rowElements_[i];
    if (Element* t = e.Find("Pay")) t->SetText(std::to_string(r.pay));
    if (Element* b = e.Find("Minus")) b->SetInteractable(r.pay > 0);
    if (Element* b = e.Find("Plus")) b->SetInteractable(r.pay < MaxPay(r, false));
    for (const char* name : {"Minus5", "Plus5", "Pay5", "Label5"})
        if (Element* x = e.Find(name)) x->SetActive(r.ownFive);
    if (r.ownFive) {
        if (Element* t = e.Find("Pay5")) t->SetText(std::to_string(r.pay5));
        if (Element* b = e.Find("Minus5")) b->SetInteractable(r.pay5 > r.pay * 5);
        if (Element* b = e.Find("Plus5")) b->SetInteractable(r.pay5 < MaxPay(r, true));
    }
}

void UIPaytableEditor::Plus(int row, bool five) {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    EditRow& r = rows_[static_cast<std::size_t>(row)];
    if (five && !r.ownFive) return;
    int& pay = five ? r.pay5 : r.pay;
    const int max = MaxPay(r, five);
    if (pay >= max) return;  // the largest pay a row may hold
    PlayClick();
    pay = std::min(max, pay + StepUp(pay));
    // Raising the per-coin pay can lift the five-credit floor past pay5: from 800 to 810 the floor
    // becomes 4050, and a pay5 of 4000 follows it. MaxPay's division by five keeps that product
    // within the bound.
    if (r.ownFive) r.pay5 = std::max(r.pay5, r.pay * 5);
    ShowRow(static_cast<std::size_t>(row));
    Changed();
}

void UIPaytableEditor::Minus(int row, bool five) {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    EditRow& r = rows_[static_cast<std::size_t>(row)];
    if (five && !r.ownFive) return;
    int& pay = five ? r.pay5 : r.pay;
    // With 250 per coin the floor is 1250, so a pay5 of 1300, whose step is 100, stops at 1250 and
    // not at 1200. Lowering the per-coin pay leaves pay5 alone, since the floor only sinks.
    const int min = five ? r.pay * 5 : 0;
    if (pay <= min) return;
    PlayClick();
    pay = std::max(min, pay - StepDown(pay));
    ShowRow(static_cast<std::size_t>(row));
    Changed();
}

void UIPaytableEditor::Changed() {
    if (!ready_) return;
    returns_->Lookup(Current(), true);
    ShowReturn();
}

void UIPaytableEditor::ShowReturn() {
    const PaytableDefinition now = Current();
    const std::string hash = now.RowsHashText();
    const auto value = returns_->Known(hash);
    if (!value) {
        // The figures of the last table stay, dimmed, until this one's are in.
        for (Element* e : {returnText_.get(), sdText_.get(), changeText_.get()}) e->SetColor(kStale);
        if (returnText_->Text().empty()) returnText_->SetText("...");
        // Forgetting the shown table forces a redraw when an edit is undone; otherwise going back
        // to the table shown before would match below and leave its figures dimmed.
        shownHash_.clear();
        return;
    }
    // The change needs the source's return too, which may come in after this table's.
    const auto base = returns_->Known(source_.RowsHashText());
    // The suffix records whether the source's return was known, so its later arrival changes the
    // key and the change gets filled in.
    const std::string shown = hash + (base ? "+" : "-");
    if (shown == shownHash_) return;
    shownHash_ = shown;
    returnText_->SetText(GameLibrary::ReturnText(value->returnValue));
    char sd[32];
    std::snprintf(sd, sizeof sd, "SD %.2f", value->sd);
    sdText_->SetText(sd);
    for (Element* e : {returnText_.get(), sdText_.get()}) e->SetColor(kFresh);
    if (base) {
        changeText_->SetText(GameLibrary::ChangeText(value->returnValue - base->returnValue));
        changeText_->SetColor(kFresh);
    } else {
        changeText_->SetText("");
    }
}

void UIPaytableEditor::Update() {
    if (!ready_) return;
    // Until this table's return and its source's are both shown.
    if (shownHash_ != Current().RowsHashText() + "+") ShowReturn();
    if (Input::GetBackKeyDown()) BackPressed();
}

void UIPaytableEditor::SavePressed() {
    if (!ready_) return;
    PlayClick();
    // Scans again so that Save works from the folder as it is now, not as Start found it.
    const std::vector<LibraryEntry> entries = GameLibrary::Scan(GameLibrary::PaytablesDir());
    std::string error;
    const std::string file =
        GameLibrary::Save(GameLibrary::PaytablesDir(), entries, Current(), copiedFrom_, error);
    // An empty file name means failure; the screen stays open with the edits intact, so the player
    // can try again.
    if (file.empty()) {
        Log::Warning("The paytable is not saved: " + error);
        status_->SetText("NOT SAVED: " + error);
        return;
    }
    Log::Info("Paytable saved as " + file);
    Engine::Get().LoadScreen("gameLibrary");
}

void UIPaytableEditor::BackPressed() {
    PlayClick();
    Engine::Get().LoadScreen("gameLibrary");
}

VP_REGISTER_COMPONENT(UIPaytableEditor);

}  // namespace vp
