#pragma once
// File access at the program's edges.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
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
    friend class StagedFile;
    struct UnnamedOnly {};
    // An unnamed temporary in `directory`, which must exist; throws Error
    // when it cannot be made (no such directory, no unnamed files there).
    AtomicFile(const std::string& directory, const std::string& path, UnnamedOnly);

    std::string directory_;
    std::string path_;
    std::string named_;  // the named temporary, when the system has no unnamed ones
    int fd_ = -1;
};

// A whole file written ahead of its turn, on any thread: the text waits in
// an unnamed temporary of the directory, and appears at its path only when
// the thread that keeps the files' order places it, as AtomicFile::commit
// does. One never placed vanishes with the object, or with the process when
// it is killed: nothing is left behind.
class StagedFile {
public:
    // The text staged for `path`, or an empty StagedFile when that cannot be
    // done here and now: the directory does not exist (yet), the system has
    // no unnamed files, the text cannot be written, or too many staged files
    // hold a descriptor already. The caller then writes the file the
    // ordinary way, which tells any error in its turn.
    [[nodiscard]] static StagedFile stage(const std::string& directory, const std::string& path,
                                          std::string_view text) noexcept;

    StagedFile() = default;

    // Puts the file at its path, replacing an older one; false, with nothing
    // changed, when nothing is staged or the file cannot be put there (the
    // caller writes it the ordinary way, which tells why). Empty afterwards.
    bool place() noexcept;

private:
    // Closes the file, and frees its place among the staged ones.
    struct Unstage {
        void operator()(AtomicFile* file) const noexcept;
    };
    std::unique_ptr<AtomicFile, Unstage> file_;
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
