#pragma once
// The machine-readable outputs of the night list and the star search: CSV
// for spreadsheets, JSON for scripts, iCalendar for calendar programs. Each
// renders the same MinimumDetails records; the text renderers of
// night_list.h and star_search.h stay as they are for people.
//
// All instants are UT and are written in the proleptic Gregorian calendar
// (ISO 8601), also before 1582: that is what every consumer of these formats
// reads, unlike the printed reports, whose dates switch to the Julian
// calendar there (jd2date). Texts are UTF-8 without a byte order mark.
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "astro/observatory.h"
#include "reports/minimum_details.h"

namespace kelvarix {

// ISO 8601 UTC date-time of a Julian Date, to the second.
//   jd: Julian Date, UT. Rounded to the nearest second (halves up), so an
//       instant a hair before a whole second, as sums of doubles give it,
//       reads as that second; the rounding carries into the minute, day and
//       year.
// Returns "YYYY-MM-DDTHH:MM:SSZ", e.g. "2020-06-01T20:24:00Z", proleptic
// Gregorian.
// Throws Error when jd is not finite or the rounded instant falls outside
// the years 1..9999 (JD 1721425.5 to 5373484.5), which four digits cannot
// carry.
std::string isoUtc(double jd);

// The records as CSV (RFC 4180): a header row, then one row per record in
// the given order, every line ending in CRLF. A field is quoted (its quotes
// doubled) only when it holds a comma, a quote, a CR or an LF.
// Columns and units:
//   star, type                    the catalogue's texts
//   kind                          "primary" or "secondary"
//   jd, time_utc                  the minimum: JD (UT) with 5 decimals
//                                 (0.9 s), and isoUtc
//   start_jd, start_utc,          the span to observe, likewise
//   end_jd, end_utc
//   alt_start, alt_min, alt_end   the star's altitude, degrees, 2 decimals
//   airmass_start, airmass_min,   3 decimals
//   airmass_end
//   sun_alt, moon_alt             degrees at the minimum, 2 decimals
//   moon_illumination             fraction 0..1, 3 decimals
//   moon_distance                 degrees, 2 decimals
// A value that is not finite (an airmass below the horizon, say) is an
// empty field, which spreadsheets and CSV readers take as missing, where
// "nan" would be text. Throws Error as isoUtc for a finite JD out of range.
std::string renderCsv(std::span<const MinimumDetails> minima);

// What a JSON output was made from, for its "meta" object, so that a file
// read long after still says where, how and for what it was computed.
// NaN in any number is written as null.
struct NightExportParameters {
    double night0 = std::numeric_limits<double>::quiet_NaN();   // 0 h UT in the middle of the night, JD
    double sunset = std::numeric_limits<double>::quiet_NaN();   // the night's bounds, JD (UT)
    double sunrise = std::numeric_limits<double>::quiet_NaN();
    double minAlt = std::numeric_limits<double>::quiet_NaN();   // lowest star altitude kept, degrees
};
struct SearchExportParameters {
    std::string star;                                          // the star searched, UTF-8
    double from = std::numeric_limits<double>::quiet_NaN();    // the search's start, JD (UT)
    double minAlt = std::numeric_limits<double>::quiet_NaN();  // lowest star altitude, degrees
    double maxSun = std::numeric_limits<double>::quiet_NaN();  // highest Sun altitude, degrees
    double maxTime = std::numeric_limits<double>::quiet_NaN(); // search interval after `from`, days
    long long wanted = 0;                                      // observable minima asked for
};
struct ExportMeta {
    Observatory site{};               // lat, lon: degrees (north, east positive); elev: metres
    std::string mode = "standard";    // the astronomy's name (Astronomy::name)
    std::variant<NightExportParameters, SearchExportParameters> parameters;
};

// The records as one JSON object, indented by 2 spaces, ending in a newline:
//   {"meta": {"program": "kelvarix", "what": "night"|"search",
//             "mode": "standard"|"precise",
//             "site": {"latitude", "longitude", "elevation"},
//             "night": {"night0_jd", "night0_utc", "sunset_jd", "sunset_utc",
//                       "sunrise_jd", "sunrise_utc", "min_alt"}
//             or "search": {"star", "from_jd", "from_utc", "min_alt",
//                           "max_sun_alt", "interval_days", "wanted"}},
//    "minima": [{"star", "type", "kind", "jd", "time_utc",
//                "start": {"jd", "utc", "star_alt", "airmass"},
//                "minimum": {...}, "end": {...},
//                "sun_alt", "moon_alt", "moon_illumination", "moon_distance"}]}
// Keys stay in this order. Units and decimals are those of renderCsv, so
// both files carry the same values (a JD to 5 decimals, more digits than the
// predictions deserve would only be noise); site values are written as
// given. A value that is not finite is null (JSON has no NaN), and so is the
// UTC text of such an instant. Names stay UTF-8, not \u escapes; a byte that
// is not UTF-8 becomes U+FFFD, since JSON text must be UTF-8.
// Throws Error as isoUtc for a finite JD out of range.
std::string renderJson(std::span<const MinimumDetails> minima, const ExportMeta& meta);

// The records as an iCalendar file (RFC 5545), one VEVENT per record, for
// calendar programs:
//   UID       "<16 hex digits>-<p|s>-<YYYYMMDDTHHMMZ>@kelvarix": a hash of the
//             star's name, the kind and the minimum to the minute, so that
//             exporting the same minimum again (another night list, another
//             mode a few seconds off) updates the calendar entry instead of
//             adding one; only a prediction that moves across a half-minute
//             boundary gets a new UID.
//   DTSTAMP   the minimum itself, not the clock: the standard requires the
//             property, and taking it from the data makes every export of
//             the same minima the same bytes.
//   DTSTART, DTEND   the span to observe, "YYYYMMDDTHHMMSSZ" (UTC, rounded
//             to the second); an instant that is not finite is replaced by
//             the minimum's, and DTEND is left out when it is not after
//             DTSTART (the standard wants it later), making the event an
//             instant.
//   SUMMARY   "<star> primary minimum" or "<star> secondary minimum".
//   DESCRIPTION   several lines: the minimum's time and JD, the star's type,
//             its altitudes and airmasses, the Sun, the Moon ("n/a" for a
//             value that is not finite).
// Texts are escaped (\\ \; \, and \n for a line break; other control
// characters become spaces, which TEXT cannot hold), lines end in CRLF and
// are folded at 75 octets, never inside a UTF-8 character, continuation
// lines beginning with one space. With no records the calendar holds no
// event, which calendar programs read as an empty calendar.
// Throws Error when a minimum's JD is not finite or, as isoUtc, out of range.
std::string renderIcs(std::span<const MinimumDetails> minima);

// The machine-readable formats.
enum class ExportFormat { csv, json, ics };

// One of the documents above written piece by piece, for lists too long to
// hold: head(), then the records' text, made by appendRecord (on any thread,
// into any buffer) and handed on in order through pass(), then tail().
class ExportWriter {
public:
    ExportWriter(ExportFormat format, const ExportMeta& meta);
    std::string head() const;
    // Throws Error as the whole-document renderers.
    void appendRecord(std::string& out, const MinimumDetails& minimum) const;
    // Hands records' text, the next in the document's order, to sink.
    void pass(std::string_view records, const std::function<void(std::string_view)>& sink);
    std::string tail() const;

private:
    ExportFormat format_;
    ExportMeta meta_;
    bool any_ = false;  // records passed so far
};

}  // namespace kelvarix
