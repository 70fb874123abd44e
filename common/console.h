#pragma once
// The console dialogue: every prompt and every printed line goes through
// here, so tests can drive the program with string streams.
#include <cstddef>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

namespace kelvarix {

class Console {
public:
    // Longest answer read at a prompt, bytes: a line without end (standard
    // input from /dev/zero, say) is refused instead of filling the memory.
    static constexpr std::size_t kLongestAnswer = 64 * 1024;

    Console(std::istream& in, std::ostream& out) : in_(in), out_(out) {}

    // Writes the prompt without a line end, flushes and reads one line. The
    // line end (LF or CR LF) is removed. Throws Error at the end of input,
    // for an answer longer than kLongestAnswer, and when the output cannot
    // be written (a full disk, a closed pipe).
    std::string ask(std::string_view prompt);

    // Writes text for the terminal as forTerminal shows it. A character cut
    // in two by the end of text (a report handed over in parts) is held back
    // until the next print completes it; what is written otherwise shows the
    // held bytes escaped first.
    void print(std::string_view text);
    void line(std::string_view text = {}) {
        print(text);
        releaseHeld();
        out_ << '\n';
    }

    // Writes bytes as they are: machine-readable output (CSV, JSON,
    // iCalendar, with their CR LF line ends) meant for another program.
    void write(std::string_view bytes) {
        releaseHeld();
        out_ << bytes;
    }

    // "Press any key..." and one line whose text is ignored.
    void pause();

    // Flushes the output; throws Error when it cannot be written.
    void flush();

private:
    // Writes the held bytes, which no print completed, escaped.
    void releaseHeld();

    std::istream& in_;
    std::ostream& out_;
    std::string held_;  // the start of a character cut by the end of the last print
};

// text with its escaped pieces (textPieceAt: the controls a terminal acts on
// and bytes that are no UTF-8) shown as \xNN, except line feeds and tabs,
// which lay the text out.
std::string forTerminal(std::string_view text);

}  // namespace kelvarix
