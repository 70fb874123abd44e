#pragma once
// File access at the program's edges.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "common/input_files.h"

namespace kelvarix {

// A file written in pieces that appears at `path` whole or not at all: the
// text goes to an unnamed temporary file in the same directory (O_TMPFILE),
// which replaces `path` only on commit, so a failure or a kill never leaves
// a truncated file, destroys the previous one or leaves a temporary behind.
// Where the system has no unnamed files, a named one ".kelvarix-PID-…" is
// used, and such files of processes no longer running are removed by the
// next write into that directory. Throws Error naming the path.
class AtomicFile {
public:
    // Creates `directory` (one level) when missing.
    AtomicFile(const std::string& directory, const std::string& path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    void append(std::string_view text);
    // Puts the file in place, replacing an older one.
    void commit();

private:
    std::string directory_;
    std::string path_;
    std::string named_;  // the named temporary, when the system has no unnamed ones
    int fd_ = -1;
};

// Writes a whole file through AtomicFile.
void writeFileAtomically(const std::string& directory, const std::string& path,
                         const std::string& content);

// Text kept outside the memory until it is known where it goes: an unnamed
// temporary file that vanishes with the process. Throws Error when the
// temporary cannot be written.
class Spool {
public:
    Spool();
    ~Spool();
    Spool(const Spool&) = delete;
    Spool& operator=(const Spool&) = delete;

    void append(std::string_view text);
    bool empty() const { return bytes_ == 0; }
    // Hands the text over in order, in pieces of a bounded size.
    void forEachPiece(const std::function<void(std::string_view)>& use);

private:
    std::FILE* file_ = nullptr;
    std::uint64_t bytes_ = 0;
};

}  // namespace kelvarix
