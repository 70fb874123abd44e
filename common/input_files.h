#pragma once
// Reading the files the user names: the configuration and the catalogue.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace kelvarix {

// Largest file read (a catalogue of some 60 million stars): a bigger one, or
// an endless source, is refused rather than filling the memory.
inline constexpr std::uint64_t kLargestInputFile = std::uint64_t{4} << 30;  // 4 GiB

// The whole content of a regular file of at most kLargestInputFile bytes;
// throws Error naming the file when it cannot be read, is no regular file (a
// directory, a FIFO, a device such as /dev/zero) or is larger.
std::string readWholeFile(const std::string& path);

// The same files as readWholeFile read front to back, a window of whole lines
// (line ends as for nextLine) of about windowBytes at a time, longer when a
// single line is: a big file is never held whole. The file's size is taken
// when it is opened; one that shrinks meanwhile is an Error.
class FileWindows {
public:
    FileWindows(const std::string& path, std::size_t windowBytes);
    ~FileWindows();
    FileWindows(const FileWindows&) = delete;
    FileWindows& operator=(const FileWindows&) = delete;

    std::uint64_t size() const;
    // The next window, valid until the next call, and the caller's to
    // overwrite; empty after the last.
    std::span<char> next();

private:
    struct Reading;
    std::unique_ptr<Reading> reading_;
};

}  // namespace kelvarix
