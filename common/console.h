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

    // Writes text for the terminal: control characters other than line ends
    // and tabs, which could retitle or reprogram a terminal, are shown
    // escaped as \xNN.
    void print(std::string_view text);
    void line(std::string_view text = {}) {
        print(text);
        out_ << '\n';
    }

    // Writes bytes as they are: machine-readable output (CSV, JSON,
    // iCalendar, with their CR LF line ends) meant for another program.
    void write(std::string_view bytes) { out_ << bytes; }

    // "Press any key..." and one line whose text is ignored.
    void pause();

    // Flushes the output; throws Error when it cannot be written.
    void flush();

private:
    std::istream& in_;
    std::ostream& out_;
};

// text with the control characters a terminal acts on shown as \xNN: C0
// controls but LF and tab, DEL, and the C1 controls U+0080..U+009F.
std::string forTerminal(std::string_view text);

}  // namespace kelvarix
