#include "common/text.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kelvarix {

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

namespace {

// Eight bytes at a time, as one word: lines run to some tens of bytes, and a
// catalogue holds millions of them.
constexpr std::uint64_t kOnes = 0x0101010101010101;
constexpr std::uint64_t kHighBits = 0x8080808080808080;

std::uint64_t wordAt(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// The high bit of the first byte of `word` that is zero is set, and no bit
// below it (bits above it may be set too).
std::uint64_t firstZeroByte(std::uint64_t word) { return (word - kOnes) & ~word & kHighBits; }

// Index of the first LF or CR at or behind `from`, text.size() if none.
std::size_t lineEndFrom(std::string_view text, std::size_t from) {
    static_assert(std::endian::native == std::endian::little, "the first byte is the word's lowest");
    std::size_t i = from;
#if defined(__SSE2__)
    // Sixteen bytes at a time where the processor can.
    for (; i + 16 <= text.size(); i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        const auto ends = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')))));
        if (ends != 0) return i + static_cast<std::size_t>(std::countr_zero(ends));
    }
#endif
    for (; i + 8 <= text.size(); i += 8) {
        const std::uint64_t word = wordAt(text.data() + i);
        const std::uint64_t ends = firstZeroByte(word ^ (kOnes * '\n')) | firstZeroByte(word ^ (kOnes * '\r'));
        if (ends != 0) return i + static_cast<std::size_t>(std::countr_zero(ends)) / 8;
    }
    while (i < text.size() && text[i] != '\n' && text[i] != '\r') ++i;
    return i;
}

}  // namespace

std::string_view nextLine(std::string_view text, std::size_t& start) {
    const std::size_t end = lineEndFrom(text, start);
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (end < text.size() && text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    return line;
}

std::size_t wholeLinesLength(std::string_view text) {
    std::size_t end = text.size();
    if (end > 0 && text[end - 1] == '\r') --end;
    if (end == 0) return 0;
    const std::size_t last = text.find_last_of("\r\n", end - 1);
    return last == std::string_view::npos ? 0 : last + 1;
}

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < text.size();) lines.push_back(nextLine(text, start));
    return lines;
}

namespace {

// The high bit of the first byte of `word` below `n` (at most 128) is set,
// and no bit below it.
std::uint64_t firstByteBelow(std::uint64_t word, unsigned char n) {
    return (word - kOnes * n) & ~word & kHighBits;
}

// The high bit of every byte of `word` that is not zero is set, and no other.
std::uint64_t nonZeroBytes(std::uint64_t word) {
    constexpr std::uint64_t kLowBits = ~kHighBits;
    return (word | ((word & kLowBits) + kLowBits)) & kHighBits;
}

// Index of the first white space at or behind `from`, s.size() if none.
std::size_t spaceFrom(std::string_view s, std::size_t from) {
    std::size_t i = from;
    while (i + 8 <= s.size()) {
        const std::uint64_t low = firstByteBelow(wordAt(s.data() + i), ' ' + 1);
        if (low == 0) {
            i += 8;
            continue;
        }
        i += static_cast<std::size_t>(std::countr_zero(low)) / 8;
        if (isSpace(s[i])) return i;
        ++i;  // a control character, which is no white space
    }
    while (i < s.size() && !isSpace(s[i])) ++i;
    return i;
}

// Index of the first byte that is no white space at or behind `from`,
// s.size() if none. Blanks are skipped a word at a time.
std::size_t nonSpaceFrom(std::string_view s, std::size_t from) {
    std::size_t i = from;
    for (; i + 8 <= s.size(); i += 8) {
        const std::uint64_t other = nonZeroBytes(wordAt(s.data() + i) ^ (kOnes * ' '));
        if (other != 0) {
            i += static_cast<std::size_t>(std::countr_zero(other)) / 8;
            break;
        }
    }
    while (i < s.size() && isSpace(s[i])) ++i;
    return i;
}

}  // namespace

std::string_view takeWord(std::string_view& s) {
    const std::size_t end = spaceFrom(s, 0);
    const std::string_view word = s.substr(0, end);
    s.remove_prefix(nonSpaceFrom(s, end));
    return word;
}

std::string_view firstWord(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    return takeWord(s);
}

