// A catalogue of any bytes, read whole and read in small pieces on all
// cores (the same stars or the same error either way), then one night's
// minima and tracks for every star it yields: no crash, no hang, no
// undefined behaviour.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "night/night_window.h"
#include "catalogue/catalogue_reader.h"
#include "night/standard_night.h"
#include "night/star_night.h"
#include "common/error.h"
#include "tests/fuzz/message_check.h"

namespace {

using kelvarix::Star;

// The stars as text, NaN-safe, for comparing two readings.
std::string describe(const kelvarix::Catalogue& stars) {
    std::string out;
    for (const Star& s : stars) {
        for (std::string_view text : {s.name, s.info, s.typ}) {
            out += text;
            out += '|';
        }
        for (double v : {s.ra, s.de, s.t0, s.p, s.dur}) {
            auto bits = std::isnan(v) ? std::uint64_t{1} : *reinterpret_cast<const std::uint64_t*>(&v);
            out += std::to_string(bits) + ',';
        }
        out += '\n';
    }
    return out;
}

std::string readAsText(std::string_view text, std::size_t pieceBytes,
                       std::size_t windowBytes = std::numeric_limits<std::size_t>::max()) {
    try {
        return describe(kelvarix::readCatalogue(text, "katalog.dat", pieceBytes, {}, windowBytes));
    } catch (const kelvarix::Error& e) {
        expectOneShortLine(e.what());
        return std::string("error: ") + e.what();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks the piece size, the rest is the catalogue; read
    // in windows too, it gives the same stars (or error, for text without an
    // undecodable byte, which is told first only within its window).
    std::size_t pieceBytes = 1 + data[0] % 64;
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string whole = readAsText(text, kelvarix::kCataloguePieceBytes);
    if (readAsText(text, pieceBytes) != whole) std::abort();
    if (whole.find("cannot be decoded") == std::string::npos &&
        readAsText(text, pieceBytes, 1 + data[0] % 97) != whole)
        std::abort();

    static const kelvarix::Observatory site{49.0, 20.0, 300.0};
    static const kelvarix::NightWindow night = kelvarix::makeNightWindow(2459002.0, site.lon, 12);
    try {
        const kelvarix::Catalogue stars = kelvarix::readCatalogue(text, "katalog.dat");
        static const kelvarix::NightSky sky = kelvarix::makeNightSky(night, site);
        for (const Star& star : stars) kelvarix::computeStarNight(star, sky);
    } catch (const kelvarix::Error& e) {
        expectOneShortLine(e.what());
    }
    return 0;
}
