#pragma once
// The floor: the least any reader of a catalogue must do, so that the
// program's figures can be told as multiples of it. The file is mapped and
// every star line's numbers are parsed on all cores, keeping nothing.
#include <cstddef>
#include <string>

namespace kelvarix::bench {

struct FloorResult {
    std::size_t stars = 0;
    double checksum = 0;  // the sum of all numbers parsed, so that the work is done
};

// Maps the catalogue at `path`, parses the numbers of its star lines on all
// cores of the process's CPU set and unmaps it. Throws std::runtime_error
// when the file cannot be mapped.
FloorResult parseFloor(const std::string& path);

}  // namespace kelvarix::bench
