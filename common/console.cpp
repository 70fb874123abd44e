/*
 * Carries the prompt and answer dialogue over two streams, and escapes what a terminal would act
 * on. Printed text passes through held_, which keeps a character cut at the end of one print for
 * the next. Every other way of writing releases those bytes first, so the output keeps its order.
 */
#include "common/console.h"

#include "common/error.h"
#include "common/text.h"

namespace kelvarix {
namespace {

bool layout(char c) { return c == '\n' || c == '\t'; }

// Offset of the first piece at or behind `from` that a terminal gets escaped.
std::size_t firstTerminalEscape(std::string_view text, std::size_t from) {
    // Line feeds and tabs are one byte each, so the search resumes at i + 1; a result of
    // text.size() means nothing needs escaping.
    std::size_t i = firstEscapedPiece(text, from);
    while (i < text.size() && layout(text[i])) i = firstEscapedPiece(text, i + 1);
    return i;
}

}  // namespace

std::string forTerminal(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t kept = 0;  // text[0, kept) is in out already
    for (std::size_t i = firstTerminalEscape(text, 0); i < text.size(); i = firstTerminalEscape(text, kept)) {
        out.append(text.substr(kept, i - kept));
        const TextPiece piece = textPieceAt(text, i);
        appendHexEscapes(out, text.substr(i, piece.bytes));
        kept = i + piece.bytes;
    }
    out.append(text.substr(kept));
    return out;
}

void Console::print(std::string_view text) {
    // Declared out here because text may view it until the end of the function.
    std::string joined;
    if (!held_.empty()) {
        joined = held_;
        joined += text;
        held_.clear();
        text = joined;
    }
    // "é" is C3 A9: a print ending in C3 holds that byte, and a next one starting with A9 writes
    // both unescaped.
    const std::size_t unfinished = unfinishedCharacterAtEnd(text);
    held_.assign(text.substr(text.size() - unfinished));
    text.remove_suffix(unfinished);
    // The common case, text that needs no escape, goes out as it is.
    if (firstTerminalEscape(text, 0) == text.size()) out_ << text;
    else out_ << forTerminal(text);
}

void Console::releaseHeld() {
    if (held_.empty()) return;
    // Not through print, which would hold the same unfinished bytes again.
    out_ << forTerminal(held_);
    held_.clear();
}

void Console::flush() {
    releaseHeld();
    out_.flush();
    // Stream errors stick, so this also catches earlier writes that failed.
    if (!out_) throw Error("cannot write to standard output");
}

std::string Console::ask(std::string_view prompt) {
    print(prompt);
    flush();
    std::string answer;
    std::streambuf* in = in_.rdbuf();
    // Tells an empty line, which is a valid answer, from the end of input; a last line without a
    // line feed still counts.
    bool ended = true;
    for (int c = in ? in->sbumpc() : EOF; c != EOF; c = in->sbumpc()) {
        ended = false;
        if (c == '\n') break;
        // Tested before appending: exactly kLongestAnswer bytes pass, one more throws.
        if (answer.size() == kLongestAnswer) {
            std::string shown(prompt);
            while (!shown.empty() && shown.back() == ' ') shown.pop_back();
            out_ << '\n' << std::flush;
            throw Error("answer too long at the prompt \"" + shown + "\" (over 64 KiB)");
        }
        answer += static_cast<char>(c);
    }
    if (ended) {
        // Reading the buffer directly leaves the stream's state untouched, so it is set by hand.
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
