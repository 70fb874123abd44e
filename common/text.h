#pragma once
// Text as the user sees it: UTF-8 checked once on reading, widths counted in
// characters rather than bytes, white space as blanks, tabs and friends.
#include <string>
#include <string_view>
#include <vector>

namespace kelvarix {

bool isSpace(char c);
std::string_view trim(std::string_view s);

// Splits a whole file into lines; a line ends with LF, CR LF or CR.
std::vector<std::string_view> splitLines(std::string_view text);

// True when s is well-formed UTF-8 (no overlong forms, no surrogates).
bool isValidUtf8(std::string_view s);

// Number of characters (code points) in valid UTF-8 text.
std::size_t charCount(std::string_view s);

// s left-aligned in a field of `width` characters; longer text stays whole.
std::string padRight(std::string_view s, std::size_t width);

// Byte offset of the first invalid UTF-8 sequence; s.size() when valid.
std::size_t firstInvalidUtf8(std::string_view s);

// Text from outside, made fit for a one-line message: in double quotes,
// control characters and bytes that are not UTF-8 shown as \xNN, and cut
// where it would show more than maxChars characters.
std::string quoted(std::string_view text, std::size_t maxChars = 80);

// 1-based number of the line (ends as for splitLines) holding byte `offset`.
std::size_t lineNumberAt(std::string_view text, std::size_t offset);

}  // namespace kelvarix
