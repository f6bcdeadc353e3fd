#pragma once

#include <functional>
#include <memory>

namespace vp {

// The generic factory the services put in their selection tables: Create makes a new T with
// its parameterless constructor. A table of std::function<std::unique_ptr<Interface>()> holds
// &HandlerCreator<T>::Create directly.
template <class T>
class HandlerCreator {
  public:
    static std::unique_ptr<T> Create() { return std::make_unique<T>(); }
};

template <class Interface>
using HandlerFactory = std::function<std::unique_ptr<Interface>()>;

}  // namespace vp
