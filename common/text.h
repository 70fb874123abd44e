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

// Text from outside (catalogue names, answers, arguments, file names) is
// shown as pieces: a character as it is, or bytes escaped. Escaped are the
// C0 controls, DEL and the C1 controls U+0080..U+009F, which a terminal may
// act on (U+009B begins a command as ESC [ does), and every byte that is no
// part of well-formed UTF-8. The terminal, the messages, the chart and the
// file names each write an escape in their own form, but which bytes they
// escape is decided here alone.
struct TextPiece {
    std::size_t bytes;  // 1 to 4
    bool escaped;       // each of the bytes is to be shown escaped
};

// The piece of text that starts at byte i < text.size(). Reads at most the
// four bytes from i on.
TextPiece textPieceAt(std::string_view text, std::size_t i);

// Offset of the first escaped piece at or behind `from`, text.size() if none.
std::size_t firstEscapedPiece(std::string_view text, std::size_t from = 0);

// Number of bytes at the end of text that begin a well-formed UTF-8
// character but not all of it (0 to 3): text handed over in parts may cut a
// character in two.
std::size_t unfinishedCharacterAtEnd(std::string_view text);

// Appends each byte as \xNN, lower-case hex: the escape of the terminal,
// the messages and the chart.
void appendHexEscapes(std::string& out, std::string_view bytes);

// Text from outside, made fit for a one-line message: in double quotes,
// escaped pieces (textPieceAt) shown as \xNN, and cut where it would show
// more than maxChars characters, an escaped byte counting as four.
std::string quoted(std::string_view text, std::size_t maxChars = 80);

// A name as part of a file name, percent-encoded as %XX (upper-case hex):
// every byte of an escaped piece (textPieceAt), and "/", "\\" and "%", so
// that the name lands in the directory meant and two names that differ
// never share a file. Any other byte stays as it is.
std::string fileNamePart(std::string_view name);

}  // namespace kelvarix
