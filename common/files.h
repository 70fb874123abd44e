#pragma once
// File access at the program's edges.
#include <string>

namespace kelvarix {

// The whole content of a file; throws Error naming the file when it cannot
// be read.
std::string readWholeFile(const std::string& path);

// Writes a report file in one piece: the text goes to a temporary file in
// the same directory, which then replaces `path`, so a failure or a kill never
// leaves a truncated report or destroys the previous one. Creates the
// directory (one level) when it is missing. Throws Error naming the path.
void writeFileAtomically(const std::string& directory, const std::string& path,
                         const std::string& content);

}  // namespace kelvarix
