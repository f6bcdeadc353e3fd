/*
 * Appends the store's write events to a journal file, one line at a time. Open makes the
 * descriptor, the object owns it until its destructor, and both event methods write through Put.
 */
#include "app/StoreJournal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "base/PrintableText.h"
#include "engine/Log.h"

namespace vp {

namespace {

// Tab separates fields and newline ends a line, so neither may stand raw inside a key or value: a
// tab between a and b comes out as the four characters a\tb.
void AppendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += c;
        }
    }
}

}  // namespace

std::shared_ptr<StoreJournal> StoreJournal::Open(const std::string& path) {
    // O_APPEND puts each write at the file's current end, even after another process has made it
    // longer.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        Log::Warning("The store's write journal \"" + PrintableText(path) +
                     "\" cannot be opened (" + std::strerror(errno) + "); no journal is kept");
        return nullptr;
    }
    return std::make_shared<StoreJournal>(Opened{fd});
}

StoreJournal::~StoreJournal() {
    ::close(fd_);
}

void StoreJournal::WriteBegins(Entries entries) {
    for (const auto& [key, value] : entries) {
        std::string line = "begin\t";
        AppendEscaped(line, key);
        line += '\t';
        AppendEscaped(line, value);
        line += '\n';
        Put(line);
    }
}

void StoreJournal::WriteEnds(bool committed) {
    Put(committed ? "done\n" : "dropped\n");
}

void StoreJournal::Put(const std::string& line) const {
    // One write call per line: lines of two processes never interleave.
    [[maybe_unused]] const ssize_t n = ::write(fd_, line.data(), line.size());
}

}  // namespace vp
