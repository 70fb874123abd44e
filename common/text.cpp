#include "common/text.h"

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

// Length of the well-formed UTF-8 sequence at p[0] (no overlong forms, no
// surrogates), or 0 when none starts there.
std::size_t sequenceLength(const unsigned char* p, std::size_t n) {
    unsigned char c = p[0];
    if (c < 0x80) return 1;
    std::size_t len;
    unsigned lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) len = 2;
    else if (c == 0xE0) { len = 3; lo = 0xA0; }
    else if (c >= 0xE1 && c <= 0xEC) len = 3;
    else if (c == 0xED) { len = 3; hi = 0x9F; }
    else if (c >= 0xEE && c <= 0xEF) len = 3;
    else if (c == 0xF0) { len = 4; lo = 0x90; }
    else if (c >= 0xF1 && c <= 0xF3) len = 4;
    else if (c == 0xF4) { len = 4; hi = 0x8F; }
    else return 0;
    if (len > n || p[1] < lo || p[1] > hi) return 0;
    for (std::size_t k = 2; k < len; ++k)
        if ((p[k] & 0xC0) != 0x80) return 0;
    return len;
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

std::string quoted(std::string_view text, std::size_t maxChars) {
    static const char* const kHex = "0123456789abcdef";
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    std::string out = "\"";
    std::size_t shown = 0;  // characters written, an escape counting as four
    for (std::size_t i = 0; i < text.size();) {
        std::size_t len = sequenceLength(p + i, text.size() - i);
        bool escape = len == 0 || p[i] < 0x20 || p[i] == 0x7f;
        std::size_t width = escape ? 4 : 1;
        if (shown + width > maxChars) {
            out += "...";
            break;
        }
        shown += width;
        if (escape) {
            out += "\\x";
            out += kHex[p[i] >> 4];
            out += kHex[p[i] & 15];
            i += 1;
        } else {
            out.append(text.substr(i, len));
            i += len;
        }
    }
    return out + "\"";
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
