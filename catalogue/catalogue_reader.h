#pragma once
// Reading the star catalogue: type headings, comments and one star per line.
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/star.h"

namespace kelvarix {

// Parses the whole catalogue text. Throws Error naming the file and the line
// at the first fault; no partial catalogue is ever returned.
std::vector<Star> readCatalogue(std::string_view text, const std::string& fileName);

}  // namespace kelvarix
