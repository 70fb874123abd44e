// The all-stars search, which runs on all cores a batch at a time, against
// the same searches made one after another: the same files, the same lines
// in the same order, the same end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>

#include "night/standard_astronomy.h"
#include "night/standard_night.h"
#include "common/error.h"
#include "reports/export.h"
#include "reports/report_output.h"
#include "reports/star_search.h"
#include "tests/support/owned_stars.h"
#include "tests/support/run_program.h"

namespace kelvarix {
namespace {

const Observatory kSite{49.0, 20.0, 300};
const StandardAstronomy kAstronomy(kSite);
const double kJd0 = 2458850.0;  // 12 h UT of 1 January 2020

// Stars for several batches, with names listed twice (the later entry has
// other elements, which are never searched) close together and far apart,
// across the first batch's end, and refusals in the middle, one of them of
// a name listed twice.
std::vector<OwnedStar> catalogue() {
    std::vector<OwnedStar> stars;
    for (int i = 0; i < 3000; ++i) {
        const double k = i;
        stars.emplace_back(std::string("V").append(std::to_string(i)).append(" Zor"),
                           std::fmod(k * 37.1, 360.0), -40.0 + std::fmod(k * 13.7, 125.0),
                           kJd0 - 100.0 + std::fmod(k * 0.37, 3.0), 0.3 + std::fmod(k * 0.173, 4.0),
                           0.04 + std::fmod(k * 0.011, 0.12), "", "EA");
    }
    stars[400].p = 0;
    stars[1800].p = -1;
    for (auto [later, first] : {std::pair{260, 10}, {1000, 999}, {2999, 0}, {2100, 400}})
        stars[later].name = stars[first].name;
    return stars;
}

SearchLimits limits() {
    SearchLimits limits;
    limits.maxTime = 30;
    limits.n = 4;
    return limits;
}

// The search one star after another: each listed star searched with the
// first entry of its name, its file written (twice for a name listed twice)
// or its refusal told.
using Files = std::map<std::string, std::string>;  // path and content

struct OneByOne {
    std::string console;
    Files files;
};
OneByOne searchOneByOne(StarList stars, const SearchLimits& limits = ::kelvarix::limits()) {
    OneByOne expected;
    for (const Star& listed : stars) {
        const Star& entry =
            *std::find_if(stars.begin(), stars.end(), [&](const Star& s) { return s.name == listed.name; });
        StandardSearchSky sky(kSite);
        std::string report;
        try {
            report = renderSearch(searchStar(entry, kJd0, limits, sky));
        } catch (const Error& refusal) {
            expected.console += std::string(refusal.what()) + "\n";
            continue;
        }
        const std::string path = starSearchPath(listed.name);
        expected.files[path] = report;
        expected.console += "Output saved to file \"" + path + "\"\n\n";
    }
    return expected;
}

class EveryStarSearch : public ::testing::Test {
protected:
    EveryStarSearch() : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir_.path());
    }
    ~EveryStarSearch() override { std::filesystem::current_path(previous_); }

    // Files of an earlier run under output/, one for every name of the
    // catalogue; returns them.
    Files writeEarlierRun(StarList stars) const {
        std::filesystem::create_directory(kReportDirectory);
        Files files;
        for (const Star& star : stars) {
            const std::string path = starSearchPath(star.name);
            if (path.size() > 200) continue;  // no such file can be
            files[path] = "from an earlier run\n";
            dir_.write(path, files[path]);
        }
        return files;
    }

    // The files under output/ and their content, temporary ones included.
    Files written() const {
        Files files;
        for (const auto& entry : std::filesystem::directory_iterator(kReportDirectory)) {
            const std::string path = std::string(kReportDirectory) + "/" + entry.path().filename().string();
            files[path] = dir_.read(path);
        }
        return files;
    }

    std::istringstream in_;
    std::ostringstream out_;
    Console console_{in_, out_};

private:
    testing::TempDir dir_;
    std::filesystem::path previous_;
};

