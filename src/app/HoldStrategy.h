#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cards/Card.h"
#include "cards/Paytable.h"

namespace vp {

struct TrainerResult;

// What a strategy sees when the dealt hand is on the table and DRAW is offered.
struct HoldSituation {
    const std::array<Card, 5>& dealt;
    const Paytable& paytable;
    int betNumber = 1;
    // With the trainer switched on, the game's own search of this deal once it has finished
    // (for a strategy that asks for it); null otherwise.
    const TrainerResult* gameSearch = nullptr;
};

// Chooses the cards autoplay holds. A strategy registers itself under a name with
// VP_REGISTER_HOLD_STRATEGY in its own source in app/, and `--hold NAME` picks it.
class HoldStrategy {
  public:
    virtual ~HoldStrategy() = default;
    // true = hold that card, in card order.
    virtual std::array<bool, 5> ChooseHolds(const HoldSituation& situation) = 0;
    // True for a strategy that reads the game's search: with the trainer on, autoplay then
    // waits the frames the search needs before it holds, and hands the result in.
    virtual bool WantsGameSearch() const { return false; }
};

class HoldStrategies {
  public:
    using Factory = std::function<std::unique_ptr<HoldStrategy>()>;
    struct Registrar {
        Registrar(std::string name, std::string description, Factory factory);
    };
    struct Entry {
        std::string name;
        std::string description;
        Factory factory;
    };

    // null when no strategy has that name.
    static std::unique_ptr<HoldStrategy> Create(std::string_view name);
    // Sorted by name.
    static std::vector<const Entry*> All();
};

}  // namespace vp

#define VP_HOLD_CONCAT_INNER(a, b) a##b
#define VP_HOLD_CONCAT(a, b) VP_HOLD_CONCAT_INNER(a, b)
// Registers a strategy class (default-constructible) under a name for `autoplay --hold`.
#define VP_REGISTER_HOLD_STRATEGY(name, description, Type)                                      \
    static const ::vp::HoldStrategies::Registrar VP_HOLD_CONCAT(vpHoldStrategy_, __LINE__)( \
        name, description, [] { return std::make_unique<Type>(); })
