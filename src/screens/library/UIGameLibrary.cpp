/*
 * Shows the games in groups under headings and lets the player open, edit, rename or delete them.
 * Reload scans the games into entries_ and asks for their returns, Build sorts them and makes the
 * rows, and FillReturns only rewrites the return texts. rowEntries_ ties each row to an index in
 * entries_, with -1 for a heading. The click listeners and popupEntry_ hold such indexes too, so
 * they are good only until the next Reload, which replaces entries_ and builds new rows.
 */
#include "screens/library/UIGameLibrary.h"

#include <algorithm>

#include "Halyard/PrefKeys.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/FieldReaders.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "game/GameRound.h"
#include "screens/ScreenHelpers.h"
#include "screens/UIScrollList.h"
#include "screens/UITextField.h"
#include "screens/library/LibraryReturns.h"

namespace vp {

namespace {

// A child the row does not have is passed over, so one routine can fill rows made from different
// templates.
void SetChildText(Element& row, std::string_view child, const std::string& text) {
    if (Element* e = row.Find(child)) e->SetText(text);
}

void ShowChild(Element& row, std::string_view child, bool shown) {
    if (Element* e = row.Find(child)) e->SetActive(shown);
}

}  // namespace

void UIGameLibrary::Configure(const nlohmann::json& fields) {
    rowTemplate_ = ReadString(fields, "rowTemplate", rowTemplate_);
    headingTemplate_ = ReadString(fields, "headingTemplate", headingTemplate_);
    errorTemplate_ = ReadString(fields, "errorTemplate", errorTemplate_);
}

void UIGameLibrary::Awake() {
    RegisterHandler("ContinuePressed", [this] { ContinuePressed(); });
    RegisterHandler("SortPressed", [this] { SortPressed(); });
    RegisterHandler("BackPressed", [this] { BackPressed(); });
    RegisterHandler("RenameOkPressed", [this] { RenameOkPressed(); });
    RegisterHandler("RenameCancelPressed", [this] { RenameCancelPressed(); });
    RegisterHandler("DeleteYesPressed", [this] { DeleteYesPressed(); });
    RegisterHandler("DeleteNoPressed", [this] { DeleteNoPressed(); });
}

void UIGameLibrary::Start() {
    // TypedName rather than CleanName, which would trim the space at the end and so keep a second
    // word from being typed apart.
    renameField_->filter = [](const std::string& s) { return GameLibrary::TypedName(s); };
    renameField_->onSubmit = [this] { RenameOkPressed(); };
    renamePopup_->SetActive(false);
    deletePopup_->SetActive(false);
    list_->onEnter = [this](int row) {
        if (const int entry = EntryOfRow(row); entry >= 0) OpenPressed(entry);
    };
    // The returns and the sort order must be set before Reload, since it asks for returns and
    // Build sorts by them.
    returns_ = &LibraryReturns::Get();
    sortByReturn_ = PrefKeys::librarySort.Get() == 1;
    Reload();
}

void UIGameLibrary::Reload() {
    entries_ = GameLibrary::Scan(GameLibrary::PaytablesDir());
    for (const LibraryEntry& e : entries_)
        if (e.Loads()) returns_->Lookup(e.definition);
    // Taken before Build shows the returns known so far, so Update refreshes the rows only for
    // results that come in later.
    generation_ = returns_->Generation();
    sortedWithAll_ = returns_->Pending() == 0;
    Build();
    ShowContinue();
}

// Gives -1 for a heading as well as for a row out of range, so callers need only one test.
int UIGameLibrary::EntryOfRow(int row) const {
    if (row < 0 || row >= static_cast<int>(rowEntries_.size())) return -1;
    return rowEntries_[static_cast<std::size_t>(row)];
}

int UIGameLibrary::FindEntry(const std::string& key) const {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].Key() == key) return static_cast<int>(i);
    return -1;
}

