#include "common/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/error.h"
#include "common/memory.h"
#include "common/text.h"

namespace kelvarix {
namespace {

std::string reason() { return std::strerror(errno); }

void writeAll(int fd, const std::string& content, const std::string& path) {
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

}  // namespace

std::string readWholeFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        throw Error("cannot read " + quoted(path) + ": it is a directory");
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw Error("cannot open " + quoted(path) + ": " + reason());
    std::string content;
    if (::fstat(fd, &info) == 0 && info.st_size > 0) {
        content.reserve(static_cast<std::size_t>(info.st_size));
        prepareBigBuffer(content.data(), content.capacity());
    }
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            std::string why = reason();
            ::close(fd);
            throw Error("cannot read " + quoted(path) + ": " + why);
        }
        if (n == 0) break;
        content.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return content;
}

void writeFileAtomically(const std::string& directory, const std::string& path,
                         const std::string& content) {
    // The system would cut the name at a NUL and write another file.
    if (path.find('\0') != std::string::npos)
        throw Error("cannot write " + quoted(path) + ": the file name holds a NUL character");
    struct stat info {};
    if (::stat(directory.c_str(), &info) != 0) {
        if (::mkdir(directory.c_str(), 0777) != 0 && errno != EEXIST)
            throw Error("cannot create directory " + quoted(directory) + ": " + reason());
    } else if (!S_ISDIR(info.st_mode)) {
        throw Error("cannot create directory " + quoted(directory) + ": a file of that name exists");
    }

    std::string temp = directory + "/.kelvarix-XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) throw Error("cannot write " + quoted(path) + ": " + reason());
    try {
        // No fsync: the rename below already makes a killed or failed run
        // leave the old report or the new one whole. Syncing each file would
        // wait for the disk once per report, and the all-stars search writes
        // one report per star (10,000 syncs take minutes on a slow disk).
        writeAll(fd, content, path);
        // mkstemp makes the file private; a report is an ordinary file.
        mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    } catch (...) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
    if (::close(fd) != 0) {
        ::unlink(temp.c_str());
        throw Error("cannot write " + quoted(path) + ": " + reason());
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        std::string why = reason();
        ::unlink(temp.c_str());
        throw Error("cannot write " + quoted(path) + ": " + why);
    }
}

}  // namespace kelvarix
