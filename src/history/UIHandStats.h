#pragma once

#include <string>

#include "engine/Component.h"
#include "history/HandStatistics.h"

namespace vp {

class Element;

// The statistics popup of the table: this session (from arriving at the table) and the
// lifetime of the variant on the table, side by side, and a chart of the bankroll over the
// session. Opened by the table's STATS button (the S key); the back key or CLOSE closes it.
class UIHandStats : public Component {
  public:
    void Awake() override;
    void Start() override;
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
    void Resolve();
    OptimalReturns returns_;
    Element* chart_ = nullptr;
    Element* labels_ = nullptr;
    Element* sessionTexts_ = nullptr;
    Element* lifetimeTexts_ = nullptr;
    Element* rowsText_ = nullptr;
    Element* chartCaption_ = nullptr;
    bool backHeld_ = false;
};

}  // namespace vp
