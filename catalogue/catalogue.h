#pragma once
// The stars of a catalogue, held compactly: a survey's ten million stars must
// fit in less memory than the file they come from. The numbers of each star
// sit in a fixed-size record; names and remarks, which most stars have short
// or none, sit back to back in one text store; each run of stars under one
// heading (and one epochs declaration) shares a group.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/star.h"
#include "common/memory.h"

namespace kelvarix {

class Catalogue;
class CatalogueReader;

// Goes through stars of a catalogue in file order, each shown as a Star.
class StarIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Star;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Star;

    StarIterator() = default;
    StarIterator(const Catalogue* catalogue, std::size_t i) : catalogue_(catalogue), i_(i) {}
    Star operator*() const;
    StarIterator& operator++() {
        ++i_;
        return *this;
    }
    StarIterator operator++(int) {
        StarIterator old = *this;
        ++i_;
        return old;
    }
    bool operator==(const StarIterator& other) const { return i_ == other.i_; }

private:
    const Catalogue* catalogue_ = nullptr;
    std::size_t i_ = 0;
};

class Catalogue {
public:
    Catalogue() = default;
    // A catalogue of copies of the given stars, their texts included.
    explicit Catalogue(std::span<const Star> stars);
    Catalogue(Catalogue&&) noexcept = default;
    Catalogue& operator=(Catalogue&&) noexcept = default;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Star operator[](std::size_t i) const;
    // Star i's name alone, and its numbers alone, for the hot paths that
    // need no more.
    std::string_view name(std::size_t i) const { return nameAt(record(i).text); }
    StarElements elements(std::size_t i) const {
        const Record& r = record(i);
        return {r.ra, r.de, r.t0, r.p, r.dur};
    }
    StarIterator begin() const { return {this, 0}; }
    StarIterator end() const { return {this, size_}; }

private:
    friend class CatalogueReader;


    struct Record {
        double ra, de, t0, p, dur;
        std::uint32_t text;   // offset of the name, then the remark, in texts_
        std::uint32_t group;  // index into groups_
    };
    struct Group {
        std::string heading;
        EpochSystem epochs;
    };
    // 2^17 records (6 MiB) per block: blocks are added as stars are, so the
    // records never move and never need room for twice their number (only a
    // small catalogue's one block grows by copying).
    static constexpr unsigned kBlockShift = 17;
    static constexpr std::size_t kBlockSize = std::size_t{1} << kBlockShift;

    const Record& record(std::size_t i) const { return blocks_[i >> kBlockShift][i & (kBlockSize - 1)]; }
    Record& record(std::size_t i) { return blocks_[i >> kBlockShift][i & (kBlockSize - 1)]; }
    // Makes room for `count` more records, prepared for filling on all cores.
    void grow(std::size_t count);
    std::string_view nameAt(std::uint32_t text) const;

    std::vector<std::unique_ptr<Record[], BigDelete>> blocks_;
    std::size_t lastBlockCapacity_ = 0;  // records the last block has room for
    std::size_t size_ = 0;
    // Each star's name and remark, each as its length (7 bits a byte, low
    // bits first, the top bit set on all bytes but the last) and its bytes.
    AppendOnlyBuffer texts_;
    std::vector<Group> groups_;
};

inline Star StarIterator::operator*() const { return (*catalogue_)[i_]; }

// Writes a text's length and bytes as the catalogue's text store holds them;
// returns the end. textBytes gives how many bytes that takes. The text may
// overlap the bytes written, as when a line is turned into its texts in
// place.
char* encodeText(std::string_view text, char* to);
std::size_t textBytes(std::string_view text);

// A run of a catalogue's stars, in file order: what the reports and the chart
// work on. Cheap to copy; valid while its catalogue lives.
class StarList {
public:
    using iterator = StarIterator;

    StarList() = default;
    StarList(const Catalogue& catalogue) : catalogue_(&catalogue), size_(catalogue.size()) {}  // NOLINT

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Star operator[](std::size_t i) const { return (*catalogue_)[first_ + i]; }
    std::string_view name(std::size_t i) const { return catalogue_->name(first_ + i); }
    StarElements elements(std::size_t i) const { return catalogue_->elements(first_ + i); }
    // Stars [first, first + count) of this run.
    StarList subspan(std::size_t first, std::size_t count) const {
        StarList part = *this;
        part.first_ += first;
        part.size_ = count;
        return part;
    }
    iterator begin() const { return {catalogue_, first_}; }
    iterator end() const { return {catalogue_, first_ + size_}; }

private:
    const Catalogue* catalogue_ = nullptr;
    std::size_t first_ = 0;
    std::size_t size_ = 0;
};

}  // namespace kelvarix
