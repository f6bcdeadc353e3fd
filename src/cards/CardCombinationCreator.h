#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "cards/Combinations.h"

namespace vp {

// Makes a new combination object of class T; every call makes a new object.
template <typename T>
struct CardCombinationCreator {
    static std::unique_ptr<T> Create() { return std::make_unique<T>(); }
};

// A new combination object by class name ("CCJacksOrBetter"); null for an unknown name.
std::unique_ptr<CardCombination> CreateCombinationByClassName(std::string_view className);
// Every combination class name, CCNone first.
std::span<const std::string_view> AllCombinationClassNames();

}  // namespace vp