// The button is hidden when the last game is no longer listed or its file does not load.
void UIGameLibrary::ShowContinue() {
    const int last = FindEntry(PrefKeys::libraryLastGame.Get());
    const bool shown = last >= 0 && entries_[static_cast<std::size_t>(last)].Loads();
    continueButton_->SetActive(shown);
    if (shown)
        SetChildText(*continueButton_, "Text",
                     "CONTINUE: " + entries_[static_cast<std::size_t>(last)].name);
}

void UIGameLibrary::Build() {
    // The selection is kept as an entry index, since sorting moves rows but leaves entries_ as it
    // is. It must be read before the rows are cleared.
    const int keep = EntryOfRow(list_->Selected());
    std::vector<int> order(entries_.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    const auto returnOf = [this](const LibraryEntry& e) {
        if (!e.Loads()) return -1.0;
        const auto v = returns_->Known(e.hash);
        return v ? v->returnValue : -0.5;
    };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const LibraryEntry& x = entries_[static_cast<std::size_t>(a)];
        const LibraryEntry& y = entries_[static_cast<std::size_t>(b)];
        // The group decides first in both sort orders, so every group stays in one piece and gets
        // a single heading below. Equal returns, and returns not yet known, fall back to the name.
        if (x.group != y.group) return x.group < y.group;
        if (sortByReturn_) {
            const double rx = returnOf(x);
            const double ry = returnOf(y);
            if (rx != ry) return rx > ry;
        }
        return x.name < y.name;
    });

    list_->Clear();
    rowEntries_.clear();
    const Element& rowTemplate = NeedTemplate(rowTemplate_);
    const Element& headingTemplate = NeedTemplate(headingTemplate_);
    const Element& errorTemplate = NeedTemplate(errorTemplate_);
    bool first = true;
    LibraryEntry::Group group{};
    int select = -1;
    for (const int index : order) {
        const LibraryEntry& e = entries_[static_cast<std::size_t>(index)];
        // The flag is needed because group starts out as StandardDeck, the first value, and a list
        // beginning with that group would otherwise get no heading.
        if (first || e.group != group) {
            group = e.group;
            first = false;
            const std::string title(GameLibrary::GroupTitle(group));
            Element& heading = list_->AddRow(headingTemplate, "Group " + title, false);
            SetChildText(heading, "Text", title);
            // One value goes in for each row added, headings included, or later row numbers would
            // point at the wrong games.
            rowEntries_.push_back(-1);
        }
        const std::string name = e.custom ? e.file : e.className;
        Element& row = list_->AddRow(e.Loads() ? rowTemplate : errorTemplate, name, true);
        rowEntries_.push_back(index);
        if (index == keep) select = static_cast<int>(rowEntries_.size()) - 1;
        SetChildText(row, "Name", e.name);
        SetChildText(row, "Pays", e.Loads() ? e.pays : e.error);
        ShowChild(row, "RenameButton", e.custom && e.Loads());
        // Deleting is offered for every file of the player's, even one that does not load, while
        // renaming also needs it to load.
        ShowChild(row, "DeleteButton", e.custom);
        ShowChild(row, "EditButton", e.Loads());
        if (e.Loads()) row.AddClickListener([this, index] { OpenPressed(index); });
        if (Element* b = row.Find("EditButton"))
            b->AddClickListener([this, index] { EditPressed(index); });
        if (Element* b = row.Find("RenameButton"))
            b->AddClickListener([this, index] { RenamePressed(index); });
        if (Element* b = row.Find("DeleteButton"))
            b->AddClickListener([this, index] { DeletePressed(index); });
    }
    FillReturns();
    // Row 0 is the heading of the first group, so row 1 is the first game. An empty list selects
    // nothing.
    if (select < 0) select = rowEntries_.size() > 1 ? 1 : -1;
    list_->Select(select);
    list_->Layout();
    sortText_->SetText(sortByReturn_ ? "SORT: RETURN" : "SORT: NAME");
}

