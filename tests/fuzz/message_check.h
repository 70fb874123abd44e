#pragma once
// A failure is told in one readable line, however long or strange the input.
#include <cstdlib>
#include <string_view>

inline void expectOneShortLine(std::string_view message) {
    if (message.empty() || message.size() > 400 || message.find('\n') != std::string_view::npos ||
        message.find('\r') != std::string_view::npos)
        std::abort();
}
