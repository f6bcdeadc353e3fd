#pragma once

#include <span>
#include <string_view>
#include <utility>

namespace vp {

// Told of every write a preference store makes to its file, on the thread that writes: first
// the entries about to be written (one, or several written together; an integer as its decimal
// text), then whether the write was committed. Writes of a store in memory are not told.
// A crash test keeps these in a journal, so that after a kill it knows what was committed last.
class StoreWriteObserver {
  public:
    using Entries = std::span<const std::pair<std::string_view, std::string_view>>;

    virtual ~StoreWriteObserver() = default;
    // Before the write's transaction begins.
    virtual void WriteBegins(Entries entries) = 0;
    // After it ends: committed, or not (the write did not reach the file).
    virtual void WriteEnds(bool committed) = 0;
};

}  // namespace vp