// Changes texts in place, so order and selection stay as they are while returns come in.
void UIGameLibrary::FillReturns() {
    for (std::size_t r = 0; r < rowEntries_.size(); ++r) {
        const int index = rowEntries_[r];
        if (index < 0) continue;
        const LibraryEntry& e = entries_[static_cast<std::size_t>(index)];
        if (!e.Loads()) continue;
        const auto v = returns_->Known(e.hash);
        SetChildText(list_->Row(r), "Return", v ? GameLibrary::ReturnText(v->returnValue) : "...");
    }
    const std::size_t pending = returns_->Pending();
    // This replaces whatever the status line held, with nothing when no table is pending. Messages
    // about a failed rename or delete are therefore shown after Reload, not before.
    ShowStatus(pending > 0 ? "WORKING OUT RETURNS: " + std::to_string(pending) + " LEFT" : "");
}

void UIGameLibrary::ShowStatus(const std::string& text) {
    status_->SetText(text);
}

void UIGameLibrary::Update() {
    const bool popup = renamePopup_->ActiveSelf() || deletePopup_->ActiveSelf();
    list_->SetEnabled(!popup);
    if (returns_->Generation() != generation_) {
        generation_ = returns_->Generation();
        // Sorted by return, the list is put in order again once every return is in, not at
        // every one (rows would jump under the pointer).
        if (sortByReturn_ && !sortedWithAll_ && returns_->Pending() == 0) {
            // From here on new results only change texts, until Reload or SortPressed sets the
            // flag anew.
            sortedWithAll_ = true;
            Build();
        } else {
            FillReturns();
        }
    }
    sinceTyped_ += Time::UnscaledDeltaTime();
    if (!popup && !Input::TypedText().empty()) Find(Input::TypedText());
    // The back key closes an open popup first and leaves the screen only when there is none.
    if (Input::GetBackKeyDown()) {
        if (renamePopup_->ActiveSelf()) {
            RenameCancelPressed();
        } else if (deletePopup_->ActiveSelf()) {
            DeleteNoPressed();
        } else {
            BackPressed();
        }
    }
}

// Letters typed within a second of each other add up: J and then A looks for names starting with
// JA, while after a longer pause A starts a new search. The first match in the order shown is
// selected; without a match the selection stays.
void UIGameLibrary::Find(const std::string& typed) {
    if (sinceTyped_ > 1.0f) search_.clear();
    sinceTyped_ = 0;
    search_ = GameLibrary::TypedName(search_ + typed);
    if (search_.empty()) return;
    for (std::size_t r = 0; r < rowEntries_.size(); ++r) {
        const int index = rowEntries_[r];
        if (index < 0) continue;
        const std::string& name = entries_[static_cast<std::size_t>(index)].name;
        // The name goes through the same conversion as the typed text, so case does not matter.
        if (GameLibrary::TypedName(name).starts_with(search_)) {
            list_->Select(static_cast<int>(r));
            return;
        }
    }
}

void UIGameLibrary::OpenPressed(int entryIndex) {
    if (entryIndex < 0 || entryIndex >= static_cast<int>(entries_.size())) return;
    const LibraryEntry& e = entries_[static_cast<std::size_t>(entryIndex)];
    PlayClick();
    std::unique_ptr<Paytable> paytable = GameLibrary::Open(e);
    // The error is empty when the file loaded during the scan but cannot be opened now, hence the
    // general text. The current table and the remembered game are left as they were.
    if (!paytable) {
        ShowStatus(e.name + ": " + (e.error.empty() ? "cannot be played" : e.error));
        return;
    }
    // Set before the game screen is asked for, together with the key that the continue button
    // looks up later.
    GameRound::CurrentPaytable = std::move(paytable);
    PrefKeys::libraryLastGame.Set(e.Key());
    Engine::Get().LoadScreen("game");
}

void UIGameLibrary::EditPressed(int entryIndex) {
    if (entryIndex < 0 || entryIndex >= static_cast<int>(entries_.size())) return;
    const LibraryEntry& e = entries_[static_cast<std::size_t>(entryIndex)];
    if (!e.Loads()) return;
    PlayClick();
    PrefKeys::paytableEditorSource.Set(e.Key());
    Engine::Get().LoadScreen("paytableEditor");
}

