#pragma once
// Work over big data (a catalogue, its stars, a report's lines) spread over
// all cores, with the outcome of a plain loop: the work is cut into pieces
// in order, each piece is done from its start by one thread, and a failure
// is reported as the plain loop would have met it first.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <execution>
#include <vector>

namespace kelvarix {

// Calls work(piece) for every piece in [0, count), in parallel. A piece that
// throws stops there. Once all pieces are done, the exception of the
// lowest-numbered failing piece is rethrown: since every piece before it ran
// to its end, that is the first failure in the order of a plain loop. Pieces
// behind a known failure are skipped, as their results would be dropped.
template <class Work>
void forEachPiece(std::size_t count, const Work& work) {
    if (count == 1) {  // nothing to share; spares the thread pool
        work(std::size_t{0});
        return;
    }
    std::vector<std::exception_ptr> failures(count);
    std::atomic<std::size_t> firstFailure{count};
    std::for_each(std::execution::par, failures.begin(), failures.end(),
                  [&](std::exception_ptr& failure) {
                      const auto piece = static_cast<std::size_t>(&failure - failures.data());
                      if (piece > firstFailure.load(std::memory_order_relaxed)) return;
                      try {
                          work(piece);
                      } catch (...) {
                          failure = std::current_exception();
                          std::size_t known = firstFailure.load();
                          while (piece < known && !firstFailure.compare_exchange_weak(known, piece)) {
                          }
                      }
                  });
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
}

}  // namespace kelvarix
