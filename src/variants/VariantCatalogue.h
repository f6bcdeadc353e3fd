#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "cards/Paytable.h"
#include "variants/VariantTable.h"

namespace vp {

// The 39 variants in a stable order, found by mode name (any letter case) or class name.
class VariantCatalogue {
  public:
    static std::span<const VariantDefinition> All() { return kVariantDefinitions; }
    // The definition for "JACKS OR BETTER", "jacks or better" or "PTJacksOrBetter"; null if none.
    static const VariantDefinition* Find(std::string_view name);
    // A new variant object of the named class, with Init already run when asked; null if none.
    static std::unique_ptr<Paytable> Create(std::string_view name, bool init = true);
};

}  // namespace vp
