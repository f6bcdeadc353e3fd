#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/ElementRef.h"
#include "game/GameCore.h"
#include "history/HandStatistics.h"

namespace vp {

class Element;

// The statistics popup of the table: this session (from arriving at the table) and the
// lifetime of the variant on the table, side by side, and a chart of the bankroll over the
// session. Opened by the table's STATS button (the S key); the back key or CLOSE closes it.
class UIHandStats : public Component {
  public:
    void Awake() override;
    void LateUpdate() override;

    void Open();
    void Close();
    bool IsOpen() const;

    // The figure lines as the popup shows them, label first (tests read them too).
    struct Line {
        std::string label;
        std::string session;
        std::string lifetime;
    };
    static std::vector<Line> Lines(const HandStatistics& session, const HandStatistics& lifetime);

  private:
    OptimalReturns returns_;
    ElementRef chart_{*this, "", "Panel/BankrollChart"};
    ElementRef labels_{*this, "", "Panel/Labels"};
    ElementRef sessionTexts_{*this, "", "Panel/SessionValues"};
    ElementRef lifetimeTexts_{*this, "", "Panel/LifetimeValues"};
    ElementRef rowsText_{*this, "", "Panel/Rows"};
    ElementRef chartCaption_{*this, "", "Panel/ChartCaption"};
    // The table in play, where the panel has one (the session's hands are its own).
    ComponentRef<GameCore> table_{*this, "", "GameCore", RefScope::Screen, RefNeed::Optional};
    bool backHeld_ = false;
};

}  // namespace vp
