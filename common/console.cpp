#include "common/console.h"

#include "common/error.h"

namespace kelvarix {

std::string Console::ask(std::string_view prompt) {
    out_ << prompt << std::flush;
    std::string answer;
    if (!std::getline(in_, answer)) {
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
