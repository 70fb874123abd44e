#pragma once
// gatherInOrder, declared in common/parallel.h.
#include <cstddef>
#include <numeric>
#include <vector>

#include "common/memory.h"

namespace kelvarix {

template <class Container>
Container gatherInOrder(std::size_t count, std::size_t grain,
                        const std::function<std::size_t(std::size_t, std::size_t)>& size,
                        const std::function<void(std::size_t, std::size_t,
                                                 typename Container::value_type*)>& fill) {
    // Fixed ranges, so that the sizing pass and the filling pass agree.
    if (grain == 0) grain = 1;
    const std::size_t ranges = (count + grain - 1) / grain;
    auto rangeOf = [&](std::size_t r) { return std::pair{r * grain, std::min(count, (r + 1) * grain)}; };

    std::vector<std::size_t> offset(ranges + 1, 0);
    forEachInOrder(ranges, 1, [&](std::size_t first, std::size_t last) {
        for (std::size_t r = first; r < last; ++r) {
            auto [from, to] = rangeOf(r);
            offset[r + 1] = size(from, to);
        }
    });
    std::inclusive_scan(offset.begin(), offset.end(), offset.begin());

    Container out;
    out.reserve(offset[ranges]);
    prepareBigBuffer(out.data(), offset[ranges] * sizeof(typename Container::value_type));
    out.resize(offset[ranges]);
    forEachInOrder(ranges, 1, [&](std::size_t first, std::size_t last) {
        for (std::size_t r = first; r < last; ++r) {
            auto [from, to] = rangeOf(r);
            fill(from, to, out.data() + offset[r]);
        }
    });
    return out;
}

}  // namespace kelvarix
