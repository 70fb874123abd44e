#include "app/config.h"

#include <vector>

#include "common/error.h"
#include "common/numbers.h"
#include "common/text.h"

namespace kelvarix {
namespace {

// The first `count` characters (not bytes) of s.
std::string_view firstChars(std::string_view s, std::size_t count) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (chars == count) return s.substr(0, i);
            ++chars;
        }
    }
    return s;
}

std::string_view firstWord(std::string_view s) {
    s = trim(s);
    std::size_t end = 0;
    while (end < s.size() && !isSpace(s[end])) ++end;
    return s.substr(0, end);
}

}  // namespace

Config readConfig(std::string_view text, const std::optional<std::string>& argumentCatalogue,
                  const std::string& fileName) {
    std::size_t bad = firstInvalidUtf8(text);
    if (bad != text.size())
        throw Error(fileName + " line " + std::to_string(lineNumberAt(text, bad)) +
                    ": cannot be decoded as UTF-8 text");
    std::vector<std::string_view> lines = splitLines(text);
    if (lines.size() < 5)
        throw Error(fileName + ": has " + std::to_string(lines.size()) +
                    " lines, but at least five are needed (latitude, longitude, elevation, night "
                    "length, colour scheme)");

    auto numberField = [&](std::size_t index, const char* what) {
        std::string_view field = firstChars(lines[index], 20);
        std::optional<double> value = parseNumber(field);
        if (!value)
            throw Error(fileName + " line " + std::to_string(index + 1) + ": the " + what + " " + quoted(trim(field)) +
                        " is not a number (it must stand within the first 20 characters)");
        return *value;
    };

    Config config;
    config.obs.lat = numberField(0, "latitude");
    config.obs.lon = numberField(1, "longitude");
    config.obs.elev = numberField(2, "elevation");
    config.night = numberField(3, "night length");
    if (config.night > kLongestNight)
        throw Error(fileName + " line 4: the night length " + std::string(trim(firstChars(lines[3], 20))) +
                    " hours is longer than a year");
    config.dark = lines[4].empty() || lines[4].front() != '0';

    if (argumentCatalogue) {
        config.cat = *argumentCatalogue;
    } else if (lines.size() > 5) {
        std::string_view word = firstWord(lines[5]);
        if (word.empty())
            throw Error(fileName + " line 6: names no catalogue file (the line is blank)");
        config.cat = std::string(word);
    } else {
        config.cat = "katalog.dat";
    }
    return config;
}

}  // namespace kelvarix
