#pragma once
// A catalogue line cut into its fields: millions of lines are, so the cut is
// made from a mask of the line's white space, sixteen bytes at a time.
#include <array>
#include <cstddef>
#include <string_view>

namespace kelvarix {

// Up to seven fields: six words, then the rest of the line.
struct Fields {
    std::array<std::string_view, 8> at;
    std::size_t count = 0;
};

// Splits the line into `f`, whose earlier fields are overwritten (one Fields
// serves a whole piece of a catalogue, as clearing its 136 bytes for every
// line took a tenth of the reading): up to six words at runs of white space
// (as isSpace), then the rest of the line with its inner white space as the
// seventh; white space at both ends belongs to no field.
void splitFields(std::string_view line, Fields& f);

// The same a byte at a time: for lines too short or too long for the mask,
// and the measure of splitFields in the tests.
void splitFieldsByBytes(std::string_view line, Fields& f);

}  // namespace kelvarix
