/*
 * Prepares large memory regions before they are filled, and keeps an append-only store in address
 * space of fixed size. Both madvise steps work on the whole pages inside a range, and their
 * results are ignored, so a refusal costs speed and not correctness. prepareBigBuffer takes both
 * steps for one buffer; AppendOnlyBuffer asks for huge pages when it is made, and append faults in
 * the part about to be filled.
 */
#include "common/memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <utility>

#include "common/parallel.h"

namespace kelvarix {

namespace {

// The whole pages of [data, data + bytes).
std::pair<std::uintptr_t, std::uintptr_t> wholePages(const void* data, std::size_t bytes) {
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    // The start rounds up and the end down: with 4096-byte pages, 10000 bytes at address 5000 give
    // [8192, 12288). A range inside one page can end before it begins, hence the max.
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) & ~(page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(page - 1);
    return {begin, std::max(begin, end)};
}

}  // namespace

void adviseHugePages(const void* data, std::size_t bytes) {
    const auto [begin, end] = wholePages(data, bytes);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

void faultInParallel(const void* data, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    // Fewer pages are faulted in soon enough by whoever fills them.
    if (!isBig(bytes)) return;
    const auto pages = wholePages(data, bytes);
    const std::uintptr_t begin = pages.first, end = pages.second;
    // Pieces of whole huge pages, faulted in in parallel.
    constexpr std::uintptr_t kPiece = 4 * kHugePageBytes;
    // Counting from a huge page's boundary keeps two pieces from sharing a huge page. From 3 to 20
    // MiB the pieces are [3, 10), [10, 18) and [18, 20).
    const std::uintptr_t first = begin & ~(kHugePageBytes - 1);
    const std::size_t pieces = (end - first + kPiece - 1) / kPiece;
    forEachInOrder(pieces, 1, [&](std::size_t firstPiece, std::size_t lastPiece) {
        for (std::size_t i = firstPiece; i < lastPiece; ++i) {
            const std::uintptr_t from = std::max(begin, first + i * kPiece);
            const std::uintptr_t to = std::min(end, first + (i + 1) * kPiece);
            if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
        }
    });
#else
    (void)data;
    (void)bytes;
#endif
}

void prepareBigBuffer(const void* data, std::size_t bytes) {
    // Below two huge pages no whole one surely fits inside.
    if (!isBig(bytes)) return;
    // The advice goes first, as a page's size is settled when it is faulted in.
    adviseHugePages(data, bytes);
    faultInParallel(data, bytes);
}

AppendOnlyBuffer::AppendOnlyBuffer(std::size_t capacity) : capacity_(capacity) {
    // mmap refuses a length of 0, so an empty buffer has no mapping.
    if (capacity == 0) return;
    // No reserve of memory for address space that may stay untouched.
    void* p = ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                     -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    data_ = static_cast<char*>(p);
    if (isBig(capacity)) adviseHugePages(data_, capacity);
}

AppendOnlyBuffer::~AppendOnlyBuffer() {
    if (data_) ::munmap(data_, capacity_);
}

// The source is left without a mapping, so the memory is unmapped once.
AppendOnlyBuffer::AppendOnlyBuffer(AppendOnlyBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

AppendOnlyBuffer& AppendOnlyBuffer::operator=(AppendOnlyBuffer&& other) noexcept {
    if (this != &other) {
        if (data_) ::munmap(data_, capacity_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

char* AppendOnlyBuffer::append(std::size_t bytes) {
    // size_ never exceeds capacity_, so this subtraction cannot wrap, while size_ + bytes could.
    if (bytes > capacity_ - size_) throw std::length_error("AppendOnlyBuffer: beyond its capacity");
    char* at = data_ + size_;
    faultInParallel(at, bytes);
    size_ += bytes;
    return at;
}

}  // namespace kelvarix
