// The precise mode end to end: the real program's minima and the stars'
// altitudes at them, in the night list's CSV, JSON and text and in the star
// search's CSV, against astropy (data/reference/minima.csv and
// minima_nights.csv, made by scripts/reference/make_minima_reference.py
// from the catalogue minima_catalogue.dat): five sites from 31° S to
// 69.6° N and from 155° W to 149° E, ten nights from 1986 to 2026, epochs
// in HJD (also as --epochs hjd reads the stars before any declaration),
// BJD_TDB and JD.
//
// Tolerances:
// - Minimum times, 1 s: the outputs round them to 0.432 s (a JD to five
//   decimals), 0.5 s (UTC to the second) and 0.3 s (clock time to 0.01
//   min); the light time itself agrees with astropy's to 0.1 ms
//   (tests/precise). A lost TDB − TT (1.7 ms) hides below that, a
//   lost or wrong leap second, light time (up to 8.3 min) or epoch system
//   does not.
// - Altitudes, 0.006°: printed to 0.01°, so rounded by up to 0.005°; the
//   apparent place agrees with astropy's to 0.2″ and the instant to 0.1 ms
//   (the sky turns 15″ a second), together under 0.0001°. What is left,
//   3″, shows a lost refraction (over 1.7′ below 30°, where most of these
//   minima are) or a wrong pressure (the one of Mauna Kea is 39 % lower),
//   and a lost aberration (20″) or nutation (17″) where either is large.
// - Night bounds (the JSON's sunset and sunrise), 2.5 s: 0.432 s of
//   rounding and the 2 s within which the Sun's crossing is held to
//   astropy's at high latitude (tests/precise/test_rise_set.cpp).
//   The reference keeps every minimum 2 min from them and 0.05° from the
//   lowest altitude, so which minima are listed is no matter of rounding.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/precise/reference_table.h"
#include "tests/support/run_program.h"

