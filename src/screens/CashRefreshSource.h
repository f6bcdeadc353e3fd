#pragma once

#include <functional>

namespace vp {

// A component that shows the bankroll hands out a refresh of its display for the popups that
// change the bankroll; the refresh does nothing once that component is gone.
class CashRefreshSource {
  public:
    virtual ~CashRefreshSource() = default;
    virtual std::function<void()> CashRefresh() = 0;
};

}  // namespace vp
