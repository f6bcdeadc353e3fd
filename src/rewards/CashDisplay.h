#pragma once

namespace vp {

// A screen component that shows the bankroll. Coins that arrive while no popup of the screen
// asked for them (a rewarded video's reward after its shop has gone) reach its text through
// RefreshCash.
class CashDisplay {
  public:
    virtual ~CashDisplay() = default;
    virtual void RefreshCash() = 0;
};

}  // namespace vp
