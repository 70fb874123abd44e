/*
 * Reads regular files of limited size, either whole into a string or as successive windows of
 * lines in one reused buffer. Both ways open the file through InputFile, which checks its kind and
 * size before anything is read. readWholeFile reads on to the end of the file, while FileWindows
 * keeps to the size taken at opening and reads by position through readAt. Between calls of
 * next(), Reading remembers how much was read and which bytes of an unfinished line must start the
 * next window.
 */
#include "common/input_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "common/error.h"
#include "common/memory.h"
#include "common/parallel.h"
#include "common/text.h"

namespace kelvarix {
namespace {

std::string reason() { return std::strerror(errno); }

Error cannotRead(const std::string& path, const std::string& why) {
    return Error("cannot read " + quoted(path) + ": " + why);
}

// An open regular file of at most kLargestInputFile bytes, closed with the
// object.
class InputFile {
public:
    explicit InputFile(const std::string& path) : path_(path) {
        // O_NONBLOCK: opening a FIFO must not wait for a writer.
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd_ < 0) throw Error("cannot open " + quoted(path) + ": " + reason());
        struct stat info {};
        // A constructor that throws runs no destructor, so the descriptor is closed by hand before
        // the throws below.
        if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(fd_);
            throw cannotRead(path, S_ISDIR(info.st_mode) ? "it is a directory" : "it is not a regular file");
        }
        size_ = static_cast<std::uint64_t>(info.st_size);
        if (size_ > kLargestInputFile) {
            ::close(fd_);
            throw tooLarge();
        }
    }
    ~InputFile() { ::close(fd_); }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    int fd() const { return fd_; }
    std::uint64_t size() const { return size_; }
    Error tooLarge() const { return cannotRead(path_, "it is larger than 4 GiB"); }
    Error failed() const { return cannotRead(path_, reason()); }

    // Reads bytes [offset, offset + bytes) into `to`, the parts on all cores.
    void readAt(std::uint64_t offset, std::size_t bytes, char* to) const {
        constexpr std::size_t kPart = std::size_t{1} << 20;
        const std::size_t parts = (bytes + kPart - 1) / kPart;
        // pread takes its own position and leaves the descriptor's alone, so the parts can share
        // fd_. For 2.5 MiB there are three parts, the last cut to 512 KiB.
        forEachInOrder(parts, 1, [&](std::size_t first, std::size_t last) {
            for (std::size_t part = first; part < last; ++part) {
                std::size_t done = part * kPart;
                const std::size_t end = std::min(bytes, done + kPart);
                while (done < end) {
                    ssize_t n = ::pread(fd_, to + done, end - done, static_cast<off_t>(offset + done));
                    if (n < 0 && errno == EINTR) continue;
                    if (n < 0) throw failed();
                    if (n == 0) throw cannotRead(path_, "it became shorter while it was read");
                    done += static_cast<std::size_t>(n);
                }
            }
        });
    }

private:
    // A reference: the string must outlive this object, as later errors quote it.
    const std::string& path_;
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

}  // namespace

std::string readWholeFile(const std::string& path) {
    InputFile file(path);
    std::string content;
    if (file.size() > 0) {
        content.reserve(static_cast<std::size_t>(file.size()));
        prepareBigBuffer(content.data(), content.capacity());
    }
    // The size at opening only sets the reservation: reading goes on until read returns 0,
    // whatever the length is by then.
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(file.fd(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw file.failed();
        if (n == 0) break;
        content.append(buffer, static_cast<std::size_t>(n));
        // A file that grows while it is read is held to the limit too.
        if (content.size() > kLargestInputFile) throw file.tooLarge();
    }
    return content;
}

struct FileWindows::Reading {
    Reading(const std::string& path, std::size_t windowBytes) : path(path), file(this->path) {
        // At least 1 for a file with content, because next() grows the buffer by doubling and 0
        // would stay 0.
        capacity = static_cast<std::size_t>(
            std::min<std::uint64_t>(std::max<std::size_t>(windowBytes, 1), file.size()));
        buffer = allocateBig<char>(capacity);
        prepareBigBuffer(buffer.get(), capacity);
    }

    // Declared before file, which keeps a reference to it: members are initialised in this order.
    std::string path;
    InputFile file;
    std::size_t capacity = 0;
    std::unique_ptr<char[], BigDelete> buffer;
    std::uint64_t read = 0;  // bytes of the file read so far
    std::size_t window = 0;  // bytes of the buffer handed out last time
    std::size_t held = 0;    // bytes behind it: the start of a line
};

FileWindows::FileWindows(const std::string& path, std::size_t windowBytes)
    : reading_(std::make_unique<Reading>(path, windowBytes)) {}

FileWindows::~FileWindows() = default;

std::uint64_t FileWindows::size() const { return reading_->file.size(); }

// With windowBytes 4 and a 10-byte file of the lines ab, cdefg and an unended h, the first call
// reads 4 bytes and returns 3, holding c. The second fills the buffer without meeting a line end,
// doubles it to 8, reads the last 3 bytes and returns 7.
std::span<char> FileWindows::next() {
    Reading& r = *reading_;
    // The line started behind the last window moves to the front.
    char* buffer = r.buffer.get();
    std::copy(buffer + r.window, buffer + r.window + r.held, buffer);
    const std::uint64_t size = r.file.size();
    for (;;) {
        // The read that reaches the end hands out all it has, so held is 0 here and the span is
        // empty.
        if (r.read == size) {
            r.window = r.held;
            r.held = 0;
            return {r.buffer.get(), r.window};
        }
        if (r.held == r.capacity) {
            // A line longer than the window: the window grows to hold it.
            r.capacity = static_cast<std::size_t>(std::min<std::uint64_t>(2 * r.capacity, size));
            auto bigger = allocateBig<char>(r.capacity);
            std::copy(r.buffer.get(), r.buffer.get() + r.held, bigger.get());
            r.buffer = std::move(bigger);
        }
        const auto bytes = static_cast<std::size_t>(std::min<std::uint64_t>(r.capacity - r.held, size - r.read));
        r.file.readAt(r.read, bytes, r.buffer.get() + r.held);
        r.read += bytes;
        const std::string_view text(r.buffer.get(), r.held + bytes);
        // At the end of the file a last line without a line end counts as whole, or it would never
        // be handed out.
        const std::size_t whole = r.read == size ? text.size() : wholeLinesLength(text);
        r.window = whole;
        r.held = text.size() - whole;
        if (whole > 0) return {r.buffer.get(), whole};
    }
}

}  // namespace kelvarix
