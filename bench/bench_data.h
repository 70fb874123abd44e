#pragma once
#include <string>

namespace kelvarix::bench {

// The synthetic catalogue of `stars` stars made at build time.
inline std::string cataloguePath(long stars) {
    return std::string(KELVARIX_BENCH_DATA) + "/katalog_" + std::to_string(stars) + ".dat";
}

// The catalogue of `stars` stars all circumpolar at lat 49 and above 20
// degrees all night (declinations above +61), every one with a period of
// 0.05 days.
inline std::string circumpolarPath(long stars) {
    return std::string(KELVARIX_BENCH_DATA) + "/katalog_circumpolar_" + std::to_string(stars) + ".dat";
}

}  // namespace kelvarix::bench
