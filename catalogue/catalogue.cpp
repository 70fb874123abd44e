/*
 * Packs stars into fixed-size records, one store of length-prefixed texts and a list of groups,
 * and puts a Star together from the three again on access. A record holds only the offset of its
 * star's name; the remark is reached by decoding the name first, as it starts where the name ends.
 * Records must be made room for with grow before they are written.
 */
#include "catalogue/catalogue.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace kelvarix {
namespace {

// The length in front of a text, and the text behind it.
std::string_view decodeText(const char* from) {
    std::size_t length = 0;
    // Each byte gives seven bits, lowest first, and a byte below 0x80 ends the length: 0xAC 0x02
    // gives 44 + (2 << 7) = 300.
    for (unsigned shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(*from++);
        length |= std::size_t{byte & 0x7fu} << shift;
        if (byte < 0x80) break;
    }
    return {from, length};
}

}  // namespace

std::size_t textBytes(std::string_view text) {
    std::size_t bytes = 1;
    // Lengths up to 127 take one byte and 128 takes two; an empty text still takes its length
    // byte.
    for (std::size_t length = text.size(); length >= 0x80; length >>= 7) ++bytes;
    return bytes + text.size();
}

char* encodeText(std::string_view text, char* to) {
    // The bytes go first, as the text may lie where its length goes.
    char* const end = to + textBytes(text);
    if (!text.empty()) std::memmove(end - text.size(), text.data(), text.size());
    std::size_t length = text.size();
    for (; length >= 0x80; length >>= 7) *to++ = static_cast<char>(0x80 | (length & 0x7f));
    *to = static_cast<char>(length);
    return end;
}

Catalogue::Catalogue(std::span<const Star> stars) {
    std::size_t bytes = 0;
    for (const Star& star : stars) bytes += textBytes(star.name) + textBytes(star.info);
    // Records keep text offsets in 32 bits, so the total is checked before any offset is narrowed.
    if (bytes > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("Catalogue: texts too long");
    texts_ = AppendOnlyBuffer(bytes);
    char* to = bytes > 0 ? texts_.append(bytes) : nullptr;
    grow(stars.size());
    for (std::size_t i = 0; i < stars.size(); ++i) {
        const Star& star = stars[i];
        // Only the last group is compared, so a heading that returns after another one gets a new
        // group.
        if (groups_.empty() || groups_.back().heading != star.typ || groups_.back().epochs != star.epochs)
            groups_.push_back({std::string(star.typ), star.epochs});
        Record& r = record(i);
        r = {star.ra, star.de, star.t0, star.p, star.dur,
             static_cast<std::uint32_t>(to - texts_.data()), static_cast<std::uint32_t>(groups_.size() - 1)};
        // The inner call writes the name and returns its end, where operator[] looks for the
        // remark.
        to = encodeText(star.info, encodeText(star.name, to));
    }
}

Star Catalogue::operator[](std::size_t i) const {
    const Record& r = record(i);
    const std::string_view name = nameAt(r.text);
    const std::string_view info = decodeText(name.data() + name.size());
    const Group& group = groups_[r.group];
    return Star(name, r.ra, r.de, r.t0, r.p, r.dur, info, group.heading, group.epochs);
}

std::string_view Catalogue::nameAt(std::uint32_t text) const { return decodeText(texts_.data() + text); }

void Catalogue::grow(std::size_t count) {
    const std::size_t size = size_ + count;
    for (std::size_t filled = size_; filled < size;) {
        const std::size_t block = filled >> kBlockShift;
        const std::size_t at = filled & (kBlockSize - 1);
        const std::size_t n = std::min(kBlockSize - at, size - filled);
        // With 3 records filling a block of 3, adding 2 gives at = 3, n = 2 and a new capacity of
        // max(5, 6) = 6.
        if (block == blocks_.size() || lastBlockCapacity_ < at + n) {
            // A small catalogue's only block holds what it needs, no more; a
            // big catalogue's blocks are whole from the start.
            const std::size_t capacity = count >= kBlockSize / 4 ? kBlockSize
                                         : std::min(kBlockSize, std::max(at + n, 2 * lastBlockCapacity_));
            auto records = allocateBig<Record>(capacity);
            if (block < blocks_.size()) {
                // References into the old block dangle once it is replaced.
                std::copy(blocks_[block].get(), blocks_[block].get() + at, records.get());
                blocks_[block] = std::move(records);
            } else {
                blocks_.push_back(std::move(records));
            }
            lastBlockCapacity_ = capacity;
            // Huge pages for a whole big block; a small one never fills one.
            if (capacity == kBlockSize) adviseHugePages(blocks_[block].get(), capacity * sizeof(Record));
        }
        faultInParallel(&blocks_[block][at], n * sizeof(Record));
        filled += n;
    }
    // Set last, so an allocation that throws leaves the old count.
    size_ = size;
}

}  // namespace kelvarix
