#pragma once
// Text as the user sees it: UTF-8 checked once on reading, widths counted in
// characters rather than bytes, white space as blanks, tabs and friends.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelvarix {

// Blank, tab, line feed, carriage return, vertical tab or form feed.
inline bool isSpace(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= ' ' && ((std::uint64_t{0x100003E00} >> byte) & 1) != 0;
}
std::string_view trim(std::string_view s);

// The line of text that starts at byte `start`, without its end (LF, CR LF
// or CR); moves `start` behind the end. Call while start < text.size().
std::string_view nextLine(std::string_view text, std::size_t& start);

// Length of the longest start of `text` that ends behind a line end (ends as
// for nextLine), so that a text read in parts is cut only between lines. A CR
// at the very end is left out: its LF may follow. 0 when there is none.
std::size_t wholeLinesLength(std::string_view text);

// Splits a whole file into lines, ends as for nextLine.
std::vector<std::string_view> splitLines(std::string_view text);

// 1-based number of the line (ends as for nextLine) holding byte `offset`.
std::size_t lineNumberAt(std::string_view text, std::size_t offset);

// The first word of s (which must not start with white space); s keeps what
// follows the run of white space behind the word.
std::string_view takeWord(std::string_view& s);

// The first word of s after any leading white space; empty when s is blank.
std::string_view firstWord(std::string_view s);

// Number of characters (code points) in valid UTF-8 text.
std::size_t charCount(std::string_view s);

// The first `count` characters (not bytes) of valid UTF-8 text.
std::string_view firstChars(std::string_view s, std::size_t count);

// s left-aligned in a field of `width` characters; longer text stays whole.
std::string padRight(std::string_view s, std::size_t width);

// Byte offset of the first invalid UTF-8 sequence; s.size() when valid.
std::size_t firstInvalidUtf8(std::string_view s);

// Text from outside, made fit for a one-line message: in double quotes,
// control characters and bytes that are not UTF-8 shown as \xNN, and cut
// where it would show more than maxChars characters.
std::string quoted(std::string_view text, std::size_t maxChars = 80);

}  // namespace kelvarix
