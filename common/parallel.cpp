#include "common/parallel.h"

#include <exception>
#include <mutex>

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/partitioner.h>

namespace kelvarix {

void forEachInOrder(std::size_t count, std::size_t grain,
                    const std::function<void(std::size_t first, std::size_t last)>& work) {
    if (count == 0) return;
    if (grain == 0) grain = 1;
    if (count <= grain) {  // one range: nothing to share, spares the thread pool
        work(0, count);
        return;
    }
    std::mutex mutex;
    std::size_t failedAt = count;  // start of the lowest failing range
    std::exception_ptr failure;
    oneapi::tbb::parallel_for(
        oneapi::tbb::blocked_range<std::size_t>(0, count, grain),
        [&](const oneapi::tbb::blocked_range<std::size_t>& range) {
            {
                std::lock_guard lock(mutex);
                if (range.begin() > failedAt) return;
            }
            try {
                work(range.begin(), range.end());
            } catch (...) {
                std::lock_guard lock(mutex);
                if (range.begin() < failedAt) {
                    failedAt = range.begin();
                    failure = std::current_exception();
                }
            }
        },
        oneapi::tbb::simple_partitioner());
    if (failure) std::rethrow_exception(failure);
}

}  // namespace kelvarix
