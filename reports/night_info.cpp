#include "reports/night_info.h"

#include <cmath>
#include <limits>

#include "common/format.h"
#include "common/numeric.h"
#include "common/text.h"

namespace kelvarix {
namespace {

const std::string kFrame(46, '*');
const std::string kBlankLine = "*" + std::string(44, ' ') + "*";

// A value line: the format text is padded to `width` before the values go
// in, so a value wider than its field pushes the closing "*" to the right.
template <typename... Values>
std::string valueLine(std::string_view format, std::size_t width, const Values&... values) {
    return strf(padRight(format, width), values...) + "*\n";
}

// ⌊x⌋ and its minutes; a whole part of -0 prints as +0.
WholeAndMinutes split(double x) {
    WholeAndMinutes parts = splitMinutes(x);
    parts.whole += 0.0;
    return parts;
}

std::string hoursLine(std::string_view format, double hours) {
    WholeAndMinutes h = split(hours);
    return valueLine(format, 48, h.whole, h.minutes);
}

std::string dateLine(std::string_view format, const DateTime& d) {
    return valueLine(format, 46, d.day, d.month, d.year);
}

}  // namespace

NightInfo collectNightInfo(const Observatory& obs, const NightWindow& night, const SunRecord& sun,
                           const MoonRecord& moon) {
    NightInfo info;
    info.lat = obs.lat;
    info.lon = obs.lon;
    info.first = jd2date(night.jd0);
    info.second = jd2date(night.jd0 + 1);
    info.jd_night0 = night.jd_night0;
    info.sid0 = night.sid0;
    info.sunRise = sun.rise;
    info.sunSet = sun.set;
    info.moonRise = moon.rise;
    info.moonSet = moon.set;
    info.moonAge = moon.vek;
    info.lastNew = jd2date(moon.new_);
    info.nextNew = jd2date(moon.new1);
    info.full = jd2date(moon.full);
    return info;
}

std::string nightInfoBlock(const NightInfo& info) {
    WholeAndMinutes lat = split(info.lat);
    WholeAndMinutes lon = split(info.lon);
    // sid0 - lon is the Greenwich time, already in [0, 360); the local time
    // is brought there by whole turns.
    WholeAndMinutes greenwich = split((info.sid0 - info.lon) / 15.0);
    WholeAndMinutes local = split(rem(info.sid0, 360.0) / 15.0);

    std::string block;
    block += kFrame + "\n";
    block += valueLine("* Lat. =  %+7.3f deg. =  %+3.0f d %5.2f m", 47, info.lat, lat.whole, lat.minutes);
    block += valueLine("* Lon. = %+8.3f deg. = %+4.0f d %5.2f m", 45, info.lon, lon.whole, lon.minutes);
    block += kBlankLine + "\n";
    block += "*            Midnigth time (0 UT)            *\n";
    block += valueLine("* Night %2d.%2d.%4d - %2d.%2d.%4d", 47, info.first.day, info.first.month,
                       info.first.year, info.second.day, info.second.month, info.second.year);
    block += valueLine("* JD = %9.1f", 41, info.jd_night0);
    block += valueLine("* Greenwich Sidereal time = %2d h %5.2f m", 46, greenwich.whole, greenwich.minutes);
    block += valueLine("* Local Sidereal time = %2d h %5.2f m", 46, local.whole, local.minutes);
    block += kBlankLine + "\n";
    block += "*                    Sun                     *\n";
    block += hoursLine("* Rise = %2.0f h %5.2f m", info.sunRise);
    block += hoursLine("* Set  = %2.0f h %5.2f m", info.sunSet);
    block += hoursLine("* Length of night = %2.0f h %5.2f m", 24.0 - info.sunSet + info.sunRise);
    block += kBlankLine + "\n";
    block += "*                    Moon                    *\n";
    block += hoursLine("* Rise = %2.0f h %5.2f m", info.moonRise);
    block += hoursLine("* Set  = %2.0f h %5.2f m", info.moonSet);
    block += valueLine("* Age  = %5.2f days", 45, info.moonAge);
    block += kBlankLine + "\n";
    block += dateLine("* Last New Moon = %2d.%2d.%4d", info.lastNew);
    block += dateLine("* Next New Moon = %2d.%2d.%4d", info.nextNew);
    block += dateLine("* Full Moon     = %2d.%2d.%4d", info.full);
    block += kFrame + "\n\n";
    return block;
}

void printNightInfo(Console& console, const Observatory& obs, const NightWindow& night,
                    const SunRecord& sun, const MoonRecord& moon) {
    console.print(nightInfoBlock(collectNightInfo(obs, night, sun, moon)));
}

}  // namespace kelvarix
