#include "reports/export.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "common/error.h"
#include "common/format.h"

namespace kelvarix {
namespace {

using Json = nlohmann::ordered_json;  // keeps keys in the documented order

// Julian Dates of 0001-01-01T00:00Z and 10000-01-01T00:00Z, proleptic
// Gregorian.
constexpr double kFirstJd = 1721425.5;
constexpr double kEndJd = 5373484.5;
// The Julian Day Number of 1970-01-01, the epoch of std::chrono::sys_days.
constexpr long long kJdnOf1970 = 2440588;

struct Utc {
    int year = 0;
    unsigned month = 0, day = 0;
    long long hour = 0, minute = 0, second = 0;
};

// The UTC date-time of jd rounded to the nearest multiple of `unit` seconds
// (1 or 60). Throws Error as isoUtc.
Utc roundedUtc(double jd, long long unit) {
    if (!std::isfinite(jd)) throw Error(fmt::format("the instant JD {} has no date", Num{jd}));
    const auto outOfRange = [jd] {
        return Error(fmt::format("the instant JD {:.5f} lies outside the years 1 to 9999", Num{jd}));
    };
    // A day's margin for the rounding; the test after it is the exact one.
    // Checked first so that no huge value is converted to an integer.
    if (jd < kFirstJd - 1 || jd > kEndJd + 1) throw outOfRange();
    // Days begin at midnight, half a Julian day off. The fraction is the
    // exact difference of two nearby doubles, so rounding happens once.
    const double shifted = jd + 0.5;
    const double whole = std::floor(shifted);
    const long long perDay = 86400 / unit;
    long long units = std::llround((shifted - whole) * static_cast<double>(perDay));
    long long jdn = static_cast<long long>(whole);
    if (units >= perDay) {  // rounded up to the next midnight
        units -= perDay;
        ++jdn;
    }
    // std::chrono's calendar is the proleptic Gregorian one in whole-number
    // arithmetic, exact for every day, where the floating-point formulas of
    // Meeus would need care at the ends of months.
    namespace chr = std::chrono;
    const chr::year_month_day date{chr::sys_days{chr::days{jdn - kJdnOf1970}}};
    if (date.year() < chr::year{1} || date.year() > chr::year{9999}) throw outOfRange();
    const chr::hh_mm_ss time{chr::seconds{units * unit}};
    return Utc{static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
               static_cast<unsigned>(date.day()), time.hours().count(), time.minutes().count(),
               time.seconds().count()};
}

// "YYYYMMDDTHHMMSSZ", the form of an iCalendar UTC DATE-TIME.
std::string icsUtc(double jd) {
    const Utc t = roundedUtc(jd, 1);
    return fmt::format("{:04}{:02}{:02}T{:02}{:02}{:02}Z", t.year, t.month, t.day, t.hour, t.minute,
                       t.second);
}

const char* kindName(MinimumKind kind) { return kind == MinimumKind::primary ? "primary" : "secondary"; }

// A finite value with `decimals` decimals, as printf's %.Nf; empty when the
// value is not finite.
std::string fixed(double value, int decimals) {
    std::string text;
    if (std::isfinite(value)) appendFixed(text, value, 0, decimals);
    return text;
}

// ---- CSV ----

void appendCsvField(std::string& out, std::string_view field) {
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += field;
        return;
    }
    out += '"';
    for (char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

std::string csvUtc(double jd) { return std::isfinite(jd) ? isoUtc(jd) : std::string(); }

// ---- JSON ----

// The value as the CSV writes it, read back: the nearest double to that
// decimal, which nlohmann prints as the same short decimal.
Json jsonNumber(double value, int decimals) {
    if (!std::isfinite(value)) return nullptr;
    const std::string text = fixed(value, decimals);
    double rounded = 0;
    std::from_chars(text.data(), text.data() + text.size(), rounded);  // locale-free
    return rounded;
}

Json jsonRaw(double value) { return std::isfinite(value) ? Json(value) : Json(nullptr); }

Json jsonUtc(double jd) { return std::isfinite(jd) ? Json(isoUtc(jd)) : Json(nullptr); }

Json jsonPoint(double jd, double alt, double airmass) {
    Json point = Json::object();
    point["jd"] = jsonNumber(jd, 5);
    point["utc"] = jsonUtc(jd);
    point["star_alt"] = jsonNumber(alt, 2);
    point["airmass"] = jsonNumber(airmass, 3);
    return point;
}

Json jsonMeta(const ExportMeta& meta) {
    Json out = Json::object();
    out["program"] = "kelvarix";
    const auto* night = std::get_if<NightExportParameters>(&meta.parameters);
    out["what"] = night ? "night" : "search";
    out["mode"] = meta.mode;
    Json site = Json::object();
    site["latitude"] = jsonRaw(meta.site.lat);
    site["longitude"] = jsonRaw(meta.site.lon);
    site["elevation"] = jsonRaw(meta.site.elev);
    out["site"] = site;
    Json parameters = Json::object();
    if (night) {
        parameters["night0_jd"] = jsonNumber(night->night0, 5);
        parameters["night0_utc"] = jsonUtc(night->night0);
        parameters["sunset_jd"] = jsonNumber(night->sunset, 5);
        parameters["sunset_utc"] = jsonUtc(night->sunset);
        parameters["sunrise_jd"] = jsonNumber(night->sunrise, 5);
        parameters["sunrise_utc"] = jsonUtc(night->sunrise);
        parameters["min_alt"] = jsonRaw(night->minAlt);
        out["night"] = parameters;
    } else {
        const auto& search = std::get<SearchExportParameters>(meta.parameters);
        parameters["star"] = search.star;
        parameters["from_jd"] = jsonNumber(search.from, 5);
        parameters["from_utc"] = jsonUtc(search.from);
        parameters["min_alt"] = jsonRaw(search.minAlt);
        parameters["max_sun_alt"] = jsonRaw(search.maxSun);
        parameters["interval_days"] = jsonRaw(search.maxTime);
        parameters["wanted"] = search.wanted;
        out["search"] = parameters;
    }
    return out;
}

// ---- iCalendar ----

// TEXT value escaping. A CR LF pair, a lone LF or a lone CR is one line
// break.
std::string icsText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
            case '\\': out += "\\\\"; break;
            case ';': out += "\\;"; break;
            case ',': out += "\\,"; break;
            case '\n': out += "\\n"; break;
            case '\r':
                if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
                out += "\\n";
                break;
            default: {
                const auto u = static_cast<unsigned char>(c);
                out += (u < 0x20 && c != '\t') || u == 0x7F ? ' ' : c;
            }
        }
    }
    return out;
}

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Appends "NAME:value" folded into lines of at most 75 octets, each ending
// in CRLF, continuations starting with a space. A cut moves back before the
// continuation bytes of a UTF-8 character (at most 3), so every character
// stays on one line; in bytes that are not UTF-8 it stays at 75.
void appendContentLine(std::string& out, std::string_view name, std::string_view value) {
    const std::string line = std::string(name) + ":" + std::string(value);
    constexpr std::size_t kOctets = 75;
    std::size_t pos = 0;
    for (bool first = true;; first = false) {
        const std::size_t room = first ? kOctets : kOctets - 1;  // the space counts
        if (!first) out += ' ';
        if (line.size() - pos <= room) {
            out.append(line, pos, std::string::npos);
            out += "\r\n";
            return;
        }
        std::size_t cut = pos + room;
        std::size_t back = cut;
        while (back > cut - 3 && isContinuationByte(line[back])) --back;
        if (!isContinuationByte(line[back])) cut = back;
        out.append(line, pos, cut - pos);
        out += "\r\n";
        pos = cut;
    }
}

