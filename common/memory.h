#pragma once
// Big buffers (a catalogue's stars, a night's minima, a long report) filled
// once. Every first touch of a memory page costs a page fault, which on
// virtual machines is dear; done one page at a time by the thread that fills
// the buffer, the faults of a few hundred megabytes take most of a second.
// Measured on the benchmark machine (bench/README.md), 1,000,000 stars: menu 2
// to a file 335 ms with this preparation, 1160 ms without; start and quit
// 220 ms, 880 ms without. It is called in two places only: the catalogue
// reader's star records and gatherInOrder's output.
#include <cstddef>

namespace kelvarix {

// Makes the untouched memory [data, data + bytes) ready to be filled: huge
// pages where the system grants them (512 times fewer faults), and the pages
// faulted in beforehand by all cores at once. Only advice to the system:
// memory it refuses to prepare works as before. Small buffers are left alone.
void prepareBigBuffer(const void* data, std::size_t bytes);

}  // namespace kelvarix
