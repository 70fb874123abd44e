#pragma once
#include <string>

namespace kelvarix::bench {

// The synthetic catalogue of `stars` stars made at build time.
inline std::string cataloguePath(long stars) {
    return std::string(KELVARIX_BENCH_DATA) + "/katalog_" + std::to_string(stars) + ".dat";
}

}  // namespace kelvarix::bench
