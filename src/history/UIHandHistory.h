#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cards/Paytable.h"
#include "engine/Component.h"
#include "engine/ElementRef.h"
#include "history/HandHistory.h"

namespace vp {

class Element;

// The hand history popup of the table: the most recent hands, a page at a time, mistakes
// marked; a tap on one replays it below the list (the deal, the hold made, the best hold, the
// result). Opened by the table's HISTORY button (the H key); the back key or CLOSE closes it.
class UIHandHistory : public Component {
  public:
    static constexpr int kRows = 8;

    void Awake() override;
    void LateUpdate() override;

    void Open();
    void Close();
    bool IsOpen() const;
    void ShowPage(int page);
    void Replay(int row);

    // One hand as its list line and as its replay, in the popup's words.
    std::string ListLine(const HandRecord& hand);
    std::string ReplayText(const HandRecord& hand);

  private:
    // The hand's cards in the panel's words, or the stored text when its variant is unknown.
    std::string Words(const HandRecord& hand, const std::string& cards, const std::string& held);
    const Paytable* PaytableOf(const std::string& variant);

    ElementRefs rows_{*this, "", NumberedPaths("Panel/HandRow", kRows)};
    ElementRef replay_{*this, "", "Panel/Replay"};
    ElementRef pageText_{*this, "", "Panel/Page"};
    std::vector<HandRecord> hands_;  // newest first
    int page_ = 0;
    bool mistakesOnly_ = false;
    bool backHeld_ = false;
    std::map<std::string, std::unique_ptr<Paytable>> paytables_;
};

}  // namespace vp
