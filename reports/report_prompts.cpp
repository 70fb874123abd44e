/*
 * Asks for a number on the console and turns the answer into a value. An empty answer selects the
 * caller's default; one that does not parse throws Error and is not asked again.
 */
#include "reports/report_prompts.h"

#include <string>

#include "common/error.h"
#include "common/numbers.h"
#include "common/text.h"

namespace kelvarix {
namespace {

[[noreturn]] void refuseAnswer(std::string_view prompt, const std::string& answer,
                               std::string_view expected) {
    // Prompts end in a space to set off the typed answer; it is trimmed so that the closing quote
    // follows the last visible character.
    std::string shown(prompt);
    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    throw Error("the answer " + quoted(answer) + " to the prompt \"" + shown + "\" is not " +
                std::string(expected));
}

}  // namespace

double askNumber(Console& console, std::string_view prompt, double byDefault) {
    std::string answer = console.ask(prompt);
    if (answer.empty()) return byDefault;
    std::optional<double> value = parseNumber(answer);
    // refuseAnswer never returns, so value is known to be set when it is dereferenced below.
    if (!value) refuseAnswer(prompt, answer, "a number");
    return *value;
}

long long askWhole(Console& console, std::string_view prompt, long long byDefault) {
    std::string answer = console.ask(prompt);
    if (answer.empty()) return byDefault;
    std::optional<long long> value = parseWhole(answer);
    if (!value) refuseAnswer(prompt, answer, "a whole number");
    return *value;
}

}  // namespace kelvarix
