#include "catalogue/catalogue_reader.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <span>
#include <utility>

#include "catalogue/fields.h"
#include "common/parallel.h"
#include "common/error.h"
#include "common/input_files.h"
#include "common/numbers.h"
#include "common/text.h"

namespace kelvarix {
namespace {

bool startsWithDigit(std::string_view s) { return !s.empty() && s.front() >= '0' && s.front() <= '9'; }

class LineReader {
public:
    LineReader(const std::string& fileName, std::size_t lineNumber)
        : fileName_(fileName), lineNumber_(lineNumber) {}

    [[noreturn]] void fail(const std::string& what) const {
        throw lineError(fileName_, lineNumber_, what);
    }

    double number(std::string_view field, const char* what) const {
        if (double value; parsePlainNumber(field, value)) return value;
        std::optional<double> value = parseNumber(field);
        if (!value) fail(std::string("the ") + what + " " + quoted(field) + " is not a number");
        return *value;
    }

private:
    const std::string& fileName_;
    std::size_t lineNumber_;
};

// A star line's fields. The name of two words is joined with one blank, so it
// may not be a piece of the line: `joined` holds it then.
struct StarFields {
    std::string_view name;
    double ra = 0, de = 0, t0 = 0, p = 0, dur = 0;
    std::string_view info;
};

// `f` and `joined` are scratch space for the line's fields and a joined name.
StarFields readStar(std::string_view line, Fields& f, std::string& joined, const LineReader& reader) {
    splitFields(line, f);
    StarFields star;
    if (f.count < 2 || !startsWithDigit(f.at[1])) {
        // A two-word name: join the words with one blank, move the rest up
        // and split the last field once more, so that a duration and a
        // remark behind the name stand apart again.
        if (f.count >= 2) {
            joined.assign(f.at[0]).append(" ").append(f.at[1]);
            star.name = joined;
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
            star.name = f.at[0];
        }
    } else {
        star.name = f.at[0];
    }
    if (f.count < 5)
        reader.fail("has " + std::to_string(f.count) +
                    (f.count == 1 ? " field" : " fields") +
                    ", but a star needs at least five: name, right ascension, declination, "
                    "epoch, period");

    star.ra = reader.number(f.at[1], "right ascension") * 15.0;
    star.de = reader.number(f.at[2], "declination");
    star.t0 = reader.number(f.at[3], "epoch") + 2400000;
    star.p = reader.number(f.at[4], "period");
    if (f.count == 6) {
        if (!f.at[5].empty() && f.at[5].front() == '-') star.info = f.at[5];
        else star.dur = reader.number(f.at[5], "duration");
    } else if (f.count == 7) {
        star.dur = reader.number(f.at[5], "duration");
        star.info = f.at[6];
    }
    return star;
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
std::optional<EpochSystem> epochSystemNamed(std::string_view name) {
    if (name == "JD") return EpochSystem::jd;
    if (name == "HJD") return EpochSystem::hjd;
    if (name == "BJD_TDB") return EpochSystem::bjdTdb;
    return std::nullopt;
}

// A run of whole lines of a window; pieces are read in parallel. What a
// piece needs from the pieces before it (its first line's number, its first
// star's index, the heading in force at its start) comes from a first,
// cheap pass over all of them.
struct Piece {
    std::string_view text;
    char* writable = nullptr;    // the same bytes, which reading turns into the stars' texts
    std::size_t badByte = 0;     // offset of the first invalid UTF-8 byte, text.size() if none
    std::size_t lines = 0;
    std::size_t stars = 0;
    bool setsHeading = false;
    // The last heading line's heading, when setsHeading: a copy, as the
    // line's bytes may become stars' texts while later pieces read it.
    std::string lastHeading;
    bool setsEpochs = false;
    EpochSystem lastEpochs{};  // the last valid epochs declaration's, when setsEpochs

    std::size_t firstLine = 0;     // number of the lines before the piece
    std::size_t firstStar = 0;     // index of the piece's first star
    std::string_view heading;      // the heading in force at the piece's start
    EpochSystem epochs{};  // the epochs in force at the piece's start

    // What reading the piece gives besides the star records, whose text
    // offsets and groups count from the piece's own texts and groups until
    // they are put in place. A star's texts take no more bytes than its line
    // (their lengths take less than its numbers and blanks), so each star's
    // are written over the lines already read, from the piece's start on:
    // they need no memory of their own. Only where a line holds a name and
    // a remark of hundreds of megabytes each might they not fit; from there
    // on they are gathered in `spilled`.
    std::size_t textsInPlace = 0;  // bytes at `writable`
    std::string spilled;
    std::vector<std::pair<std::string, EpochSystem>> groups;

    std::string_view texts() const {
        return spilled.empty() ? std::string_view(writable, textsInPlace) : std::string_view(spilled);
    }

    // The piece made anew for the lines `lines` of the next window; its
    // buffers keep their memory.
    void reuseFor(char* lines, std::size_t size) {
        auto keptGroups = std::move(groups);
        keptGroups.clear();
        *this = Piece();
        text = std::string_view(lines, size);
        writable = lines;
        groups = std::move(keptGroups);
    }
};

// Cuts the window into pieces of about `bytes` bytes, each ending behind a
// line end (never between the CR and LF of one line end) or at the window's
// end. The pieces of the window before are reused.
void cutIntoPieces(std::span<char> window, std::size_t bytes, std::vector<Piece>& pieces) {
    const std::string_view text(window.data(), window.size());
    std::size_t count = 0;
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
        if (count == pieces.size()) pieces.emplace_back();
        pieces[count++].reuseFor(window.data() + start, end - start);
        start = end;
    }
    pieces.resize(count);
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

}  // namespace

// Reads a catalogue a window of whole lines after the other into one
// Catalogue; each window's pieces on all cores.
class CatalogueReader {
public:
    CatalogueReader(const std::string& fileName, std::uint64_t fileBytes, std::size_t pieceBytes,
                    const CatalogueOptions& options)
        : fileName_(fileName), pieceBytes_(pieceBytes), options_(options), epochs_(options.defaultEpochs) {
        // A star's stored texts take no more bytes than its line: their two
        // length prefixes (a byte per 7 bits of length) are shorter than the
        // four numbers and blanks the line holds besides, but for texts of
        // hundreds of megabytes, which the spare 1/64 covers.
        catalogue_.texts_ = AppendOnlyBuffer(static_cast<std::size_t>(fileBytes + fileBytes / 64 + 64));
    }

