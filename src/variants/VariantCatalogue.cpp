/*
 * Finds a variant by class name or mode name and builds a new paytable object for it. Create
 * passes the class name of the definition from Find to a factory table generated from VP_VARIANTS,
 * so either name leads to the same class.
 */
#include "variants/VariantCatalogue.h"

#include <cctype>

#include "variants/Variants.h"

namespace vp {

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // std::tolower is undefined for negative values, so each char goes through unsigned char
        // first.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

using Factory = std::unique_ptr<Paytable> (*)();

struct Maker {
    std::string_view className;
    Factory make;
};

// The text of #Class must equal the className in the definition table, or Create matches no
// factory and returns null.
#define VP_MAKER(Class) \
    Maker{#Class, []() -> std::unique_ptr<Paytable> { return std::make_unique<Class>(); }},
constexpr std::array kMakers = {VP_VARIANTS(VP_MAKER)};
#undef VP_MAKER

}  // namespace

const VariantDefinition* VariantCatalogue::Find(std::string_view name) {
    for (const VariantDefinition& d : kVariantDefinitions) {
        // Only the mode name ignores case: "jacks or better" is found, "ptjacksorbetter" is not.
        if (d.className == name || EqualsIgnoringCase(d.modeName, name)) return &d;
    }
    return nullptr;
}

std::unique_ptr<Paytable> VariantCatalogue::Create(std::string_view name, bool init) {
    const VariantDefinition* d = Find(name);
    if (d == nullptr) return nullptr;
    for (const Maker& m : kMakers) {
        if (m.className == d->className) {
            std::unique_ptr<Paytable> p = m.make();
            if (init) p->Init();
            return p;
        }
    }
    return nullptr;
}

}  // namespace vp
