#pragma once
// The command line: `kelvarix [options] [catalogue]`.
#include <optional>
#include <ostream>

#include "app/options.h"

namespace kelvarix {

// Exit statuses of the program.
inline constexpr int kExitDone = 0;
inline constexpr int kExitFailure = 1;  // bad input or a failure, one line on stderr
inline constexpr int kExitUsage = 2;    // a command line that cannot be understood

// Reads the arguments. Returns the options to run with, or nothing when the
// program is to end at once with `status`: after printing the help or the
// version on out (status 0), or one line naming what is wrong with a hint to
// --help on err (status 2).
std::optional<Options> parseCommandLine(int argc, const char* const* argv, std::ostream& out,
                                        std::ostream& err, int& status);

}  // namespace kelvarix