namespace kelvarix::testing {
namespace {

using precise::testing::ReferenceRow;
using precise::testing::ReferenceTable;

constexpr double kDay = 86400.0;
constexpr double kTimeTolerance = 1.0;         // seconds
constexpr double kAltitudeTolerance = 0.006;   // degrees
constexpr double kNightBoundTolerance = 2.5;   // seconds

struct ReferenceMinimum {
    std::string star, kind;  // kind: "primary" or "secondary"
    double ut = 0;           // JD (UTC) of the light's arrival at the Earth
    double alt = 0;          // refracted altitude, degrees
};

struct ReferenceNight {
    std::string site, lat, lon, elev, date, minAlt;  // as conf.dat and the command line take them
    double sunset = 0, sunrise = 0;                   // JD (UTC)
    std::vector<ReferenceMinimum> minima;
};

std::vector<ReferenceNight> loadNights() {
    std::vector<ReferenceNight> nights;
    ReferenceTable nightTable("minima_nights.csv");
    for (const ReferenceRow& row : nightTable.rows())
        nights.push_back({row.text("site"), row.text("lat"), row.text("lon"), row.text("elev"), row.text("date"),
                          row.text("min_alt"), row.number("sunset"), row.number("sunrise"), {}});
    ReferenceTable minimumTable("minima.csv");
    for (const ReferenceRow& row : minimumTable.rows()) {
        bool placed = false;
        for (ReferenceNight& night : nights)
            if (night.site == row.text("site") && night.date == row.text("date")) {
                night.minima.push_back({row.text("star"), row.text("kind"), row.number("ut"), row.number("alt")});
                placed = true;
            }
        EXPECT_TRUE(placed) << "no night for " << row.describe();
    }
    return nights;
}

const std::vector<ReferenceNight>& referenceNights() {
    static const std::vector<ReferenceNight> nights = loadNights();
    return nights;
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "cannot read " << path;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A working directory at the night's site with the fixture catalogue, where
// `kelvarix --precise --epochs hjd ...` runs.
class PreciseRun {
public:
    explicit PreciseRun(const ReferenceNight& night) {
        dir_.write("conf.dat", night.lat + "\n" + night.lon + "\n" + night.elev + "\n12\n0\n");
        dir_.write("katalog.dat", fileText(std::string(KELVARIX_REFERENCE_DIR) + "/minima_catalogue.dat"));
    }
    std::string operator()(std::vector<std::string> args) const {
        args.insert(args.begin(), {"--precise", "--epochs", "hjd"});
        RunResult r = runKelvarix(dir_, "", args);
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    }

private:
    TempDir dir_;
};

// The program's CSV as rows of named cells (its names here hold no comma
// or quote, so a plain split reads it).
std::vector<std::map<std::string, std::string>> csvRows(const std::string& text) {
    std::vector<std::map<std::string, std::string>> rows;
    std::vector<std::string> header;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> cells;
        std::istringstream cellStream(line);
        for (std::string cell; std::getline(cellStream, cell, ',');) cells.push_back(cell);
        if (header.empty()) {
            header = cells;
            continue;
        }
        EXPECT_EQ(cells.size(), header.size()) << line;
        std::map<std::string, std::string> row;
        for (std::size_t i = 0; i < header.size() && i < cells.size(); ++i) row[header[i]] = cells[i];
        rows.push_back(row);
    }
    return rows;
}

std::chrono::sys_days civilDay(int y, int m, int d) {
    using namespace std::chrono;
    return sys_days{year{y} / month(static_cast<unsigned>(m)) / day(static_cast<unsigned>(d))};
}

// JD of "YYYY-MM-DDTHH:MM:SSZ"; NaN for anything else.
double jdOfUtc(const std::string& text) {
    int y, mo, d, h, mi, s;
    char zone = 0;
    if (std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d%c", &y, &mo, &d, &h, &mi, &s, &zone) != 7 || zone != 'Z')
        return NAN;
    return civilDay(y, mo, d).time_since_epoch().count() + 2440587.5 + (h * 3600.0 + mi * 60.0 + s) / kDay;
}

// "YYYY-MM-DD" of the day before.
std::string dayBefore(const std::string& date) {
    int y, m, d;
    EXPECT_EQ(std::sscanf(date.c_str(), "%d-%d-%d", &y, &m, &d), 3) << date;
    const std::chrono::year_month_day before{civilDay(y, m, d) - std::chrono::days{1}};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(before.year()),
                  static_cast<unsigned>(before.month()), static_cast<unsigned>(before.day()));
    return text;
}

// One minimum as an output gives it; what the output does not print is
// left empty.
struct Listed {
    std::string star, kind;
    double jd = NAN;                       // the printed JD
    std::optional<double> utc;             // the printed UTC, as a JD
    std::optional<double> clockHours;      // the printed UT clock time
    std::optional<double> alt;             // the printed altitude at the minimum
};

// The listed minimum of the reference's star and kind nearest to it, or
// null.
const Listed* nearest(const std::vector<Listed>& listed, const ReferenceMinimum& ref) {
    const Listed* best = nullptr;
    for (const Listed& m : listed) {
        if (m.star != ref.star || m.kind != ref.kind) continue;
        if (!best || std::abs(m.jd - ref.ut) < std::abs(best->jd - ref.ut)) best = &m;
    }
    return best;
}

// Every printed value of the minimum against the reference.
void expectAgrees(const Listed& m, const ReferenceMinimum& ref) {
    SCOPED_TRACE(ref.star + " " + ref.kind);
    EXPECT_NEAR((m.jd - ref.ut) * kDay, 0.0, kTimeTolerance);
    if (m.utc) {
        EXPECT_NEAR((*m.utc - ref.ut) * kDay, 0.0, kTimeTolerance);
    }
    if (m.clockHours) {
        const double refHours = std::fmod(ref.ut + 0.5, 1.0) * 24.0;
        EXPECT_NEAR(std::remainder(*m.clockHours - refHours, 24.0) * 3600.0, 0.0, kTimeTolerance);
    }
    if (m.alt) {
        EXPECT_NEAR(*m.alt, ref.alt, kAltitudeTolerance);
    }
}

// The night's listed minima are the reference's, each where astropy has it.
void expectNightAgrees(const ReferenceNight& night, const std::vector<Listed>& listed) {
    EXPECT_EQ(listed.size(), night.minima.size());
    for (const ReferenceMinimum& ref : night.minima) {
        const Listed* m = nearest(listed, ref);
        if (m) {
            expectAgrees(*m, ref);
        } else {
            ADD_FAILURE() << ref.star << " " << ref.kind << " at JD " << ref.ut << " is not listed";
        }
    }
}

std::vector<Listed> fromCsv(const std::string& text) {
    std::vector<Listed> listed;
    for (auto& row : csvRows(text))
        listed.push_back({row["star"], row["kind"], std::stod(row["jd"]), jdOfUtc(row["time_utc"]), {},
                          std::stod(row["alt_min"])});
    return listed;
}

std::vector<Listed> fromJson(const nlohmann::json& doc) {
    std::vector<Listed> listed;
    for (const auto& m : doc.at("minima"))
        listed.push_back({m.at("star"), m.at("kind"), m.at("jd"), jdOfUtc(m.at("time_utc")), {},
                          m.at("minimum").at("star_alt").get<double>()});
    return listed;
}

// The text list's lines "NAME  JD  H h M.MM m  P|S" between its frames.
std::vector<Listed> fromText(const std::string& text) {
    std::vector<Listed> listed;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> words;
        std::istringstream wordStream(line);
        for (std::string word; wordStream >> word;) words.push_back(word);
        if (words.size() < 7 || words[words.size() - 4] != "h" || words[words.size() - 2] != "m") continue;
        Listed m;
        const std::size_t nameWords = words.size() - 6;
        for (std::size_t i = 0; i < nameWords; ++i) m.star += (i ? " " : "") + words[i];
        m.jd = std::stod(words[nameWords]);
        m.clockHours = std::stod(words[nameWords + 1]) + std::stod(words[nameWords + 3]) / 60.0;
        m.kind = words.back() == "P" ? "primary" : words.back() == "S" ? "secondary" : words.back();
        listed.push_back(m);
    }
    return listed;
}

TEST(PreciseMinimaAgainstAstropy, NightListAsCsv) {
    ASSERT_FALSE(referenceNights().empty());
    for (const ReferenceNight& night : referenceNights()) {
        SCOPED_TRACE(night.site + " " + night.date);
        PreciseRun run(night);
        expectNightAgrees(night, fromCsv(run({"night", night.date, "--min-alt", night.minAlt, "--format", "csv"})));
    }
}

TEST(PreciseMinimaAgainstAstropy, NightListAsJsonWithItsBounds) {
    for (const ReferenceNight& night : referenceNights()) {
        SCOPED_TRACE(night.site + " " + night.date);
        PreciseRun run(night);
        const auto doc =
            nlohmann::json::parse(run({"night", night.date, "--min-alt", night.minAlt, "--format", "json"}));
        expectNightAgrees(night, fromJson(doc));
        const auto& bounds = doc.at("meta").at("night");
        EXPECT_NEAR((bounds.at("sunset_jd").get<double>() - night.sunset) * kDay, 0.0, kNightBoundTolerance);
        EXPECT_NEAR((bounds.at("sunrise_jd").get<double>() - night.sunrise) * kDay, 0.0, kNightBoundTolerance);
    }
}

TEST(PreciseMinimaAgainstAstropy, NightListAsText) {
    for (const ReferenceNight& night : referenceNights()) {
        SCOPED_TRACE(night.site + " " + night.date);
        PreciseRun run(night);
        expectNightAgrees(night, fromText(run({"night", night.date, "--min-alt", night.minAlt})));
    }
}

// The search walks a star's minima by its own route (the light time
// interpolated over the hour, a sky per night). Its limits here admit every
// minimum, so each of the reference's is listed whatever the Sun and the
// eclipse's ends; what the limits decide is tested in tests/reports.
TEST(PreciseMinimaAgainstAstropy, StarSearchAsCsv) {
    for (const ReferenceNight& night : referenceNights()) {
        SCOPED_TRACE(night.site + " " + night.date);
        PreciseRun run(night);
        std::map<std::string, std::vector<Listed>> searched;
        for (const ReferenceMinimum& ref : night.minima) {
            if (!searched.count(ref.star))
                searched[ref.star] = fromCsv(run({"search", ref.star, "--from", dayBefore(night.date), "--days", "3",
                                                  "--count", "100", "--min-alt", "-90", "--max-sun", "90", "--cover",
                                                  "minimum:0", "--format", "csv"}));
            const Listed* m = nearest(searched[ref.star], ref);
            if (m) {
                expectAgrees(*m, ref);
            } else {
                ADD_FAILURE() << ref.star << " " << ref.kind << " at JD " << ref.ut << " is not found";
            }
        }
    }
}

}  // namespace
}  // namespace kelvarix::testing
