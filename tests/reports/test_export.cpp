/*
 * Checks how instants and minimum records turn into ISO, CSV, JSON and iCalendar text. Several
 * tests feed the same four records from sample(), built by record(), to a renderer, and the checks
 * take the text apart again: splitOn() cuts it at CRLF, unfold() undoes iCalendar folding and
 * nlohmann::json parses the JSON. Expected lines refer to those records by position, so reordering
 * or editing sample() breaks assertions in several tests. The tests share no mutable state; the
 * last one writes files, and only when an environment variable names a directory.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "astro/calendar.h"
#include "common/error.h"
#include "common/text.h"
#include "reports/export.h"

namespace kelvarix {
namespace {

// Marks a missing field in a record. As the instant of the minimum itself, or as the argument of
// isoUtc(), it must raise an Error instead.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// One second as a fraction of a day. Near JD 2459000 neighbouring doubles lie 2^-31 day apart,
// about 40 microseconds, so offsets such as 0.4 * kSecond survive the subtraction.
constexpr double kSecond = 1.0 / 86400;

// Over 75 octets of two-, three- and four-byte characters, so that a fold
// at 75 octets would land inside one.
const std::string kLongName =
    "Звезда β Персея – Алголь, «демон» 𝛽 Per – очень длинное имя для проверки";

// Gives a complete record, so that a test changes only the field it is about. The values exercise
// rounding and padding: 30.123 must come out as 30.12, 50 as 50.00 and an airmass of 1.4 as 1.400.
MinimumDetails record(std::string star, std::string type, MinimumKind kind, double jd) {
    MinimumDetails m;
    m.star = std::move(star);
    m.type = std::move(type);
    m.kind = kind;
    m.jd = jd;
    m.start = jd - 0.05;  // 1 h 12 min either side
    m.end = jd + 0.05;
    m.starAlt[0] = 30.123, m.starAlt[1] = 45.5, m.starAlt[2] = 50;
    m.airmass[0] = 1.99, m.airmass[1] = 1.4, m.airmass[2] = 1.3;
    m.sunAlt = -18.25, m.moonAlt = 10, m.moonIllumination = 0.5, m.moonDistance = 60;
    return m;
}

// The records every renderer is tried on: plain, CSV and TEXT specials,
// missing values (the star below the horizon at the start, no start
// instant, no Moon distance) and a long UTF-8 name.
std::vector<MinimumDetails> sample() {
    // The second instant lies 0.3 s before midnight on 1 January 2021, so its day and year come
    // out right only if the time is rounded before the date is split off. In the third name the
    // semicolon and backslash need escapes in iCalendar but no quotes in CSV.
    std::vector<MinimumDetails> v{
        record("RZ Cas", "EA", MinimumKind::primary, 2459002.35),
        record("Star, \"the\" one", "EB/KE", MinimumKind::secondary, 2459215.5 - 0.3 * kSecond),
        record("semi;colon\\back", "EA\r\nnew", MinimumKind::primary, 2460370.0),
        record(kLongName, "EA", MinimumKind::secondary, 2459002.6),
    };
    // The altitude of -1.5 stays a real value to be printed. airmass[1] is cleared although the
    // star stands at 45.5 degrees there, so a gap has to be recognised from each value itself, not
    // from the altitude.
    v[1].start = kNaN;
    v[1].starAlt[0] = -1.5;
    v[1].airmass[0] = kNaN;
    v[1].airmass[1] = kNaN;
    v[1].moonDistance = kNaN;
    return v;
}

// Keeps empty pieces: n separators give n + 1 parts, and a text that ends in the separator gives a
// final empty part. The separator must not be empty, or the search would stop advancing.
std::vector<std::string> splitOn(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + separator.size())
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

// Removes each CRLF followed by a space, the mark of a folded line. A CRLF before any other
// character is a real line end and stays.
std::string unfold(std::string ics) {
    for (std::size_t at; (at = ics.find("\r\n ")) != std::string::npos;) ics.erase(at, 3);
    return ics;
}

TEST(ExportIsoUtc, RoundsToTheSecondInTheProlepticGregorianCalendar) {
    struct Case {
        double jd;
        const char* iso;
    };
    // Julian days begin at noon, so 2459002.35 is 0.35 day, or 8 h 24 min, after noon on 1 June:
    // 20:24. The pairs at 0.4 s and 0.6 s before midnight fix the rounding at half a second.
    const Case cases[] = {
        {2459002.35, "2020-06-01T20:24:00Z"},
        {2459002.5 - 0.4 * kSecond, "2020-06-02T00:00:00Z"},  // up across midnight
        {2459002.5 - 0.6 * kSecond, "2020-06-01T23:59:59Z"},
        {2459215.5 - 0.3 * kSecond, "2021-01-01T00:00:00Z"},  // up across a year
        {2460370.0, "2024-02-29T12:00:00Z"},
        {2299159.5, "1582-10-14T00:00:00Z"},  // Gregorian, not Julian 4 October
        {1721425.5, "0001-01-01T00:00:00Z"},
        {1721425.5 - 0.4 * kSecond, "0001-01-01T00:00:00Z"},
        {5373484.5 - kSecond, "9999-12-31T23:59:59Z"},
    };
    for (const Case& c : cases) EXPECT_EQ(isoUtc(c.jd), c.iso) << c.jd;
    // The limits apply to the rounded time: 0.4 s before year 1 is accepted above because it
    // rounds into the year, while 0.4 s before year 10000 rounds out of the four-digit range and
    // must throw.
    for (double jd : {kNaN, std::numeric_limits<double>::infinity(), 1721425.5 - kSecond,
                      5373484.5 - 0.4 * kSecond, 1e300})
        EXPECT_THROW(isoUtc(jd), Error) << jd;
}

// Every day of the years 1 to 9999, written at 18:00, read back through
// Meeus's formula (proleptic Gregorian in date2jd): the two calendars agree
// on every month end and leap day, and no day is skipped or repeated.
TEST(ExportIsoUtc, AgreesWithMeeusOnEveryDay) {
    int wrong = 0;
    // Starts at 18:00 on 1 January of year 1. A fraction of .25 is exact in binary, so adding 1
    // some 3.65 million times gathers no error and the != below can compare exactly. The loop
    // gives up after five wrong days to keep the log short.
    for (double jd = 1721426.25; jd < 5373484.5 && wrong < 5; jd += 1) {
        const std::string iso = isoUtc(jd);
        // The hour is preset to 18 because sscanf reads only the date; the time part is compared
        // as text from position 10.
        DateTime date{0, 0, 0, 18, 0, 0};
        ASSERT_EQ(std::sscanf(iso.c_str(), "%4d-%2d-%2d", &date.year, &date.month, &date.day), 3) << iso;
        if (iso.substr(10) != "T18:00:00Z" || date2jd(date) != jd)
            ADD_FAILURE() << "JD " << jd << " written as " << iso << ", wrong " << ++wrong;
    }
}

TEST(ExportCsv, QuotesOnlyWhatNeedsItAndLeavesMissingValuesEmpty) {
    const auto minima = sample();
    // The split knows nothing of CSV quoting. With four records it must give seven pieces: the
    // header, four records, one more for the CRLF inside a type and the empty piece after the last
    // CRLF.
    const auto lines = splitOn(renderCsv(minima), "\r\n");
    // The type "EA\r\nnew" is quoted, so its CRLF splits one record in two here.
    ASSERT_EQ(lines.size(), 1 + minima.size() + 1 + 1);
    EXPECT_EQ(lines[0],
              "star,type,kind,jd,time_utc,start_jd,start_utc,end_jd,end_utc,alt_start,alt_min,alt_end,"
              "airmass_start,airmass_min,airmass_end,sun_alt,moon_alt,moon_illumination,moon_distance");
    EXPECT_EQ(lines[1],
              "RZ Cas,EA,primary,2459002.35000,2020-06-01T20:24:00Z,2459002.30000,2020-06-01T19:12:00Z,"
              "2459002.40000,2020-06-01T21:36:00Z,30.12,45.50,50.00,1.990,1.400,1.300,-18.25,10.00,0.500,60.00");
    // Missing values leave their commas in place: two empty fields for the start, two for the
    // airmass and one at the end of the line. The instant, 0.3 s short of midnight, rounds to
    // .50000 in the Julian date as well.
    EXPECT_EQ(lines[2],
              "\"Star, \"\"the\"\" one\",EB/KE,secondary,2459215.50000,2021-01-01T00:00:00Z,,,"
              "2459215.55000,2021-01-01T01:12:00Z,-1.50,45.50,50.00,,,1.300,-18.25,10.00,0.500,");
    EXPECT_EQ(lines[3], "semi;colon\\back,\"EA");
    EXPECT_EQ(lines[4].substr(0, 13), "new\",primary,");
    // The 16 extra bytes are the two quotes and the 14 characters of ,EA,secondary, after the
    // name. The comma in the name is what calls for quotes.
    EXPECT_EQ(lines[5].substr(0, kLongName.size() + 16), "\"" + kLongName + "\",EA,secondary,");
    EXPECT_EQ(lines.back(), "");  // the last line ends in CRLF too
}

// The document is written a record at a time; it must read as one JSON
// value dumped whole would, with none, one or many records.
TEST(ExportJson, WrittenInPiecesIsTheWholeDump) {
    const auto minima = sample();
    ExportMeta meta{{49.2, 16.6, 300}, "standard", NightExportParameters{2459002.5, 2459002.33, 2459002.62, 20}};
    // A count of 0 covers the empty array, 1 a list without a comma between records, and the full
    // size the commas between them.
    for (std::size_t count : {std::size_t{0}, std::size_t{1}, minima.size()}) {
        const std::string text = renderJson(std::span(minima).first(count), meta);
        // ordered_json keeps the keys in the order they were read. Plain json would sort them, and
        // the new dump could differ from the text even when the content is right.
        const auto whole = nlohmann::ordered_json::parse(text);
        EXPECT_EQ(text, whole.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n") << count;
    }
}

TEST(ExportJson, ParsesBackWithNullsForMissingValues) {
    const auto minima = sample();
    struct Case {
        ExportMeta meta;
        const char* what;
    };
    const Case cases[] = {
        {{{49.2, 16.6, 300}, "standard", NightExportParameters{2459002.5, 2459002.33, 2459002.62, 20}}, "night"},
        {{{49.2, 16.6, 300}, "precise", SearchExportParameters{kLongName, 2459002.5, 20, -10, 365, 20}}, "search"},
    };
    for (const Case& c : cases) {
        const std::string text = renderJson(minima, c.meta);
        // Pins the two-space indent and "meta" as the first key, which parsing would hide.
        EXPECT_EQ(text.substr(0, 12), "{\n  \"meta\": ");
        EXPECT_EQ(text.back(), '\n');
        EXPECT_NE(text.find(kLongName), std::string::npos);  // UTF-8, not \u escapes
        const auto json = nlohmann::json::parse(text);
        const auto& meta = json["meta"];
        EXPECT_EQ(meta["what"], c.what);
        EXPECT_EQ(meta["mode"], c.meta.mode);
        EXPECT_EQ(meta["site"]["elevation"], 300);
        if (meta["what"] == "night") {
            // Follows from 2459002.33: 0.33 day after noon is 7.92 h, or 19:55:12.
            EXPECT_EQ(meta["night"]["sunset_utc"], "2020-06-01T19:55:12Z");
        } else {
            EXPECT_EQ(meta["search"]["star"], kLongName);
            EXPECT_EQ(meta["search"]["wanted"], 20);
        }
        const auto& list = json["minima"];
        ASSERT_EQ(list.size(), minima.size());
        for (std::size_t i = 0; i < minima.size(); ++i) {
            EXPECT_EQ(list[i]["star"], minima[i].star);
            EXPECT_EQ(list[i]["time_utc"], isoUtc(minima[i].jd));
            EXPECT_EQ(list[i]["minimum"]["utc"], isoUtc(minima[i].jd));
        }
        // The Julian date comes back in full, while the altitude was rounded from 30.123 to two
        // decimals before it was written as a number.
        EXPECT_EQ(list[0]["jd"], 2459002.35);
        EXPECT_EQ(list[0]["start"]["star_alt"], 30.12);
        EXPECT_EQ(list[0]["kind"], "primary");
        const auto& missing = list[1];
        EXPECT_EQ(missing["kind"], "secondary");
        // json is const, so operator[] does not insert a null for an absent key; the key has to be
        // there, with null as its written value.
        EXPECT_TRUE(missing["start"]["jd"].is_null());
        EXPECT_TRUE(missing["start"]["utc"].is_null());
        EXPECT_TRUE(missing["start"]["airmass"].is_null());
        EXPECT_TRUE(missing["minimum"]["airmass"].is_null());
        EXPECT_TRUE(missing["moon_distance"].is_null());
        EXPECT_EQ(missing["end"]["airmass"], 1.3);
    }
    // JSON text must be UTF-8: a stray byte becomes U+FFFD instead of a throw.
    const MinimumDetails bad = record("bad\xff", "EA", MinimumKind::primary, 2459002.35);
    // A span over a single record, with default metadata. The byte 0xFF cannot occur in UTF-8, and
    // EF BF BD is U+FFFD encoded.
    const auto json = nlohmann::json::parse(renderJson({&bad, 1}, {}));
    EXPECT_EQ(json["minima"][0]["star"], "bad\xEF\xBF\xBD");
}

TEST(ExportIcs, FoldsEscapesAndKeepsTheInstants) {
    const auto minima = sample();
    const std::string ics = renderIcs(minima);
    // Stops the test on a text too short for the size() - 2 below, which would otherwise wrap
    // around.
    ASSERT_GE(ics.size(), 2u);
    EXPECT_EQ(ics.substr(ics.size() - 2), "\r\n");
    // The final CRLF is cut off first, so that lines.back() is the last real line and not an empty
    // piece.
    const auto lines = splitOn(ics.substr(0, ics.size() - 2), "\r\n");
    for (const std::string& line : lines) {
        // The limit counts bytes, not characters, and leaves out the CRLF. For a folded line it
        // includes the leading space.
        EXPECT_LE(line.size(), 75u) << line;
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
        EXPECT_EQ(firstInvalidUtf8(line), line.size()) << line;  // no character cut in two
    }
    EXPECT_EQ(lines.front(), "BEGIN:VCALENDAR");
    EXPECT_EQ(lines.back(), "END:VCALENDAR");

    // Contents are looked up in the unfolded text, since a fold may fall inside any long line.
    const std::string text = unfold(ics);
    // The CRLF on both sides makes the match cover whole lines. An entry may span several lines,
    // which then also have to follow each other directly. DTSTAMP is expected to equal the instant
    // of the minimum, so the output does not depend on the clock.
    const auto has = [&](const std::string& line) { return text.find("\r\n" + line + "\r\n") != std::string::npos; };
    for (const char* line : {"VERSION:2.0", "PRODID:-//kelvarix//observing planner//EN", "CALSCALE:GREGORIAN",
                             "DTSTAMP:20200601T202400Z", "DTSTART:20200601T191200Z", "DTEND:20200601T213600Z",
                             "SUMMARY:RZ Cas primary minimum",
                             // no start: the event starts at the minimum
                             "DTSTAMP:20210101T000000Z\r\nDTSTART:20210101T000000Z\r\nDTEND:20210101T011200Z",
                             "SUMMARY:Star\\, \"the\" one secondary minimum",
                             "SUMMARY:semi\\;colon\\\\back primary minimum"})
        EXPECT_TRUE(has(line)) << line;
    // The name's only comma must gain a backslash; its other characters pass through unchanged.
    EXPECT_TRUE(has("SUMMARY:" + kLongName.substr(0, kLongName.find(',')) + "\\" +
                    kLongName.substr(kLongName.find(',')) + " secondary minimum"));
    EXPECT_NE(text.find("DESCRIPTION:Minimum: 2020-06-01T20:24:00Z (JD 2459002.35000)\\nType: EA\\n"
                        "Observe: 2020-06-01T19:12:00Z to 2020-06-01T21:36:00Z\\n"
                        "Star altitude: 30.12° at the start\\, 45.50° at the minimum\\, 50.00° at the end\\n"
                        "Airmass: 1.990\\, 1.400\\, 1.300\\nSun altitude: -18.25°\\n"
                        "Moon: altitude 10.00°\\, illuminated 0.500\\, 60.00° from the star\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("Type: EA\\nnew\\n"), std::string::npos);  // CRLF in a text: one \n
    EXPECT_NE(text.find("Airmass: n/a\\, n/a\\, 1.300"), std::string::npos);

    std::size_t events = 0;
    for (const std::string& line : lines) events += line == "BEGIN:VEVENT";
    EXPECT_EQ(events, minima.size());
    // A missing start falls back to the minimum, but without the minimum there is no instant to
    // place the event at, so rendering must throw.
    const MinimumDetails noJd = record("X", "EA", MinimumKind::primary, kNaN);
    EXPECT_THROW(renderIcs({&noJd, 1}), Error);
}

TEST(ExportIcs, FoldsAtEveryAlignmentOfMultiByteCharacters) {
    // The widest character in the name takes four bytes, so shifts of 0 to 3 move the fold limit
    // across the positions inside it. Doubling the name makes the text run over several folds.
    for (std::size_t shift = 0; shift < 4; ++shift) {
        const MinimumDetails m = record(std::string(shift, 'a') + kLongName + kLongName, "EA",
                                        MinimumKind::primary, 2459002.35);
        const std::string ics = renderIcs({&m, 1});
        for (const std::string& line : splitOn(ics, "\r\n")) {
            EXPECT_LE(line.size(), 75u);
            EXPECT_EQ(firstInvalidUtf8(line), line.size()) << shift;
        }
        // Only the part before the first comma is compared, because the comma itself is escaped in
        // the output.
        EXPECT_NE(unfold(ics).find(std::string(shift, 'a') + kLongName.substr(0, kLongName.find(','))),
                  std::string::npos);
    }
}

TEST(ExportIcs, UidDependsOnlyOnStarKindAndMinute) {
    const MinimumDetails base = record("RZ Cas", "EA", MinimumKind::primary, 2459002.35);
    // Renders one event and cuts out the value between "UID:" and the next CRLF; the 6 skips the
    // CRLF and the four characters of the key.
    const auto uid = [](const MinimumDetails& m) {
        const std::string ics = renderIcs({&m, 1});
        const std::size_t at = ics.find("\r\nUID:") + 6;
        return ics.substr(at, ics.find("\r\n", at) - at);
    };
    // The first 16 characters are left out of this comparison. The kind and minute sit in the
    // suffix, so the case below that changes only the star shows that the name goes into those 16.
    EXPECT_EQ(uid(base).substr(16), "-p-20200601T2024Z@kelvarix");
    struct Case {
        void (*change)(MinimumDetails&);
        bool same;
    };
    // The minute is the nearest one: from 20:24:00, adding 20 s still gives 20:24, while adding 40
    // s gives 20:25. The last case adds one trailing space to the name, which already counts as
    // another star.
    const Case cases[] = {
        {[](MinimumDetails&) {}, true},
        {[](MinimumDetails& m) { m.jd += 20 * kSecond; }, true},  // same minute
        {[](MinimumDetails& m) { m.start -= 0.01, m.sunAlt = -30, m.type = "EW"; }, true},
        {[](MinimumDetails& m) { m.jd += 40 * kSecond; }, false},
        {[](MinimumDetails& m) { m.kind = MinimumKind::secondary; }, false},
        {[](MinimumDetails& m) { m.star = "RZ Cas "; }, false},
    };
    for (const Case& c : cases) {
        MinimumDetails changed = base;
        c.change(changed);
        EXPECT_EQ(uid(changed) == uid(base), c.same) << uid(changed);
    }
}

// Writes the sample's outputs for tests/reports/check_exports.py, which
// reads them with Python's csv, json and icalendar modules; only when that
// script asks, through KELVARIX_EXPORT_DIR.
TEST(ExportFiles, WrittenForThePythonChecker) {
    const char* dir = std::getenv("KELVARIX_EXPORT_DIR");
    if (!dir) GTEST_SKIP() << "KELVARIX_EXPORT_DIR not set";
    const auto minima = sample();
    const ExportMeta meta{{49.2, 16.6, 300}, "standard", NightExportParameters{2459002.5, 2459002.33, 2459002.62, 20}};
    // Only the first pair spells out its type. The loop's element type is deduced from it, and the
    // braced pairs after it convert to that type.
    for (const auto& [name, text] : {std::pair<std::string, std::string>{"minima.csv", renderCsv(minima)},
                                     {"minima.json", renderJson(minima, meta)},
                                     {"minima.ics", renderIcs(minima)}}) {
        // Binary mode keeps the CRLF and LF line ends exactly as rendered on platforms that
        // translate them. The directory must already exist, since ofstream does not create it.
        std::ofstream out(std::string(dir) + "/" + name, std::ios::binary);
        out << text;
        ASSERT_TRUE(out.good()) << name;
    }
}

}  // namespace
}  // namespace kelvarix
