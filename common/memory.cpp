#include "common/memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include "common/parallel.h"

namespace kelvarix {

void prepareBigBuffer(const void* data, std::size_t bytes) {
    // Below two huge pages no whole one surely fits inside.
    constexpr std::size_t kHugePage = std::size_t{2} << 20;
    if (bytes < 2 * kHugePage) return;
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) & ~(page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(page - 1);
    if (end <= begin) return;
    ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
    // Pieces of whole huge pages, faulted in in parallel.
    constexpr std::uintptr_t kPiece = 4 * kHugePage;
    const std::uintptr_t first = begin & ~(kHugePage - 1);
    const std::size_t pieces = (end - first + kPiece - 1) / kPiece;
    forEachInOrder(pieces, 1, [&](std::size_t firstPiece, std::size_t lastPiece) {
        for (std::size_t i = firstPiece; i < lastPiece; ++i) {
            const std::uintptr_t from = std::max(begin, first + i * kPiece);
            const std::uintptr_t to = std::min(end, first + (i + 1) * kPiece);
            if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
        }
    });
#endif
}

}  // namespace kelvarix
