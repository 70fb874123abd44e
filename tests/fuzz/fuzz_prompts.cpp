// Answers typed at the prompts: numbers, whole numbers and dates.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/date_input.h"
#include "common/error.h"
#include "tests/fuzz/message_check.h"
#include "common/numbers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // No value is a fair answer for odd text, but a value that is infinite or NaN aborts.
    if (auto number = kelvarix::parseNumber(text); number && !std::isfinite(*number)) std::abort();
    kelvarix::parseWhole(text);
    try {
        // Typed text either gives a day that exists in the Gregorian calendar or raises Error,
        // whose message must be one short line.
        kelvarix::DateTime d = kelvarix::parseTypedDate(text);
        if (!kelvarix::isGregorianDate(d.year, d.month, d.day)) std::abort();
    } catch (const kelvarix::Error& e) {
        expectOneShortLine(e.what());
    }
    return 0;
}
