/*
 * Turns definitions from the variant table into paytables. The constructors generated from
 * VP_VARIANTS look up their definition by kClassName and hand it to BuildPaytable, which replaces
 * the rows, deck, mode name and deal event of the object under construction.
 */
#include "variants/Variants.h"

#include "cards/CardCombinationCreator.h"
#include "events/AnalyticsEventCatalogue.h"

namespace vp {

namespace {

const VariantDefinition& DefinitionOf(std::string_view className) {
    for (const VariantDefinition& d : kVariantDefinitions) {
        if (d.className == className) return d;
    }
    return kVariantDefinitions.front();  // unreachable: every class has its row in the table
}

}  // namespace

void BuildPaytable(Paytable& paytable, const VariantDefinition& definition) {
    paytable.rows.clear();
    // RowCount stops at the first empty combination, so a definition with ten filled slots out of
    // fifteen gives ten rows.
    const int n = definition.RowCount();
    paytable.rows.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const VariantRowDefinition& r = definition.rows[i];
        paytable.rows.emplace_back(CreateCombinationByClassName(r.combination), r.pays[0],
                                   r.pays[1], r.pays[2], r.pays[3], r.pays[4]);
    }
    paytable.deck = MakeDeck(definition.deck);
    paytable.modeName = std::string(definition.modeName);
    paytable.dealTrackingID = AnalyticsEventCatalogue::HANDS_PLAYED;
}

// Inside the constructor body kClassName resolves to the constant of that class, so one macro text
// serves the whole list.
#define VP_VARIANT_CONSTRUCTOR(Class)                   \
    Class::Class() {                                    \
        BuildPaytable(*this, DefinitionOf(kClassName)); \
    }
VP_VARIANTS(VP_VARIANT_CONSTRUCTOR)
#undef VP_VARIANT_CONSTRUCTOR

}  // namespace vp
