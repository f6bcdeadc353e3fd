/*
 * Expands the combination list into two constant tables, one pairing each class name with a
 * function that builds the class, the other holding names alone, so lookup and enumeration follow
 * the same rows in the same order.
 */
#include "cards/CardCombinationCreator.h"

#include <array>

namespace vp {

namespace {

using Factory = std::unique_ptr<CardCombination> (*)();

struct Entry {
    std::string_view name;
    Factory make;
};

#define VP_ENTRY(Class, Base, Constant)                       \
    Entry{#Class, []() -> std::unique_ptr<CardCombination> {  \
              return CardCombinationCreator<Class>::Create(); \
          }},
constexpr std::array kEntries = {VP_COMBINATIONS(VP_ENTRY)};
#undef VP_ENTRY

#define VP_NAME(Class, Base, Constant) std::string_view{#Class},
constexpr std::array kNames = {VP_COMBINATIONS(VP_NAME)};
#undef VP_NAME

}  // namespace

// Matching is exact, including case: "ccflush" finds no entry and gives null.
std::unique_ptr<CardCombination> CreateCombinationByClassName(std::string_view className) {
    for (const Entry& e : kEntries) {
        if (e.name == className) return e.make();
    }
    return nullptr;
}

std::span<const std::string_view> AllCombinationClassNames() {
    return kNames;
}

}  // namespace vp
