/*
 * Reads the settings by their position in the text: four numbers, the colour scheme and, where
 * present, the catalogue. The whole text is checked as UTF-8 before it is split, so the fields are
 * cut from valid characters only. A fault in a field ends the reading with an Error that names its
 * line, counted from 1.
 */
#include "app/config.h"

#include <vector>

#include "common/error.h"
#include "common/numbers.h"
#include "common/text.h"

namespace kelvarix {
Config readConfig(std::string_view text, const std::optional<std::string>& argumentCatalogue,
                  const std::string& fileName) {
    // firstInvalidUtf8 gives the size of the text when nothing is wrong, so any other value is the
    // position of the first bad byte.
    std::size_t bad = firstInvalidUtf8(text);
    if (bad != text.size())
        throw lineError(fileName, lineNumberAt(text, bad), "cannot be decoded as UTF-8 text");
    std::vector<std::string_view> lines = splitLines(text);
    if (lines.size() < 5)
        throw Error(fileName + ": has " + std::to_string(lines.size()) +
                    " lines, but at least five are needed (latitude, longitude, elevation, night "
                    "length, colour scheme)");

    auto numberField = [&](std::size_t index, const char* what) {
        // Whatever follows the first 20 characters is ignored, so a line may carry a remark there.
        std::string_view field = firstChars(lines[index], 20);
        std::optional<double> value = parseNumber(field);
        if (!value)
            throw lineError(fileName, index + 1,
                            std::string("the ") + what + " " + quoted(trim(field)) +
                                " is not a number (it must stand within the first 20 characters)");
        return *value;
    };

    Config config;
    config.obs.lat = numberField(0, "latitude");
    config.obs.lon = numberField(1, "longitude");
    config.obs.elev = numberField(2, "elevation");
    config.night = numberField(3, "night length");
    if (config.night > kLongestNight)
        throw lineError(fileName, 4,
                        "the night length " + std::string(trim(firstChars(lines[3], 20))) +
                            " hours is longer than a year");
    // Only a 0 as the very first character selects the light scheme: an empty line, "1" and even "
    // 0" give the dark one.
    config.dark = lines[4].empty() || lines[4].front() != '0';

    if (argumentCatalogue) {
        config.cat = *argumentCatalogue;
    } else if (lines.size() > 5) {
        std::string_view word = firstWord(lines[5]);
        if (word.empty())
            throw lineError(fileName, 6, "names no catalogue file (the line is blank)");
        config.cat = std::string(word);
    } else {
        config.cat = "katalog.dat";
    }
    return config;
}

}  // namespace kelvarix