// 64-bit FNV-1a: a fixed, portable hash (std::hash may differ between
// builds), so UIDs are the same on every machine and in every version.
std::uint64_t fnv1a(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

std::string icsUid(const MinimumDetails& m) {
    const Utc t = roundedUtc(m.jd, 60);
    return fmt::format("{:016x}-{}-{:04}{:02}{:02}T{:02}{:02}Z@kelvarix", fnv1a(m.star),
                       m.kind == MinimumKind::primary ? 'p' : 's', t.year, t.month, t.day, t.hour,
                       t.minute);
}

std::string withUnit(double value, int decimals, std::string_view unit) {
    return std::isfinite(value) ? fixed(value, decimals) + std::string(unit) : std::string("n/a");
}

std::string icsDescription(const MinimumDetails& m) {
    const auto utcOrNa = [](double jd) { return std::isfinite(jd) ? isoUtc(jd) : std::string("n/a"); };
    std::string d;
    d += "Minimum: " + isoUtc(m.jd) + " (JD " + fixed(m.jd, 5) + ")\n";
    d += "Type: " + m.type + "\n";
    d += "Observe: " + utcOrNa(m.start) + " to " + utcOrNa(m.end) + "\n";
    d += "Star altitude: " + withUnit(m.starAlt[0], 2, "°") + " at the start, " +
         withUnit(m.starAlt[1], 2, "°") + " at the minimum, " + withUnit(m.starAlt[2], 2, "°") +
         " at the end\n";
    d += "Airmass: " + withUnit(m.airmass[0], 3, "") + ", " + withUnit(m.airmass[1], 3, "") + ", " +
         withUnit(m.airmass[2], 3, "") + "\n";
    d += "Sun altitude: " + withUnit(m.sunAlt, 2, "°") + "\n";
    d += "Moon: altitude " + withUnit(m.moonAlt, 2, "°") + ", illuminated " +
         withUnit(m.moonIllumination, 3, "") + ", " + withUnit(m.moonDistance, 2, "°") +
         " from the star";
    return d;
}

}  // namespace

