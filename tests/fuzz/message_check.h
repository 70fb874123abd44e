#pragma once
// A failure is told in one readable line, however long or strange the input:
// valid UTF-8, no line breaks, at most a few hundred characters.
#include <cstdlib>
#include <string_view>

#include "common/text.h"

inline void expectOneShortLine(std::string_view message) {
    if (message.empty() || kelvarix::firstInvalidUtf8(message) != message.size() || kelvarix::charCount(message) > 400 ||
        message.find('\n') != std::string_view::npos || message.find('\r') != std::string_view::npos)
        std::abort();
}
