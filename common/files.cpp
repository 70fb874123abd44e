#include "common/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

#include "common/error.h"
#include "common/memory.h"
#include "common/text.h"

namespace kelvarix {
namespace {

std::string reason() { return std::strerror(errno); }

constexpr std::string_view kTemporaryPrefix = ".kelvarix-";

void writeAll(int fd, std::string_view content, const std::string& path) {
    const char* p = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw Error("cannot write " + quoted(path) + ": " + reason());
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

void ensureDirectory(const std::string& directory) {
    struct stat info {};
    if (::stat(directory.c_str(), &info) != 0) {
        if (::mkdir(directory.c_str(), 0777) != 0 && errno != EEXIST)
            throw Error("cannot create directory " + quoted(directory) + ": " + reason());
    } else if (!S_ISDIR(info.st_mode)) {
        throw Error("cannot create directory " + quoted(directory) + ": a file of that name exists");
    }
}

// A name for a temporary of this process in the directory.
std::string temporaryName(const std::string& directory) {
    static std::atomic<unsigned> counter{0};
    return directory + "/" + std::string(kTemporaryPrefix) + std::to_string(::getpid()) + "-" +
           std::to_string(counter++) + "-XXXXXX";
}

// Removes the named temporaries that runs no longer running left behind
// (killed between writing and renaming, on a system without unnamed files).
// A temporary of a live run, this one or a concurrent one, is left alone.
// Once per directory and run: the all-stars search writes thousands of
// files into one directory, and each scan reads all of them.
void removeStaleTemporaries(const std::string& directory) {
    static std::mutex mutex;
    static std::set<std::string> cleaned;
    {
        std::lock_guard lock(mutex);
        if (!cleaned.insert(directory).second) return;
    }
    DIR* dir = ::opendir(directory.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name.substr(0, kTemporaryPrefix.size()) != kTemporaryPrefix) continue;
        std::string_view rest = name.substr(kTemporaryPrefix.size());
        const std::size_t dash = rest.find('-');
        if (dash == std::string_view::npos || dash == 0) continue;
        const long pid = std::strtol(std::string(rest.substr(0, dash)).c_str(), nullptr, 10);
        if (pid <= 0 || pid == ::getpid()) continue;
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            ::unlink((directory + "/" + std::string(name)).c_str());
    }
    ::closedir(dir);
}

}  // namespace

AtomicFile::AtomicFile(const std::string& directory, const std::string& path)
    : directory_(directory), path_(path) {
    // The system would cut the name at a NUL and write another file.
    if (path.find('\0') != std::string::npos)
        throw Error("cannot write " + quoted(path) + ": the file name holds a NUL character");
    ensureDirectory(directory);
    removeStaleTemporaries(directory);
#ifdef O_TMPFILE
    // The mode is a report's: an ordinary file, subject to the umask.
    fd_ = ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
#endif
    if (fd_ >= 0) return;
    named_ = temporaryName(directory);
    fd_ = ::mkstemp(named_.data());
    if (fd_ < 0) throw Error("cannot write " + quoted(path) + ": " + reason());
    // mkstemp makes the file private; a report is an ordinary file.
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd_, 0666 & ~mask);
}

AtomicFile::~AtomicFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!named_.empty()) ::unlink(named_.c_str());
}

void AtomicFile::append(std::string_view text) { writeAll(fd_, text, path_); }

void AtomicFile::commit() {
    // No fsync: the rename below already makes a killed or failed run leave
    // the old file or the new one whole, and the all-stars search writes one
    // report per star (10,000 syncs take minutes on a slow disk).
    if (named_.empty()) {
        // An unnamed file gets a name only now, for the moment of the rename.
        named_ = temporaryName(directory_);
        named_.resize(named_.size() - 7);  // no "-XXXXXX": the counter makes it unique
        const std::string self = "/proc/self/fd/" + std::to_string(fd_);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, named_.c_str(), AT_SYMLINK_FOLLOW) != 0 &&
            ::linkat(fd_, "", AT_FDCWD, named_.c_str(), AT_EMPTY_PATH) != 0) {
            named_.clear();
            throw Error("cannot write " + quoted(path_) + ": " + reason());
        }
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) throw Error("cannot write " + quoted(path_) + ": " + reason());
    if (::rename(named_.c_str(), path_.c_str()) != 0)
        throw Error("cannot write " + quoted(path_) + ": " + reason());
    named_.clear();
}

void writeFileAtomically(const std::string& directory, const std::string& path,
                         const std::string& content) {
    AtomicFile file(directory, path);
    file.append(content);
    file.commit();
}

Spool::Spool() : file_(std::tmpfile()) {
    if (!file_) throw Error("cannot make a temporary file: " + reason());
}

Spool::~Spool() { std::fclose(file_); }

void Spool::append(std::string_view text) {
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size())
        throw Error("cannot write a temporary file: " + reason());
    bytes_ += text.size();
}

void Spool::forEachPiece(const std::function<void(std::string_view)>& use) {
    if (std::fflush(file_) != 0 || std::fseek(file_, 0, SEEK_SET) != 0)
        throw Error("cannot read a temporary file: " + reason());
    char buffer[1 << 16];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file_)) > 0;) use({buffer, n});
    if (std::ferror(file_)) throw Error("cannot read a temporary file: " + reason());
}

}  // namespace kelvarix
