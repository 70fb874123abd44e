#include "common/console.h"

#include "common/error.h"

namespace kelvarix {
namespace {

bool terminalControl(unsigned char c) { return (c < 0x20 && c != '\n' && c != '\t') || c == 0x7f; }

// The UTF-8 encoding of a C1 control, U+0080..U+009F, starts at p.
bool c1Control(const unsigned char* p, std::size_t left) { return left >= 2 && p[0] == 0xc2 && p[1] <= 0x9f && p[1] >= 0x80; }

void appendEscape(std::string& out, unsigned char c) {
    static const char* const kHex = "0123456789abcdef";
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

}  // namespace

std::string forTerminal(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (terminalControl(p[i])) {
            appendEscape(out, p[i]);
        } else if (c1Control(p + i, text.size() - i)) {
            appendEscape(out, p[i]);
            appendEscape(out, p[i + 1]);
            ++i;
        } else {
            out += static_cast<char>(p[i]);
        }
    }
    return out;
}

void Console::print(std::string_view text) {
    // The common case, text without controls, goes out as it is.
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (terminalControl(p[i]) || c1Control(p + i, text.size() - i)) {
            out_ << forTerminal(text);
            return;
        }
    }
    out_ << text;
}

void Console::flush() {
    out_.flush();
    if (!out_) throw Error("cannot write to standard output");
}

std::string Console::ask(std::string_view prompt) {
    print(prompt);
    flush();
    std::string answer;
    std::streambuf* in = in_.rdbuf();
    bool ended = true;
    for (int c = in ? in->sbumpc() : EOF; c != EOF; c = in->sbumpc()) {
        ended = false;
        if (c == '\n') break;
        if (answer.size() == kLongestAnswer) {
            std::string shown(prompt);
            while (!shown.empty() && shown.back() == ' ') shown.pop_back();
            out_ << '\n' << std::flush;
            throw Error("answer too long at the prompt \"" + shown + "\" (over 64 KiB)");
        }
        answer += static_cast<char>(c);
    }
    if (ended) {
        in_.setstate(std::ios::eofbit | std::ios::failbit);
        out_ << '\n' << std::flush;
        std::string shown(prompt);
        while (!shown.empty() && shown.back() == ' ') shown.pop_back();
        throw Error("end of input at the prompt \"" + shown + "\"");
    }
    if (!answer.empty() && answer.back() == '\r') answer.pop_back();
    return answer;
}

void Console::pause() { ask("Press any key..."); }

}  // namespace kelvarix