std::string isoUtc(double jd) {
    const Utc t = roundedUtc(jd, 1);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", t.year, t.month, t.day, t.hour, t.minute,
                       t.second);
}

namespace {

// ---- one record of each format ----

void appendCsvRecord(std::string& out, const MinimumDetails& m) {
    bool first = true;
    for (const std::string& field : {
             m.star, m.type, std::string(kindName(m.kind)),
             fixed(m.jd, 5), csvUtc(m.jd),
             fixed(m.start, 5), csvUtc(m.start),
             fixed(m.end, 5), csvUtc(m.end),
             fixed(m.starAlt[0], 2), fixed(m.starAlt[1], 2), fixed(m.starAlt[2], 2),
             fixed(m.airmass[0], 3), fixed(m.airmass[1], 3), fixed(m.airmass[2], 3),
             fixed(m.sunAlt, 2), fixed(m.moonAlt, 2),
             fixed(m.moonIllumination, 3), fixed(m.moonDistance, 2),
         }) {
        if (!first) out += ',';
        first = false;
        appendCsvField(out, field);
    }
    out += "\r\n";
}

// Appends JSON text dumped at the top level as it reads `levels` levels
// deeper in the document: two more spaces after every line break. JSON
// strings hold no raw line breaks, so every one is between values.
void appendIndented(std::string& out, const std::string& json, int levels) {
    const std::string breakThere = "\n" + std::string(2 * static_cast<std::size_t>(levels), ' ');
    for (char c : json) {
        if (c == '\n') out += breakThere;
        else out += c;
    }
}

std::string dumpJson(const Json& json) { return json.dump(2, ' ', false, Json::error_handler_t::replace); }

// The record as an element of the "minima" array, after the comma that
// separates it from the element before (ExportWriter drops the first).
void appendJsonRecord(std::string& out, const MinimumDetails& m) {
    Json item = Json::object();
    item["star"] = m.star;
    item["type"] = m.type;
    item["kind"] = kindName(m.kind);
    item["jd"] = jsonNumber(m.jd, 5);
    item["time_utc"] = jsonUtc(m.jd);
    item["start"] = jsonPoint(m.start, m.starAlt[0], m.airmass[0]);
    item["minimum"] = jsonPoint(m.jd, m.starAlt[1], m.airmass[1]);
    item["end"] = jsonPoint(m.end, m.starAlt[2], m.airmass[2]);
    item["sun_alt"] = jsonNumber(m.sunAlt, 2);
    item["moon_alt"] = jsonNumber(m.moonAlt, 2);
    item["moon_illumination"] = jsonNumber(m.moonIllumination, 3);
    item["moon_distance"] = jsonNumber(m.moonDistance, 2);
    out += ",\n    ";
    appendIndented(out, dumpJson(item), 2);
}

void appendIcsRecord(std::string& out, const MinimumDetails& m) {
    const std::string at = icsUtc(m.jd);  // also refuses a JD that is not finite
    const std::string start = std::isfinite(m.start) ? icsUtc(m.start) : at;
    const std::string end = std::isfinite(m.end) ? icsUtc(m.end) : at;
    appendContentLine(out, "BEGIN", "VEVENT");
    appendContentLine(out, "UID", icsUid(m));
    appendContentLine(out, "DTSTAMP", at);
    appendContentLine(out, "DTSTART", start);
    // DTEND must be later than DTSTART; without it the event is an
    // instant. Equal-width texts compare as the instants do.
    if (end > start) appendContentLine(out, "DTEND", end);
    appendContentLine(out, "SUMMARY", icsText(m.star + " " + kindName(m.kind) + " minimum"));
    appendContentLine(out, "DESCRIPTION", icsText(icsDescription(m)));
    appendContentLine(out, "END", "VEVENT");
}

// A whole document of the records, through the writer.
std::string renderWhole(ExportFormat format, std::span<const MinimumDetails> minima, const ExportMeta& meta) {
    ExportWriter writer(format, meta);
    std::string out = writer.head();
    std::string records;
    for (const MinimumDetails& m : minima) writer.appendRecord(records, m);
    writer.pass(records, [&](std::string_view text) { out += text; });
    return out + writer.tail();
}

}  // namespace

