#pragma once
// The one way this program refuses input: an Error carries a one-line message
// up to main, which prints it on stderr and exits with status 1, or to the
// action that reports it and goes on (a star search's refusal). Faults of the
// program itself are not Errors: they are std::logic_error or assertions.
#include <cstddef>
#include <stdexcept>
#include <string>

namespace kelvarix {

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

// The error about line `line` (1-based) of a file: "FILE line N: what".
inline Error lineError(const std::string& file, std::size_t line, const std::string& what) {
    return Error(file + " line " + std::to_string(line) + ": " + what);
}

}  // namespace kelvarix
