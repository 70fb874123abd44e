#pragma once
// Reading the star catalogue: type headings, comments and one star per line.
#include <cstddef>
#include <string>
#include <string_view>
#include <limits>

#include "catalogue/catalogue.h"

namespace kelvarix {

// Pieces of the text of about this size are read in parallel.
constexpr std::size_t kCataloguePieceBytes = std::size_t{256} << 10;
// A file is read this much at a time into one buffer, used again for each
// window: never whole. Smaller windows cost more in waiting between the
// steps of each than they save in memory.
constexpr std::size_t kCatalogueWindowBytes = std::size_t{32} << 20;

// How the catalogue's epochs are read. Lines "## epochs: HJD", "## epochs:
// BJD_TDB" and "## epochs: JD" declare the time system of the stars' epochs
// after them; when declarations are off they are comments like any other.
struct CatalogueOptions {
    bool epochDeclarations = false;
    EpochSystem defaultEpochs = EpochSystem::jd;  // before any declaration
};

// Parses the whole catalogue text. Throws Error naming the file and the line
// at the first fault; no partial catalogue is ever returned. The result does
// not depend on pieceBytes or windowBytes (tests pass small ones to read small
// texts in many pieces and windows). A fault in the UTF-8 text is told before
// any other fault of the same window.
Catalogue readCatalogue(std::string_view text, const std::string& fileName,
                        std::size_t pieceBytes = kCataloguePieceBytes, const CatalogueOptions& options = {},
                        std::size_t windowBytes = std::numeric_limits<std::size_t>::max());

// Reads the catalogue file at `path` as readCatalogue does, a window at a
// time. Errors as readWholeFile's and readCatalogue's.
Catalogue loadCatalogue(const std::string& path, const CatalogueOptions& options = {});

}  // namespace kelvarix