    // Reads the window, whose bytes it overwrites.
    void read(std::span<char> window) {
        std::vector<Piece>& pieces = pieces_;
        cutIntoPieces(window, pieceBytes_, pieces);
        forEachInOrder(pieces.size(), 1, [&](std::size_t first, std::size_t last) {
            for (std::size_t i = first; i < last; ++i) survey(pieces[i], options_);
        });

        const std::size_t firstStar = catalogue_.size();
        std::size_t lines = lines_, stars = firstStar;
        std::string_view heading = heading_;
        EpochSystem epochs = epochs_;
        for (Piece& piece : pieces) {
            if (piece.badByte != piece.text.size())
                throw lineError(fileName_, lines + lineNumberAt(piece.text, piece.badByte),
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

        // Every star gets its record first, so that the pieces can fill
        // theirs in any order.
        catalogue_.grow(stars - firstStar);
        forEachInOrder(pieces.size(), 1, [&](std::size_t first, std::size_t last) {
            for (std::size_t i = first; i < last; ++i) readPiece(pieces[i]);
        });
        placeTexts(pieces);
        lines_ = lines;
        heading_ = std::string(heading);
        epochs_ = epochs;
    }

    Catalogue finish() { return std::move(catalogue_); }

private:
    using Record = Catalogue::Record;

    void readPiece(Piece& piece) {
        // A copy: a heading's line may become stars' texts before a group
        // after it needs the heading.
        std::string heading(piece.heading);
        EpochSystem epochs = piece.epochs;
        bool newGroup = true;  // each piece starts a group of its own
        std::size_t lineNumber = piece.firstLine;
        std::size_t index = piece.firstStar;
        Fields fields;
        std::string joined;
        char* texts = piece.writable;  // where the next star's texts go while they go in place
        bool inPlace = true;
        std::size_t start = 0;
        while (start < piece.text.size()) {
            std::string_view line = nextLine(piece.text, start);
            ++lineNumber;
            switch (kindOf(line)) {
                case LineKind::star: {
                    const StarFields star = readStar(line, fields, joined, LineReader(fileName_, lineNumber));
                    if (newGroup) {
                        piece.groups.emplace_back(heading, epochs);
                        newGroup = false;
                    }
                    if (inPlace && textBytes(star.name) + textBytes(star.info) > line.size()) {
                        piece.spilled.assign(piece.writable, texts);
                        inPlace = false;
                    }
                    const std::size_t at = inPlace ? static_cast<std::size_t>(texts - piece.writable)
                                                   : piece.spilled.size();
                    Record& r = catalogue_.record(index++);
                    r = {star.ra, star.de, star.t0, star.p, star.dur, static_cast<std::uint32_t>(at),
                         static_cast<std::uint32_t>(piece.groups.size() - 1)};
                    // The name goes first: it lies before the remark in the
                    // line, and its text ends before the remark begins.
                    if (inPlace) {
                        texts = encodeText(star.info, encodeText(star.name, texts));
                    } else {
                        appendText(piece.spilled, star.name);
                        appendText(piece.spilled, star.info);
                    }
                    break;
                }
                case LineKind::heading:
                    heading = headingOf(line);
                    newGroup = true;
                    break;
                case LineKind::comment:
                    if (!options_.epochDeclarations) break;
                    if (auto value = epochsDeclared(line)) {
                        auto system = epochSystemNamed(*value);
                        if (!system)
                            throw lineError(fileName_, lineNumber,
                                            "the epochs " + quoted(*value) + " are none of HJD, BJD_TDB and JD");
                        epochs = *system;
                        newGroup = true;
                    }
                    break;
                default: break;
            }
        }
        if (inPlace) piece.textsInPlace = static_cast<std::size_t>(texts - piece.writable);
    }

    static void appendText(std::string& texts, std::string_view text) {
        const std::size_t at = texts.size();
        texts.resize(at + textBytes(text));
        encodeText(text, texts.data() + at);
    }

    // Moves the pieces' texts and groups into the catalogue, behind those of
    // the windows before, and makes their stars' records count from there.
    void placeTexts(std::vector<Piece>& pieces) {
        std::vector<std::size_t> textAt(pieces.size()), groupAt(pieces.size());
        std::size_t texts = catalogue_.texts_.size(), groups = catalogue_.groups_.size();
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            textAt[i] = texts;
            groupAt[i] = groups;
            texts += pieces[i].texts().size();
            groups += pieces[i].groups.size();
        }
        if (texts > std::numeric_limits<std::uint32_t>::max())
            throw Error("cannot read " + quoted(fileName_) + ": its names and remarks take more than 4 GiB");
        const std::size_t before = catalogue_.texts_.size();
        char* const to = catalogue_.texts_.append(texts - before);
        forEachInOrder(pieces.size(), 1, [&](std::size_t first, std::size_t last) {
            for (std::size_t i = first; i < last; ++i) {
                const Piece& piece = pieces[i];
                const std::string_view pieceTexts = piece.texts();
                std::copy(pieceTexts.begin(), pieceTexts.end(), to + (textAt[i] - before));
                for (std::size_t s = piece.firstStar; s < piece.firstStar + piece.stars; ++s) {
                    Record& r = catalogue_.record(s);
                    r.text += static_cast<std::uint32_t>(textAt[i]);
                    r.group += static_cast<std::uint32_t>(groupAt[i]);
                }
            }
        });
        for (Piece& piece : pieces)
            for (auto& [heading, epochs] : piece.groups)
                catalogue_.groups_.push_back({std::move(heading), epochs});
    }

    const std::string& fileName_;
    std::size_t pieceBytes_;
    const CatalogueOptions& options_;
    std::vector<Piece> pieces_;  // the window's
    Catalogue catalogue_;
    std::size_t lines_ = 0;      // lines read so far
    std::string heading_;        // the heading in force after them
    EpochSystem epochs_;  // the epochs in force after them
};

Catalogue readCatalogue(std::string_view text, const std::string& fileName, std::size_t pieceBytes,
                        const CatalogueOptions& options, std::size_t windowBytes) {
    CatalogueReader reader(fileName, text.size(), pieceBytes, options);
    std::string window;  // a copy of each window, which reading overwrites
    while (!text.empty()) {
        std::size_t bytes = text.size();
        if (bytes > windowBytes) {
            bytes = wholeLinesLength(text.substr(0, windowBytes));
            if (bytes == 0) {
                // A line longer than a window makes a window of its own.
                const std::size_t end = text.find_first_of("\r\n", windowBytes);
                bytes = end == std::string_view::npos ? text.size()
                        : end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
            }
        }
        window.assign(text.substr(0, bytes));
        reader.read(window);
        text.remove_prefix(bytes);
    }
    return reader.finish();
}

Catalogue loadCatalogue(const std::string& path, const CatalogueOptions& options) {
    FileWindows file(path, kCatalogueWindowBytes);
    CatalogueReader reader(path, file.size(), kCataloguePieceBytes, options);
    for (std::span<char> window; !(window = file.next()).empty();) reader.read(window);
    return reader.finish();
}

}  // namespace kelvarix
