#pragma once
// Work over big data (a catalogue, its stars, a report's lines) spread over
// all cores with oneTBB, with the outcome of a plain loop: results in order,
// and a failure reported as the plain loop would have met it first.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvarix {

// Items per task for work on stars: small enough to balance the cores,
// big enough that the scheduling costs nothing.
inline constexpr std::size_t kStarsPerTask = 4096;

// Calls work(first, last) on ranges that together cover [0, count) once,
// about `grain` items each, in parallel. A range that throws stops there.
// Once all ranges are done, the exception of the failing range that starts
// lowest is rethrown: since every range before it ran to its end, that is the
// first failure of a plain loop. Ranges behind a known failure are skipped,
// as their results would be dropped.
void forEachInOrder(std::size_t count, std::size_t grain,
                    const std::function<void(std::size_t first, std::size_t last)>& work);

// Text made for ranges of `count` items on all cores and handed over in
// item order while later ranges are made: make(first, last, text) appends
// the text of items [first, last) (about `grain` of them) to text, given
// empty, and take(text) receives each range's text in order, one call at a
// time. Only a few ranges' texts are held at once, and their memory, with
// room for `reserveBytes` from the start, serves range after range: a big
// report streams out without being held whole. A failure stops the work; the
// one thrown is what a plain loop of make and take would meet first.
void makeInOrder(std::size_t count, std::size_t grain, std::size_t reserveBytes,
                 const std::function<void(std::size_t first, std::size_t last, std::string& text)>& make,
                 const std::function<void(std::string_view text)>& take);

// Output gathered in order from work done in parallel, each item's once:
// for ranges of about `grain` items, fill(first, last, part) appends the
// range's elements to part, given empty. Returns the concatenation in item
// order; the parts are moved into place in parallel, each freed once moved.
// Errors as for forEachInOrder.
template <class Container>
Container gatherInOrder(std::size_t count, std::size_t grain,
                        const std::function<void(std::size_t, std::size_t, Container&)>& fill);

// Removes the items for which drop(item) holds, keeping the others in their
// order, as std::erase_if does: each range of items on a core of its own,
// then the ranges' kept items moved together. drop must be safe to call from
// several threads at once.
template <class T, class Allocator, class Drop>
void eraseIfInOrder(std::vector<T, Allocator>& items, const Drop& drop);

}  // namespace kelvarix

#include "common/parallel_gather.h"
