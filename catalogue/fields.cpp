#include "catalogue/fields.h"

#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/text.h"

namespace kelvarix {

void splitFieldsByBytes(std::string_view line, Fields& f) {
    f.count = 0;
    std::string_view rest = trim(line);
    while (!rest.empty() && f.count < 6) f.at[f.count++] = takeWord(rest);
    if (!rest.empty()) f.at[f.count++] = rest;
}

namespace {

// Lines from 16 to 128 bytes, which star lines are, are split by their mask.
constexpr std::size_t kShortestMasked = 16;
constexpr std::size_t kLongestMasked = 128;

// One bit for each byte of a line: bit i stands for byte i.
using LineBits = unsigned __int128;

// The white space among the 16 bytes at p, one bit a byte.
std::uint64_t spaceBits16(const char* p) {
#if defined(__SSE2__)
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // A blank, or a byte from tab to carriage return (a signed compare: the
    // bytes of UTF-8 sequences count as negative and stay out).
    const __m128i blank = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '));
    const __m128i control = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('\t' - 1)),
                                          _mm_cmpgt_epi8(_mm_set1_epi8('\r' + 1), bytes));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_or_si128(blank, control)));
#else
    std::uint64_t bits = 0;
    for (unsigned i = 0; i < 16; ++i) bits |= std::uint64_t{isSpace(p[i])} << i;
    return bits;
#endif
}

// The bytes of a line of kShortestMasked to kLongestMasked bytes that are no
// white space, read only within the line: a last part shorter than 16 bytes
// is read as the line's last 16, which overlap the part before.
LineBits nonSpaceBits(std::string_view line) {
    const std::size_t size = line.size();
    LineBits space = 0;
    std::size_t at = 0;
    for (; at + 16 <= size; at += 16) space |= LineBits{spaceBits16(line.data() + at)} << at;
    if (at < size) space |= LineBits{spaceBits16(line.data() + size - 16) >> (16 - (size - at))} << at;
    const LineBits inLine = size == 128 ? ~LineBits{0} : (LineBits{1} << size) - 1;
    return ~space & inLine;
}

// Index of the lowest set bit; 128 when none is.
std::size_t lowestBit(LineBits bits) {
    const auto low = static_cast<std::uint64_t>(bits);
    const auto high = static_cast<std::uint64_t>(bits >> 64);
    return low != 0 ? static_cast<std::size_t>(std::countr_zero(low))
                    : 64 + static_cast<std::size_t>(std::countr_zero(high));
}

// Index of the highest set bit of bits that are not all clear.
std::size_t highestBit(LineBits bits) {
    const auto low = static_cast<std::uint64_t>(bits);
    const auto high = static_cast<std::uint64_t>(bits >> 64);
    return high != 0 ? 127 - static_cast<std::size_t>(std::countl_zero(high))
                     : 63 - static_cast<std::size_t>(std::countl_zero(low));
}

}  // namespace

void splitFields(std::string_view line, Fields& f) {
    if (line.size() < kShortestMasked || line.size() > kLongestMasked) {
        splitFieldsByBytes(line, f);
        return;
    }
    // A word starts where a byte that is no white space follows white space
    // or the line's start, and ends where white space follows it; a word
    // that reaches the 128th byte has no end bit, and ends there.
    const LineBits words = nonSpaceBits(line);
    LineBits starts = words & ~(words << 1);
    LineBits ends = ~words & (words << 1);
    f.count = 0;
    while (starts != 0 && f.count < 6) {
        const std::size_t start = lowestBit(starts), end = lowestBit(ends);
        f.at[f.count++] = line.substr(start, end - start);
        starts &= starts - 1;
        ends &= ends - 1;
    }
    if (starts != 0) {
        const std::size_t start = lowestBit(starts);
        f.at[f.count++] = line.substr(start, highestBit(words) + 1 - start);
    }
}

}  // namespace kelvarix
