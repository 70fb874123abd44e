#include "bench/floor.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <vector>

#include <oneapi/tbb/parallel_for.h>

namespace kelvarix::bench {
namespace {

// Bytes per task: some hundred tasks for a million stars, enough to keep
// every core busy to the end.
constexpr std::size_t kBytesPerTask = 256 * 1024;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

const char* skipBlanks(const char* p, const char* end) {
    while (p < end && isBlank(*p)) ++p;
    return p;
}

const char* skipWord(const char* p, const char* end) {
    while (p < end && !isBlank(*p)) ++p;
    return p;
}

// Parses one number at p, adding it to sum; returns where it ends, or
// nullptr when there is none.
const char* addNumber(const char* p, const char* end, double& sum) {
    if (p < end && *p == '+') ++p;  // from_chars takes no plus sign
    double value = 0;
    auto [next, error] = std::from_chars(p, end, value);
    if (error != std::errc()) return nullptr;
    sum += value;
    return next;
}

// A star line: NAME [SECOND-WORD] RA DEC EPOCH PERIOD [DUR] [remark].
// Returns whether the line was a star.
bool parseLine(const char* p, const char* end, double& sum) {
    p = skipBlanks(p, end);
    if (p == end || *p == '#') return false;
    p = skipBlanks(skipWord(p, end), end);
    if (p < end && !isDigit(*p)) p = skipBlanks(skipWord(p, end), end);  // a two-word name
    for (int field = 0; field < 4 && p; ++field) {  // RA DEC EPOCH PERIOD
        p = addNumber(skipBlanks(p, end), end, sum);
    }
    if (!p) return true;
    p = skipBlanks(p, end);
    if (p < end && (isDigit(*p) || *p == '.')) addNumber(p, end, sum);  // the duration, not a remark
    return true;
}

// The start of the line that holds byte `at` or, when `at` starts a line, `at`.
std::size_t lineStartFrom(std::string_view text, std::size_t at) {
    if (at == 0 || at >= text.size()) return std::min(at, text.size());
    if (text[at - 1] == '\n') return at;
    const void* newline = std::memchr(text.data() + at, '\n', text.size() - at);
    return newline ? static_cast<const char*>(newline) - text.data() + 1 : text.size();
}

// Parses the lines that start in [first, last).
FloorResult parseRange(std::string_view text, std::size_t first, std::size_t last) {
    FloorResult result;
    const char* p = text.data() + first;
    const char* const stop = text.data() + last;
    while (p < stop) {
        const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', stop - p));
        if (!lineEnd) lineEnd = stop;
        if (parseLine(p, lineEnd, result.checksum)) ++result.stars;
        p = lineEnd + 1;
    }
    return result;
}

// The file mapped for reading, unmapped at the end.
class MappedFile {
public:
    explicit MappedFile(const std::string& path) {
        int fd = ::open(path.c_str(), O_RDONLY);
        if (fd < 0) throw std::runtime_error("cannot open " + path);
        struct stat info {};
        if (::fstat(fd, &info) != 0) {
            ::close(fd);
            throw std::runtime_error("cannot stat " + path);
        }
        size_ = static_cast<std::size_t>(info.st_size);
        if (size_ > 0) data_ = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
        ::close(fd);
        if (data_ == MAP_FAILED) throw std::runtime_error("cannot map " + path);
    }
    ~MappedFile() {
        if (data_ && data_ != MAP_FAILED) ::munmap(data_, size_);
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::string_view text() const { return {static_cast<const char*>(data_), size_}; }

private:
    void* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace

FloorResult parseFloor(const std::string& path) {
    MappedFile file(path);
    std::string_view text = file.text();
    const std::size_t tasks = (text.size() + kBytesPerTask - 1) / kBytesPerTask;
    // Each task's own result, summed in order at the end: no sharing while
    // parsing, and the same checksum on every run.
    std::vector<FloorResult> results(tasks);
    tbb::parallel_for(std::size_t{0}, tasks, [&](std::size_t task) {
        std::size_t first = lineStartFrom(text, task * kBytesPerTask);
        std::size_t last = lineStartFrom(text, (task + 1) * kBytesPerTask);
        if (first < last) results[task] = parseRange(text, first, last);
    });
    FloorResult total;
    for (const FloorResult& r : results) {
        total.stars += r.stars;
        total.checksum += r.checksum;
    }
    return total;
}

}  // namespace kelvarix::bench
