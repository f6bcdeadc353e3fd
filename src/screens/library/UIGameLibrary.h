#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/ElementRef.h"
#include "screens/UIScrollList.h"
#include "screens/UITextField.h"
#include "screens/library/GameLibrary.h"

namespace vp {

class LibraryReturns;

// The game library: every built-in game and every paytable file of the player's, grouped by
// deck ("MY GAMES" last), by name or by return within a group, each row showing the name, the
// pays that tell it apart and its return under optimal play at five credits, worked out in the
// background and kept in the data directory. A row opens its table; EDIT A COPY opens the
// paytable editor on it; the player's own rows can be renamed and deleted. The last game
// played is offered first ("CONTINUE: JACKS OR BETTER"). Escape goes back to mode selection.
//
// Store keys: "libraryLastGame" (string, the class name or "file:" + file name of the last
// game opened here), "librarySort" (int, 1 = by return), "paytableEditorSource" (string, the
// game the editor copies, as "libraryLastGame" names it).
class UIGameLibrary : public Component {
  public:
    void Configure(const nlohmann::json& fields) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    void OpenPressed(int entryIndex);
    void EditPressed(int entryIndex);
    void RenamePressed(int entryIndex);
    void DeletePressed(int entryIndex);
    void ContinuePressed();
    void SortPressed();
    void BackPressed();
    void RenameOkPressed();
    void RenameCancelPressed();
    void DeleteYesPressed();
    void DeleteNoPressed();

    const std::vector<LibraryEntry>& Entries() const { return entries_; }
    // The entry a row of the list shows, -1 for a heading.
    int EntryOfRow(int row) const;
    UIScrollList& List() const { return *list_; }
    bool SortedByReturn() const { return sortByReturn_; }
    // Reads the folder again and rebuilds the list.
    void Reload();
    // Typing a name selects the first game whose name starts with what was typed (a pause of
    // a second starts a new search).
    void Find(const std::string& typed);

  private:
    void Build();
    void FillReturns();
    void ShowStatus(const std::string& text);
    void ShowContinue();
    int FindEntry(const std::string& key) const;

    std::string rowTemplate_ = "GameRow";
    std::string headingTemplate_ = "HeadingRow";
    std::string errorTemplate_ = "ErrorRow";
    std::vector<LibraryEntry> entries_;
    std::vector<int> rowEntries_;  // per list row: its entry, -1 for a heading
    ComponentRef<UIScrollList> list_{*this, "", "List"};
    LibraryReturns* returns_ = nullptr;
    ElementRef status_{*this, "", "StatusText"};
    ElementRef sortText_{*this, "", "SortButton/Text"};
    ElementRef continueButton_{*this, "", "ContinueButton"};
    ElementRef renamePopup_{*this, "", "RenamePopup"};
    ElementRef deletePopup_{*this, "", "DeletePopup"};
    ElementRef deleteText_{*this, "", "DeletePopup/Panel/Question"};
    ComponentRef<UITextField> renameField_{*this, "", "RenameField"};
    int popupEntry_ = -1;
    bool sortByReturn_ = false;
    unsigned generation_ = ~0u;
    bool sortedWithAll_ = false;
    std::string search_;
    float sinceTyped_ = 0;
};

}  // namespace vp
