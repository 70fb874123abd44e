#pragma once
// The number prompts of the reports: an empty answer takes the default the
// prompt shows; anything else must be a number, or the program ends.
#include <string_view>

#include "common/console.h"

namespace kelvarix {

// A decimal number; throws Error naming the prompt and the answer otherwise.
double askNumber(Console& console, std::string_view prompt, double byDefault);

// A whole decimal number; throws Error naming the prompt and the answer
// otherwise.
long long askWhole(Console& console, std::string_view prompt, long long byDefault);

}  // namespace kelvarix
