/*
 * Keeps one process-wide map from a strategy's name to its description and factory, and adds two
 * fixed strategies to it. Registrar objects fill the map while statics are initialised; Create
 * later runs the stored factory, so each call makes a new object.
 */
#include "app/HoldStrategy.h"

#include <algorithm>
#include <map>

namespace vp {

namespace {
std::map<std::string, HoldStrategies::Entry, std::less<>>& Registry() {
    // Built on first use, so a Registrar in another source can register before this file's statics
    // exist.
    static std::map<std::string, HoldStrategies::Entry, std::less<>> registry;
    return registry;
}

// Draws five new cards every hand.
class HoldNone : public HoldStrategy {
  public:
    std::array<bool, 5> ChooseHolds(const HoldSituation&) override { return {}; }
};

// Stands pat on every dealt hand.
class HoldAll : public HoldStrategy {
  public:
    std::array<bool, 5> ChooseHolds(const HoldSituation&) override {
        return {true, true, true, true, true};
    }
};
}  // namespace

HoldStrategies::Registrar::Registrar(std::string name, std::string description, Factory factory) {
    // The name is copied here because the next line moves it into the key; a repeated name
    // replaces the earlier entry.
    Entry entry{name, std::move(description), std::move(factory)};
    Registry().insert_or_assign(std::move(name), std::move(entry));
}

std::unique_ptr<HoldStrategy> HoldStrategies::Create(std::string_view name) {
    const auto it = Registry().find(name);
    if (it == Registry().end()) return nullptr;
    return it->second.factory();
}

std::vector<const HoldStrategies::Entry*> HoldStrategies::All() {
    std::vector<const Entry*> all;
    for (const auto& [name, entry] : Registry()) all.push_back(&entry);
    return all;
}

VP_REGISTER_HOLD_STRATEGY("none", "replace all five cards", HoldNone);
VP_REGISTER_HOLD_STRATEGY("all", "hold all five cards", HoldAll);

}  // namespace vp