void UIGameLibrary::RenamePressed(int entryIndex) {
    if (entryIndex < 0 || entryIndex >= static_cast<int>(entries_.size())) return;
    const LibraryEntry& e = entries_[static_cast<std::size_t>(entryIndex)];
    if (!e.custom || !e.Loads()) return;
    PlayClick();
    popupEntry_ = entryIndex;
    renamePopup_->SetActive(true);
    renameField_->SetValue(e.name);
    renameField_->Focus(true);
}

void UIGameLibrary::RenameOkPressed() {
    // This is reached from the button and from submitting the text field, so a call after the
    // popup has closed must do nothing.
    if (!renamePopup_->ActiveSelf() || popupEntry_ < 0) return;
    PlayClick();
    const LibraryEntry e = entries_[static_cast<std::size_t>(popupEntry_)];
    renamePopup_->SetActive(false);
    renameField_->Focus(false);
    popupEntry_ = -1;
    std::string error;
    const std::string file =
        GameLibrary::Rename(GameLibrary::PaytablesDir(), entries_, e, renameField_->Value(), error);
    if (file.empty()) {
        Log::Warning("Rename: " + error);
        Reload();
        ShowStatus("NOT RENAMED: " + error);
        return;
    }
    // The key holds the file name, so it must follow the rename, or the continue button would no
    // longer find its game. It is set before Reload, which looks it up.
    if (PrefKeys::libraryLastGame.Get() == e.Key()) PrefKeys::libraryLastGame.Set("file:" + file);
    Reload();
}

void UIGameLibrary::RenameCancelPressed() {
    PlayClick();
    renamePopup_->SetActive(false);
    renameField_->Focus(false);
    popupEntry_ = -1;
}

void UIGameLibrary::DeletePressed(int entryIndex) {
    if (entryIndex < 0 || entryIndex >= static_cast<int>(entries_.size())) return;
    const LibraryEntry& e = entries_[static_cast<std::size_t>(entryIndex)];
    if (!e.custom) return;
    PlayClick();
    popupEntry_ = entryIndex;
    deleteText_->SetText("DELETE " + e.name + "?");
    deletePopup_->SetActive(true);
}

void UIGameLibrary::DeleteYesPressed() {
    if (!deletePopup_->ActiveSelf() || popupEntry_ < 0) return;
    PlayClick();
    const LibraryEntry e = entries_[static_cast<std::size_t>(popupEntry_)];
    deletePopup_->SetActive(false);
    popupEntry_ = -1;
    // A table of it still open on the game screen plays on from memory; a round dealt in it
    // and interrupted is refunded, as it names this file.
    std::string error;
    const bool deleted = GameLibrary::Delete(GameLibrary::PaytablesDir(), e, error);
    // Runs whether or not the delete worked, so the list matches the folder. If the last game
    // played was deleted, its key finds no entry and the continue button is hidden.
    Reload();
    if (!deleted) {
        Log::Warning("Delete: " + error);
        ShowStatus("NOT DELETED: " + error);
    }
}

void UIGameLibrary::DeleteNoPressed() {
    PlayClick();
    deletePopup_->SetActive(false);
    popupEntry_ = -1;
}

void UIGameLibrary::ContinuePressed() {
    // A game that is not found gives -1, which OpenPressed turns away before any click or screen
    // change.
    OpenPressed(FindEntry(PrefKeys::libraryLastGame.Get()));
}

void UIGameLibrary::SortPressed() {
    PlayClick();
    sortByReturn_ = !sortByReturn_;
    PrefKeys::librarySort.Set(sortByReturn_ ? 1 : 0);
    // With returns still pending, this lets Update sort the list once more when the last one is
    // in.
    sortedWithAll_ = returns_->Pending() == 0;
    Build();
}

void UIGameLibrary::BackPressed() {
    PlayClick();
    Engine::Get().LoadScreen("modeSelection");
}

VP_REGISTER_COMPONENT(UIGameLibrary);

}  // namespace vp
