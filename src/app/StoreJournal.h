#pragma once

#include <memory>
#include <string>

#include "engine/StoreWriteObserver.h"

namespace vp {

// A journal of the preference store's writes in a file, for a test that kills the program and
// must tell what it had committed: "begin\t<key>\t<value>" for each entry before a write's
// transaction, then "done" after its commit or "dropped" when it did not reach the file (a tab or
// a newline in a key or value is written as \t or \n). Every line is one append of its own, so a
// line written survives the process whatever kills it, and the lines of two processes on one
// file never interleave.
class StoreJournal final : public StoreWriteObserver {
  public:
    // The journal appending to path (created when missing); null, with a warning in the log,
    // when the file cannot be opened.
    static std::shared_ptr<StoreJournal> Open(const std::string& path);

  private:
    struct Opened {
        int fd;
    };

  public:
    // Takes the open file descriptor that Open made.
    explicit StoreJournal(Opened file) : fd_(file.fd) {}
    ~StoreJournal() override;
    StoreJournal(const StoreJournal&) = delete;
    StoreJournal& operator=(const StoreJournal&) = delete;

    void WriteBegins(Entries entries) override;
    void WriteEnds(bool committed) override;

  private:
    void Put(const std::string& line) const;

    int fd_;
};

}  // namespace vp
