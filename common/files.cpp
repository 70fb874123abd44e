#include "common/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

// The system would cut the name at a NUL and write another file.
void refuseNulInName(const std::string& path) {
    if (path.find('\0') != std::string::npos)
        throw Error("cannot write " + quoted(path) + ": the file name holds a NUL character");
}

// Gives the unnamed file open at fd the name `path` through /proc, the way
// that needs no privilege; false (errno set) when that fails.
bool linkThroughProc(int fd, const std::string& path) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// The unnamed temporary file of a report in `directory`, or -1 (errno set).
int openUnnamed(const std::string& directory) {
#ifdef O_TMPFILE
    // The mode is a report's: an ordinary file, subject to the umask.
    return ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
#else
    errno = EOPNOTSUPP;
    return -1;
#endif
}

// How many staged files may wait at once. Each holds a descriptor until it
// is placed, so they take at most half of those the process may open. The
// soft limit is first raised towards the hard one, as any process may: it
// is often left at 1024 for the sake of programs that use select(), which
// this one does not, while the all-stars search stages a few thousand.
constexpr rlim_t kMostStagedFiles = 4096;

std::size_t mostStagedFiles() {
    static const std::size_t most = [] {
        rlimit limit{};
        if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return rlim_t{0};
        if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < 2 * kMostStagedFiles) {
            rlimit raised = limit;
            raised.rlim_cur = std::min(limit.rlim_max, 2 * kMostStagedFiles);
            if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
        }
        return std::min(kMostStagedFiles, limit.rlim_cur / 2);
    }();
    return most;
}

std::atomic<std::size_t> stagedFiles{0};

bool takeStagingPlace() {
    if (stagedFiles.fetch_add(1, std::memory_order_relaxed) < mostStagedFiles()) return true;
    stagedFiles.fetch_sub(1, std::memory_order_relaxed);
    return false;
}

void freeStagingPlace() { stagedFiles.fetch_sub(1, std::memory_order_relaxed); }

}  // namespace

AtomicFile::AtomicFile(const std::string& directory, const std::string& path)
    : directory_(directory), path_(path) {
    refuseNulInName(path);
    ensureDirectory(directory);
    removeStaleTemporaries(directory);
    fd_ = openUnnamed(directory);
    if (fd_ >= 0) return;
    named_ = temporaryName(directory);
    fd_ = ::mkstemp(named_.data());
    if (fd_ < 0) throw Error("cannot write " + quoted(path) + ": " + reason());
    // mkstemp makes the file private; a report is an ordinary file.
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd_, 0666 & ~mask);
}

AtomicFile::AtomicFile(const std::string& directory, const std::string& path, UnnamedOnly)
    : directory_(directory), path_(path) {
    refuseNulInName(path);
    fd_ = openUnnamed(directory);
    if (fd_ < 0) throw Error("cannot write " + quoted(path) + ": " + reason());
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
        // An unnamed file is linked straight at its path when that name is
        // free: one step on the directory instead of a link and a rename.
        if (linkThroughProc(fd_, path_)) {
            const int fd = fd_;
            fd_ = -1;
            if (::close(fd) == 0) return;
            // The name was free, so taking it back leaves all as it was.
            const int error = errno;
            ::unlink(path_.c_str());
            errno = error;
            throw Error("cannot write " + quoted(path_) + ": " + reason());
        }
        // Otherwise (an older file to replace, or a path that cannot be
        // written, which the rename below tells) the file gets a temporary
        // name for the moment of the rename.
        named_ = temporaryName(directory_);
        named_.resize(named_.size() - 7);  // no "-XXXXXX": the counter makes it unique
        if (!linkThroughProc(fd_, named_) &&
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

StagedFile StagedFile::stage(const std::string& directory, const std::string& path,
                             std::string_view text) noexcept {
    if (!takeStagingPlace()) return {};
    StagedFile staged;
    try {
        staged.file_.reset(new AtomicFile(directory, path, AtomicFile::UnnamedOnly{}));
    } catch (...) {
        freeStagingPlace();  // nothing was opened
        return {};
    }
    try {
        staged.file_->append(text);
    } catch (...) {
        return {};  // the file written in part vanishes with `staged`
    }
    return staged;
}

bool StagedFile::place() noexcept {
    if (!file_) return false;
    const std::unique_ptr<AtomicFile, Unstage> file = std::move(file_);
    try {
        // As AtomicFile's constructor would have done on this thread, where
        // the files are written in their order.
        removeStaleTemporaries(file->directory_);
        file->commit();
        return true;
    } catch (...) {
        return false;
    }
}

void StagedFile::Unstage::operator()(AtomicFile* file) const noexcept {
    delete file;
    freeStagingPlace();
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
