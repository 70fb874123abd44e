#pragma once
// The console dialogue: every prompt and every printed line goes through
// here, so tests can drive the program with string streams.
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

namespace kelvarix {

class Console {
public:
    Console(std::istream& in, std::ostream& out) : in_(in), out_(out) {}

    // Writes the prompt without a line end, flushes and reads one line. The
    // line end (LF or CR LF) is removed. End of input throws Error.
    std::string ask(std::string_view prompt);

    // Writes text as it is.
    void print(std::string_view text) { out_ << text; }
    void line(std::string_view text = {}) { out_ << text << '\n'; }

    // "Press any key..." and one line whose text is ignored.
    void pause();

    std::ostream& out() { return out_; }

private:
    std::istream& in_;
    std::ostream& out_;
};

}  // namespace kelvarix
