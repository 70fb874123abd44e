#include "catalogue/catalogue_reader.h"

#include <array>
#include <optional>

#include "common/error.h"
#include "common/numbers.h"
#include "common/text.h"

namespace kelvarix {
namespace {

// Up to seven fields: six splits at runs of white space, the seventh field
// keeps the rest of the line with its inner white space.
struct Fields {
    std::array<std::string_view, 8> at;
    std::size_t count = 0;
};

std::string_view skipSpace(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    return s;
}

// Splits off the first word of s (which starts with a non-space); s keeps
// what follows the run of white space behind it.
std::string_view takeWord(std::string_view& s) {
    std::size_t end = 0;
    while (end < s.size() && !isSpace(s[end])) ++end;
    std::string_view word = s.substr(0, end);
    s = skipSpace(s.substr(end));
    return word;
}

Fields splitFields(std::string_view line) {
    Fields f;
    std::string_view rest = trim(line);
    while (!rest.empty() && f.count < 6) f.at[f.count++] = takeWord(rest);
    if (!rest.empty()) f.at[f.count++] = rest;
    return f;
}

bool startsWithDigit(std::string_view s) { return !s.empty() && s.front() >= '0' && s.front() <= '9'; }

class LineReader {
public:
    LineReader(const std::string& fileName, std::size_t lineNumber)
        : fileName_(fileName), lineNumber_(lineNumber) {}

    [[noreturn]] void fail(const std::string& what) const {
        throw Error(fileName_ + " line " + std::to_string(lineNumber_) + ": " + what);
    }

    double number(std::string_view field, const char* what) const {
        std::optional<double> value = parseNumber(field);
        if (!value) fail(std::string("the ") + what + " " + quoted(field) + " is not a number");
        return *value;
    }

private:
    const std::string& fileName_;
    std::size_t lineNumber_;
};

Star readStar(std::string_view line, const std::string& heading, const LineReader& reader) {
    Fields f = splitFields(line);
    std::string name;
    if (f.count < 2 || !startsWithDigit(f.at[1])) {
        // A two-word name: join the words with one blank, move the rest up
        // and split the last field once more, so that a duration and a
        // remark behind the name stand apart again.
        if (f.count >= 2) {
            name.reserve(f.at[0].size() + 1 + f.at[1].size());
            name.append(f.at[0]).append(" ").append(f.at[1]);
            for (std::size_t i = 2; i < f.count; ++i) f.at[i - 1] = f.at[i];
            --f.count;
            std::string_view last = f.at[f.count - 1];
            std::string_view rest = last;
            std::string_view word = takeWord(rest);
            if (!rest.empty()) {
                f.at[f.count - 1] = word;
                f.at[f.count++] = rest;
            }
        } else {
            name = std::string(f.at[0]);
        }
    } else {
        name = std::string(f.at[0]);
    }
    if (f.count < 5)
        reader.fail("has " + std::to_string(f.count) +
                    (f.count == 1 ? " field" : " fields") +
                    ", but a star needs at least five: name, right ascension, declination, "
                    "epoch, period");

    double ra = reader.number(f.at[1], "right ascension") * 15.0;
    double de = reader.number(f.at[2], "declination");
    double t0 = reader.number(f.at[3], "epoch") + 2400000;
    double p = reader.number(f.at[4], "period");
    double dur = 0;
    std::string info;
    if (f.count == 6) {
        if (!f.at[5].empty() && f.at[5].front() == '-') info = std::string(f.at[5]);
        else dur = reader.number(f.at[5], "duration");
    } else if (f.count == 7) {
        dur = reader.number(f.at[5], "duration");
        info = std::string(f.at[6]);
    }
    return Star(std::move(name), ra, de, t0, p, dur, std::move(info), heading);
}

}  // namespace

std::vector<Star> readCatalogue(std::string_view text, const std::string& fileName) {
    std::size_t bad = firstInvalidUtf8(text);
    if (bad != text.size())
        throw Error(fileName + " line " + std::to_string(lineNumberAt(text, bad)) +
                    ": cannot be decoded as UTF-8 text");

    std::vector<Star> stars;
    // Every line is at most one star; counting them first spares the moves
    // of a growing vector, which dominate the loading of a big catalogue.
    std::size_t lines = 1;
    for (char c : text) lines += (c == '\n' || c == '\r');
    stars.reserve(lines);
    std::string heading;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        // One line, ended by LF, CR LF or CR.
        std::size_t end = start;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (end < text.size() && text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
        ++lineNumber;

        if (line.empty()) continue;
        if (line.front() == '#') {
            if (line.size() >= 2 && line[1] == '#') continue;  // a comment
            heading = std::string(trim(line.substr(1)));
            continue;
        }
        if (trim(line).empty()) continue;
        stars.push_back(readStar(line, heading, LineReader(fileName, lineNumber)));
    }
    return stars;
}

}  // namespace kelvarix
