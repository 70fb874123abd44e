#pragma once
// Reads the reference tables of data/reference/ (made with astropy by
// scripts/reference/make_reference.py): lines starting with '#' are notes,
// the first other line names the columns, the rest are comma-separated
// values.
#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace kelvarix::precise::testing {

class ReferenceRow {
public:
    ReferenceRow(const std::map<std::string, std::size_t>* columns, std::vector<std::string> cells)
        : columns_(columns), cells_(std::move(cells)) {}

    const std::string& text(const std::string& column) const { return cells_.at(columns_->at(column)); }
    // "nan" reads as NaN.
    double number(const std::string& column) const { return std::stod(text(column)); }

    // The row as printed, for failure messages.
    std::string describe() const {
        std::string out;
        for (const auto& [name, index] : *columns_) out += name + "=" + cells_.at(index) + " ";
        return out;
    }

private:
    const std::map<std::string, std::size_t>* columns_;
    std::vector<std::string> cells_;
};

class ReferenceTable {
public:
    // Loads KELVARIX_REFERENCE_DIR/name; an unreadable or empty file fails
    // the calling test.
    explicit ReferenceTable(const std::string& name) {
        std::ifstream in(std::string(KELVARIX_REFERENCE_DIR) + "/" + name);
        EXPECT_TRUE(in) << "cannot read " << name;
        std::string line;
        bool haveHeader = false;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            std::vector<std::string> cells = split(line);
            if (!haveHeader) {
                for (std::size_t i = 0; i < cells.size(); ++i) columns_[cells[i]] = i;
                haveHeader = true;
                continue;
            }
            EXPECT_EQ(cells.size(), columns_.size()) << line;
            if (cells.size() == columns_.size()) rows_.emplace_back(&columns_, std::move(cells));
        }
        EXPECT_FALSE(rows_.empty()) << name << " has no rows";
    }
    ReferenceTable(const ReferenceTable&) = delete;
    ReferenceTable& operator=(const ReferenceTable&) = delete;

    const std::vector<ReferenceRow>& rows() const { return rows_; }

private:
    static std::vector<std::string> split(const std::string& line) {
        std::vector<std::string> cells;
        std::stringstream stream(line);
        std::string cell;
        while (std::getline(stream, cell, ',')) cells.push_back(cell);
        return cells;
    }

    std::map<std::string, std::size_t> columns_;
    std::vector<ReferenceRow> rows_;
};

}  // namespace kelvarix::precise::testing
