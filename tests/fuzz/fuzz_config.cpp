// "conf.dat" as the user may write it: any bytes at all.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/config.h"
#include "common/error.h"
#include "tests/fuzz/message_check.h"

// Text that is accepted must give finite coordinates, a finite night no longer than kLongestNight
// and a non-empty cat. Refused text must raise Error with one short line; an exception of another
// type escapes and ends the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        kelvarix::Config c = kelvarix::readConfig(text, std::nullopt);
        if (!std::isfinite(c.obs.lat) || !std::isfinite(c.obs.lon) || !std::isfinite(c.night) ||
            c.night > kelvarix::kLongestNight || c.cat.empty())
            std::abort();
    } catch (const kelvarix::Error& e) {
        expectOneShortLine(e.what());
    }
    return 0;
}
