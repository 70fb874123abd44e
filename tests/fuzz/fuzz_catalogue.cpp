// A catalogue of any bytes, then one night's minima and tracks for every star
// it yields: no crash, no hang, no undefined behaviour.
#include <cstdint>
#include <string_view>

#include "app/night_window.h"
#include "catalogue/catalogue_reader.h"
#include "common/error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    static const kelvarix::Observatory site{49.0, 20.0, 300.0};
    static const kelvarix::NightWindow night = kelvarix::makeNightWindow(2459002.0, site.lon, 12);
    try {
        std::vector<kelvarix::Star> stars = kelvarix::readCatalogue(text, "katalog.dat");
        for (kelvarix::Star& star : stars) {
            star.AltAz(night.jd, site);
            star.Minima(night.jd_night, site);
        }
    } catch (const kelvarix::Error&) {
    }
    return 0;
}