// Into a new output/, and over the files of an earlier run: those of the
// refused stars stay as they were, the others are replaced.
TEST_F(EveryStarSearch, FilesAndLinesAreThoseOfOneSearchAfterAnother) {
    const Catalogue stars = catalogueOf(catalogue());
    const OneByOne expected = searchOneByOne(stars);
    for (const bool earlierRun : {false, true}) {
        std::filesystem::remove_all(kReportDirectory);
        out_.str("");
        Files files = earlierRun ? writeEarlierRun(stars) : Files{};
        saveEveryStarSearch(console_, kAstronomy, stars, kJd0, limits());
        for (const auto& [path, report] : expected.files) files[path] = report;
        EXPECT_EQ(out_.str(), expected.console) << earlierRun;
        EXPECT_EQ(written(), files) << earlierRun;
    }
}

// Reports longer than a task keeps in memory, so that some lie partly in
// its temporary file and partly in memory.
TEST_F(EveryStarSearch, LongReportsComeOutWhole) {
    std::vector<OwnedStar> owned;
    for (int i = 0; i < 40; ++i)
        owned.emplace_back(std::string("P").append(std::to_string(i)).append(" Cep"), i * 9.0, 80.0 + i % 9,
                           kJd0 + i * 0.01, 0.05 + i * 0.001, 0.1, "", "EW");
    SearchLimits many = limits();
    many.maxTime = 365;
    many.n = 1500;
    const Catalogue stars = catalogueOf(owned);
    saveEveryStarSearch(console_, kAstronomy, stars, kJd0, many);
    const OneByOne expected = searchOneByOne(stars, many);
    EXPECT_EQ(out_.str(), expected.console);
    EXPECT_EQ(written(), expected.files);
}

// Into a new output/, and over the files of an earlier run, which the
// stars from the failing one on leave as they were. Their files were
// written ahead, as their searches were done: none of them, nor any
// temporary file, is left.
TEST_F(EveryStarSearch, AFileThatCannotBeWrittenEndsTheRunAtItsStar) {
    std::vector<OwnedStar> owned = catalogue();
    owned[1500].name = std::string(300, 'x');  // longer than a file name can be
    const Catalogue stars = catalogueOf(owned);
    const OneByOne before = searchOneByOne(StarList(stars).subspan(0, 1500));
    for (const bool earlierRun : {false, true}) {
        std::filesystem::remove_all(kReportDirectory);
        out_.str("");
        Files files = earlierRun ? writeEarlierRun(stars) : Files{};
        try {
            saveEveryStarSearch(console_, kAstronomy, stars, kJd0, limits());
            ADD_FAILURE() << "the search went past the file it cannot write";
        } catch (const Error& failure) {
            EXPECT_NE(std::string(failure.what()).find("cannot write \"output/obs_xxx"), std::string::npos)
                << failure.what();
        }
        for (const auto& [path, report] : before.files) files[path] = report;
        EXPECT_EQ(out_.str(), before.console) << earlierRun;
        EXPECT_EQ(written(), files) << earlierRun;
    }
}

TEST_F(EveryStarSearch, ExportsHoldTheMinimaOfOneSearchAfterAnother) {
    const Catalogue stars = catalogueOf(catalogue());
    auto describe = [](const Star& star, const ObservableMinimum& m) {
        return describeMinimum(kAstronomy, star, m.jd, m.kind, m.at[0], m.at[2]);
    };
    const std::vector<MinimumDetails> details =
        describeEveryStarSearch(console_, kAstronomy, stars, kJd0, limits(), describe);

    std::string refusals;
    std::vector<MinimumDetails> expected;
    for (const Star& listed : stars) {
        const Star& entry =
            *std::find_if(stars.begin(), stars.end(), [&](const Star& s) { return s.name == listed.name; });
        StandardSearchSky sky(kSite);
        try {
            for (const ObservableMinimum& m : searchStar(entry, kJd0, limits(), sky))
                expected.push_back(describe(entry, m));
        } catch (const Error& refusal) {
            refusals += std::string(refusal.what()) + "\n";
        }
    }
    EXPECT_EQ(out_.str(), refusals);
    EXPECT_EQ(renderCsv(details), renderCsv(expected));
}

}  // namespace
}  // namespace kelvarix
