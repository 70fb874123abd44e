#include "catalogue/catalogue_reader.h"

#include <algorithm>
#include <array>
#include <optional>

#include "common/parallel.h"
#include "common/error.h"
#include "common/memory.h"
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
        throw lineError(fileName_, lineNumber_, what);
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

enum class LineKind { blank, comment, heading, star };

LineKind kindOf(std::string_view line) {
    if (line.empty()) return LineKind::blank;
    if (line.front() == '#') return line.size() >= 2 && line[1] == '#' ? LineKind::comment : LineKind::heading;
    if (trim(line).empty()) return LineKind::blank;
    return LineKind::star;
}

std::string_view headingOf(std::string_view line) { return trim(line.substr(1)); }

// The value of an epochs declaration "## epochs: VALUE", or nothing when the
// comment line is none.
std::optional<std::string_view> epochsDeclared(std::string_view line) {
    constexpr std::string_view kKey = "epochs:";
    std::string_view rest = trim(line.substr(2));
    if (rest.substr(0, kKey.size()) != kKey) return std::nullopt;
    return trim(rest.substr(kKey.size()));
}

// The time system a declaration names; nothing for an unknown name.
std::optional<precise::EpochSystem> epochSystemNamed(std::string_view name) {
    if (name == "JD") return precise::EpochSystem::jd;
    if (name == "HJD") return precise::EpochSystem::hjd;
    if (name == "BJD_TDB") return precise::EpochSystem::bjdTdb;
    return std::nullopt;
}

// A run of whole lines of the text; pieces are read in parallel. What a piece
// needs from the pieces before it (its first line's number, its first
// star's index, the heading in force at its start) comes from a first,
// cheap pass over all of them.
struct Piece {
    std::string_view text;
    std::size_t badByte = 0;     // offset of the first invalid UTF-8 byte, text.size() if none
    std::size_t lines = 0;
    std::size_t stars = 0;
    bool setsHeading = false;
    std::string_view lastHeading;  // the last heading line's heading, when setsHeading
    bool setsEpochs = false;
    precise::EpochSystem lastEpochs{};  // the last valid epochs declaration's, when setsEpochs

    std::size_t firstLine = 0;     // number of the lines before the piece
    std::size_t firstStar = 0;     // index of the piece's first star
    std::string_view heading;      // the heading in force at the piece's start
    precise::EpochSystem epochs{};  // the epochs in force at the piece's start
};

// Cuts the text into pieces of about `bytes` bytes, each ending behind a line
// end (never between the CR and LF of one line end) or at the text's end.
std::vector<Piece> cutIntoPieces(std::string_view text, std::size_t bytes) {
    std::vector<Piece> pieces;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start + std::max<std::size_t>(bytes, 1);
        if (end >= text.size()) {
            end = text.size();
        } else {
            --end;  // the piece's last byte, unless it is within a line
            while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
            if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
            end = std::min(end + 1, text.size());
        }
        Piece piece;
        piece.text = text.substr(start, end - start);
        pieces.push_back(piece);
        start = end;
    }
    return pieces;
}

void survey(Piece& piece, const CatalogueOptions& options) {
    piece.badByte = firstInvalidUtf8(piece.text);
    std::size_t start = 0;
    while (start < piece.text.size()) {
        std::string_view line = nextLine(piece.text, start);
        ++piece.lines;
        switch (kindOf(line)) {
            case LineKind::star: ++piece.stars; break;
            case LineKind::heading:
                piece.setsHeading = true;
                piece.lastHeading = headingOf(line);
                break;
            case LineKind::comment:
                if (!options.epochDeclarations) break;
                if (auto value = epochsDeclared(line)) {
                    if (auto system = epochSystemNamed(*value)) {
                        piece.setsEpochs = true;
                        piece.lastEpochs = *system;
                    }
                }
                break;
            default: break;
        }
    }
}

void readPiece(const Piece& piece, const std::string& fileName, const CatalogueOptions& options,
               std::vector<Star>& stars) {
    std::string heading(piece.heading);
    precise::EpochSystem epochs = piece.epochs;
    std::size_t lineNumber = piece.firstLine;
    std::size_t index = piece.firstStar;
    std::size_t start = 0;
    while (start < piece.text.size()) {
        std::string_view line = nextLine(piece.text, start);
        ++lineNumber;
        switch (kindOf(line)) {
            case LineKind::star:
                stars[index] = readStar(line, heading, LineReader(fileName, lineNumber));
                stars[index++].epochs = epochs;
                break;
            case LineKind::heading: heading = std::string(headingOf(line)); break;
            case LineKind::comment:
                if (!options.epochDeclarations) break;
                if (auto value = epochsDeclared(line)) {
                    auto system = epochSystemNamed(*value);
                    if (!system)
                        throw lineError(fileName, lineNumber,
                                        "the epochs " + quoted(*value) + " are none of HJD, BJD_TDB and JD");
                    epochs = *system;
                }
                break;
            default: break;
        }
    }
}

}  // namespace

std::vector<Star> readCatalogue(std::string_view text, const std::string& fileName,
                                std::size_t pieceBytes, const CatalogueOptions& options) {
    std::vector<Piece> pieces = cutIntoPieces(text, pieceBytes);
    forEachInOrder(pieces.size(), 1, [&](std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i) survey(pieces[i], options);
    });

    std::size_t lines = 0, stars = 0;
    std::string_view heading;
    precise::EpochSystem epochs = options.defaultEpochs;
    for (Piece& piece : pieces) {
        if (piece.badByte != piece.text.size())
            throw lineError(fileName, lines + lineNumberAt(piece.text, piece.badByte),
                            "cannot be decoded as UTF-8 text");
        piece.firstLine = lines;
        piece.firstStar = stars;
        piece.heading = heading;
        piece.epochs = epochs;
        lines += piece.lines;
        stars += piece.stars;
        if (piece.setsHeading) heading = piece.lastHeading;
        if (piece.setsEpochs) epochs = piece.lastEpochs;
    }

    // Every star gets its slot first, so that the pieces can fill theirs in
    // any order; a big catalogue's records take hundreds of megabytes, hence
    // the huge pages.
    std::vector<Star> result;
    result.reserve(stars);
    prepareBigBuffer(result.data(), stars * sizeof(Star));
    result.resize(stars);
    forEachInOrder(pieces.size(), 1, [&](std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i) readPiece(pieces[i], fileName, options, result);
    });
    return result;
}

}  // namespace kelvarix
