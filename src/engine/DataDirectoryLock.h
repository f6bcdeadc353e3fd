#pragma once

#include <filesystem>
#include <string>

namespace vp {

// One running game per data directory: two games writing the same bankroll would each
// overwrite the other's coins. The lock is an advisory lock on the directory itself and on the
// file "vpoker.lock" in it, held until the process ends (the system drops it when the process
// dies, however it dies) or until another directory is locked. The file holds the process id of
// its holder, for the message of the one refused. Something other than a file at the lock
// file's path (a directory, a pipe, a link) does not let a second game in: the directory's own
// lock still refuses it.
class DataDirectoryLock {
  public:
    // Takes the lock on dir, giving up the one held before (on another directory). Taking the
    // lock this process already holds succeeds. False when another process holds it; then
    // holder says which process, when it can be told.
    static bool Acquire(const std::filesystem::path& dir, std::string& holder);
    // Gives up the lock held, if any.
    static void Release();
    // The directory locked, empty when none.
    static const std::filesystem::path& Held();

    static constexpr const char* kFileName = "vpoker.lock";
};

}  // namespace vp
