#pragma once
// The one way this program fails: an Error carries a one-line message up to
// main, which prints it on stderr and exits with status 1.
#include <stdexcept>
#include <string>

namespace kelvarix {

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace kelvarix