namespace {

// The sequence a first byte leads: its length (0 when the byte leads none)
// and the range its second byte must lie in, which rules out overlong forms
// and surrogates.
struct Lead {
    std::size_t length;
    unsigned char lo = 0x80, hi = 0xBF;
};

Lead leadOf(unsigned char c) {
    if (c < 0x80) return {1};
    if (c >= 0xC2 && c <= 0xDF) return {2};
    if (c == 0xE0) return {3, 0xA0};
    if (c >= 0xE1 && c <= 0xEC) return {3};
    if (c == 0xED) return {3, 0x80, 0x9F};
    if (c >= 0xEE && c <= 0xEF) return {3};
    if (c == 0xF0) return {4, 0x90};
    if (c >= 0xF1 && c <= 0xF3) return {4};
    if (c == 0xF4) return {4, 0x80, 0x8F};
    return {0};
}

// How many of the n bytes at p, up to the length of the sequence p[0]
// leads, are as that sequence wants them; 0 when p[0] leads none.
std::size_t fittingBytes(const unsigned char* p, std::size_t n, const Lead& lead) {
    const std::size_t end = std::min(n, lead.length);
    if (end < 2) return end;
    if (p[1] < lead.lo || p[1] > lead.hi) return 1;
    std::size_t k = 2;
    while (k < end && (p[k] & 0xC0) == 0x80) ++k;
    return k;
}

// Length of the well-formed UTF-8 sequence at p[0], or 0 when none starts
// there.
std::size_t sequenceLength(const unsigned char* p, std::size_t n) {
    const Lead lead = leadOf(p[0]);
    if (lead.length == 0 || lead.length > n) return 0;
    return fittingBytes(p, n, lead) == lead.length ? lead.length : 0;
}

}  // namespace

std::size_t firstInvalidUtf8(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    std::size_t i = 0;
    while (i < s.size()) {
        // The common case, kept short: ASCII, a word at a time.
        if (i + 8 <= s.size() && (wordAt(s.data() + i) & kHighBits) == 0) { i += 8; continue; }
        if (p[i] < 0x80) { ++i; continue; }
        std::size_t len = sequenceLength(p + i, s.size() - i);
        if (len == 0) return i;
        i += len;
    }
    return s.size();
}

std::size_t lineNumberAt(std::string_view text, std::size_t offset) {
    std::size_t line = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') ++line;
        else if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')) ++line;
    }
    return line;
}

TextPiece textPieceAt(std::string_view text, std::size_t i) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data()) + i;
    if (p[0] < 0x80) return {1, p[0] < 0x20 || p[0] == 0x7f};
    const std::size_t length = sequenceLength(p, std::min<std::size_t>(text.size() - i, 4));
    if (length == 0) return {1, true};
    return {length, p[0] == 0xC2 && p[1] <= 0x9F};  // U+0080..U+009F
}

std::size_t firstEscapedPiece(std::string_view text, std::size_t from) {
    std::size_t i = from;
    while (i < text.size()) {
        // Printable ASCII, the bulk of any text, a word at a time: each such
        // byte is a piece shown as it is.
        if (i + 8 <= text.size()) {
            const std::uint64_t word = wordAt(text.data() + i);
            if ((word & kHighBits) == 0 && firstByteBelow(word, 0x20) == 0 &&
                firstZeroByte(word ^ (kOnes * 0x7f)) == 0) {
                i += 8;
                continue;
            }
        }
        const TextPiece piece = textPieceAt(text, i);
        if (piece.escaped) return i;
        i += piece.bytes;
    }
    return text.size();
}

std::size_t unfinishedCharacterAtEnd(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t k = 1; k <= 3 && k <= text.size(); ++k) {
        const unsigned char c = p[text.size() - k];
        if ((c & 0xC0) == 0x80) continue;  // a continuation byte: its first byte lies further back
        const Lead lead = leadOf(c);
        return lead.length > k && fittingBytes(p + text.size() - k, k, lead) == k ? k : 0;
    }
    return 0;
}

void appendHexEscapes(std::string& out, std::string_view bytes) {
    static const char* const kHex = "0123456789abcdef";
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 15];
    }
}

std::string quoted(std::string_view text, std::size_t maxChars) {
    std::string out = "\"";
    std::size_t shown = 0;  // characters written, an escaped byte counting as four
    for (std::size_t i = 0; i < text.size();) {
        const TextPiece piece = textPieceAt(text, i);
        const std::size_t width = piece.escaped ? 4 * piece.bytes : 1;
        if (shown + width > maxChars) {
            out += "...";
            break;
        }
        shown += width;
        if (piece.escaped) appendHexEscapes(out, text.substr(i, piece.bytes));
        else out.append(text.substr(i, piece.bytes));
        i += piece.bytes;
    }
    return out + "\"";
}

std::string fileNamePart(std::string_view name) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        const TextPiece piece = textPieceAt(name, i);
        for (char c : name.substr(i, piece.bytes)) {
            const auto byte = static_cast<unsigned char>(c);
            if (piece.escaped || c == '/' || c == '\\' || c == '%') {
                out += '%';
                out += kHex[byte >> 4];
                out += kHex[byte & 15];
            } else {
                out += c;
            }
        }
        i += piece.bytes;
    }
    return out;
}

namespace {

// A byte that begins a character, not one that continues it.
bool startsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

}  // namespace

std::size_t charCount(std::string_view s) {
    std::size_t count = 0;
    for (char c : s) count += startsCharacter(c);
    return count;
}

std::string_view firstChars(std::string_view s, std::size_t count) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (startsCharacter(s[i])) {
            if (chars == count) return s.substr(0, i);
            ++chars;
        }
    }
    return s;
}

std::string padRight(std::string_view s, std::size_t width) {
    std::string out(s);
    std::size_t chars = charCount(s);
    if (chars < width) out.append(width - chars, ' ');
    return out;
}

}  // namespace kelvarix