ExportWriter::ExportWriter(ExportFormat format, const ExportMeta& meta) : format_(format), meta_(meta) {}

std::string ExportWriter::head() const {
    switch (format_) {
        case ExportFormat::csv:
            return "star,type,kind,jd,time_utc,start_jd,start_utc,end_jd,end_utc,alt_start,alt_min,alt_end,"
                   "airmass_start,airmass_min,airmass_end,sun_alt,moon_alt,moon_illumination,moon_distance\r\n";
        case ExportFormat::json: {
            std::string out = "{\n  \"meta\": ";
            appendIndented(out, dumpJson(jsonMeta(meta_)), 1);
            return out + ",\n  \"minima\": [";
        }
        case ExportFormat::ics: {
            std::string out;
            appendContentLine(out, "BEGIN", "VCALENDAR");
            appendContentLine(out, "VERSION", "2.0");
            appendContentLine(out, "PRODID", "-//kelvarix//observing planner//EN");
            appendContentLine(out, "CALSCALE", "GREGORIAN");
            return out;
        }
    }
    return {};
}

void ExportWriter::appendRecord(std::string& out, const MinimumDetails& m) const {
    switch (format_) {
        case ExportFormat::csv: appendCsvRecord(out, m); break;
        case ExportFormat::json: appendJsonRecord(out, m); break;
        case ExportFormat::ics: appendIcsRecord(out, m); break;
    }
}

void ExportWriter::pass(std::string_view records, const std::function<void(std::string_view)>& sink) {
    if (records.empty()) return;
    // The first JSON element has no comma before it.
    if (format_ == ExportFormat::json && !any_) records.remove_prefix(1);
    any_ = true;
    sink(records);
}

std::string ExportWriter::tail() const {
    switch (format_) {
        case ExportFormat::csv: return {};
        case ExportFormat::json: return any_ ? "\n  ]\n}\n" : "]\n}\n";
        case ExportFormat::ics: {
            std::string out;
            appendContentLine(out, "END", "VCALENDAR");
            return out;
        }
    }
    return {};
}

std::string renderCsv(std::span<const MinimumDetails> minima) { return renderWhole(ExportFormat::csv, minima, {}); }

std::string renderJson(std::span<const MinimumDetails> minima, const ExportMeta& meta) {
    return renderWhole(ExportFormat::json, minima, meta);
}

std::string renderIcs(std::span<const MinimumDetails> minima) { return renderWhole(ExportFormat::ics, minima, {}); }

}  // namespace kelvarix
