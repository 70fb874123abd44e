/*
 * Work is cut into numbered ranges, and forEachInOrder runs over the range numbers with a grain of
 * 1, so each task writes only its own part or stretch of items and needs no lock. The ranges'
 * sizes are then added up in order to find where each one's output belongs. An exception from fill
 * or drop leaves before that step.
 */
#pragma once
// gatherInOrder and eraseIfInOrder, declared in common/parallel.h.
#include <algorithm>
#include <cstddef>
#include <numeric>
#include <vector>

#include "common/memory.h"

namespace kelvarix {

template <class Container>
Container gatherInOrder(std::size_t count, std::size_t grain,
                        const std::function<void(std::size_t, std::size_t, Container&)>& fill) {
    if (grain == 0) grain = 1;
    const std::size_t ranges = (count + grain - 1) / grain;
    std::vector<Container> parts(ranges);
    forEachInOrder(ranges, 1, [&](std::size_t first, std::size_t last) {
        for (std::size_t r = first; r < last; ++r) fill(r * grain, std::min(count, (r + 1) * grain), parts[r]);
    });
    std::vector<std::size_t> offset(ranges + 1, 0);
    // Part sizes 3, 0 and 5 give offsets 0, 3, 3 and 8: the targets never overlap, so the parts
    // can be moved in parallel.
    for (std::size_t r = 0; r < ranges; ++r) offset[r + 1] = offset[r] + parts[r].size();

    Container out;
    out.reserve(offset[ranges]);
    prepareBigBuffer(out.data(), offset[ranges] * sizeof(typename Container::value_type));
    // The moves below assign to elements, which must exist first; the room reserved above spares a
    // reallocation, so the prepared buffer is the one filled.
    out.resize(offset[ranges]);
    forEachInOrder(ranges, 1, [&](std::size_t first, std::size_t last) {
        for (std::size_t r = first; r < last; ++r) {
            std::move(parts[r].begin(), parts[r].end(), out.begin() + static_cast<std::ptrdiff_t>(offset[r]));
            Container().swap(parts[r]);
        }
    });
    return out;
}

template <class T, class Allocator, class Drop>
void eraseIfInOrder(std::vector<T, Allocator>& items, const Drop& drop) {
    constexpr std::size_t kItemsPerRange = std::size_t{1} << 16;
    const std::size_t ranges = (items.size() + kItemsPerRange - 1) / kItemsPerRange;
    auto at = [&](std::size_t i) { return items.begin() + static_cast<std::ptrdiff_t>(i); };
    // Each range's kept items gathered at its own start...
    std::vector<std::size_t> kept(ranges);
    forEachInOrder(ranges, 1, [&](std::size_t first, std::size_t last) {
        for (std::size_t r = first; r < last; ++r) {
            const auto begin = at(r * kItemsPerRange);
            const auto end = at(std::min(items.size(), (r + 1) * kItemsPerRange));
            kept[r] = static_cast<std::size_t>(std::remove_if(begin, end, drop) - begin);
        }
    });
    // ...then moved down behind the ranges before, in order: a range only
    // ever moves towards the front, over items already moved or dropped.
    std::size_t size = 0;
    // One range after another, since a target may lie among the items of an earlier range: with 10
    // and 20 kept, range 2 lands at item 30.
    for (std::size_t r = 0; r < ranges; ++r) {
        std::move(at(r * kItemsPerRange), at(r * kItemsPerRange + kept[r]), at(size));
        size += kept[r];
    }
    items.erase(at(size), items.end());
}

}  // namespace kelvarix
