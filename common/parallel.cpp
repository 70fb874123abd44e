#include "common/parallel.h"

#include <algorithm>
#include <exception>
#include <mutex>

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/parallel_pipeline.h>
#include <oneapi/tbb/partitioner.h>
#include <oneapi/tbb/task_arena.h>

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

void makeInOrder(std::size_t count, std::size_t grain, std::size_t reserveBytes,
                 const std::function<void(std::size_t first, std::size_t last, std::string& text)>& make,
                 const std::function<void(std::string_view text)>& take) {
    if (count == 0) return;
    if (grain == 0) grain = 1;
    if (count <= grain) {  // one range: nothing to share
        std::string text;
        text.reserve(reserveBytes);
        make(0, count, text);
        take(text);
        return;
    }
    // A range travels as a token through three stages: cut off in order,
    // made on any core, taken in order. Tokens end in order (the last stage
    // takes them so), so with at most `live` of them, the token starting
    // now is the only one in the slot that the token `live` before it used.
    struct Slot {
        std::size_t first = 0, last = 0;
        std::string text;
        std::exception_ptr failure;  // make's, thrown when the range's turn to be taken comes
    };
    const auto live = static_cast<std::size_t>(2 * std::max(1, oneapi::tbb::this_task_arena::max_concurrency()));
    std::vector<Slot> slots(live);
    std::size_t next = 0;  // the first item not yet cut off
    std::size_t tokens = 0;
    auto cut = [&](oneapi::tbb::flow_control& control) -> Slot* {
        if (next == count) {
            control.stop();
            return nullptr;
        }
        Slot& slot = slots[tokens++ % live];
        slot.first = next;
        slot.last = next = std::min(count, next + grain);
        return &slot;
    };
    auto makeText = [&](Slot* slot) {
        slot->text.clear();
        slot->failure = nullptr;
        try {
            slot->text.reserve(reserveBytes);
            make(slot->first, slot->last, slot->text);
        } catch (...) {
            slot->failure = std::current_exception();
        }
        return slot;
    };
    auto takeText = [&](Slot* slot) {
        if (slot->failure) std::rethrow_exception(slot->failure);
        take(slot->text);
    };
    using oneapi::tbb::filter_mode;
    using oneapi::tbb::make_filter;
    oneapi::tbb::parallel_pipeline(live, make_filter<void, Slot*>(filter_mode::serial_in_order, cut) &
                                             make_filter<Slot*, Slot*>(filter_mode::parallel, makeText) &
                                             make_filter<Slot*, void>(filter_mode::serial_in_order, takeText));
}

}  // namespace kelvarix
