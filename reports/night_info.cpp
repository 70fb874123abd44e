/*
 * Builds the framed text block that describes a night. The observatory, window, Sun and Moon
 * records are first flattened into one plain struct, with Julian dates turned into calendar dates.
 * That struct alone is then formatted into fixed-width lines, so the text can be made without a
 * console. Printing chains the two steps and sends the result out in one call.
 */
#include "reports/night_info.h"

#include <string_view>

#include "common/format.h"
#include "common/numeric.h"
#include "reports/report_output.h"

namespace kelvarix {
namespace {

// One asterisk, 44 spaces and another asterisk give 46 columns, the width of kFrameLine; the two
// must change together.
const std::string kBlankLine = "*" + std::string(44, ' ') + "*\n";

// The label has to be 13 characters long for the closing asterisk to reach column 46: 2 + 13 + 3
// for the label part, 10 for the date, 17 spaces, then the asterisk.
std::string dateLine(std::string_view label, const DateTime& d) {
    return fmt::format("* {} = {:2d}.{:2d}.{:4d}                 *\n", label, d.day, d.month, d.year);
}

}  // namespace

NightInfo collectNightInfo(const Observatory& obs, const NightWindow& night, const SunRecord& sun,
                           const MoonRecord& moon) {
    NightInfo info;
    info.lat = obs.lat;
    info.lon = obs.lon;
    info.first = jd2date(night.jd0);
    // The day is added to the Julian date, not to the calendar date, so a night that begins on
    // 31.12. ends on 1.1. of the next year.
    info.second = jd2date(night.jd0 + 1);
    info.jd_night0 = night.jd_night0;
    info.sid0 = night.sid0;
    info.sunRise = sun.rise;
    info.sunSet = sun.set;
    info.nightLength = sun.bounds.lengthHours;
    info.moonRise = moon.rise;
    info.moonSet = moon.set;
    info.moonAge = moon.vek;
    info.lastNew = jd2date(moon.new_);
    info.nextNew = jd2date(moon.new1);
    info.full = jd2date(moon.full);
    return info;
}

std::string nightInfoBlock(const NightInfo& info) {
    WholeAndMinutes lat = splitMinutes(info.lat);
    WholeAndMinutes lon = splitMinutes(info.lon);
    // sid0 - lon is the Greenwich time, already in [0, 360); the local time
    // is brought there by whole turns.
    const double greenwich = (info.sid0 - info.lon) / 15.0;
    // Dividing by 15 turns degrees into hours, as 360 degrees make 24 hours. With sid0 = 370 and a
    // longitude of 15, Greenwich gets 355 / 15 = 23.67 h and the local time 10 / 15 = 0.67 h.
    const double local = rem(info.sid0, 360.0) / 15.0;

    // Each value line ends in its own fixed run of spaces and "*": with the
    // values filling their fields exactly the "*" stands in column 46, and a
    // wider value ("nan" in a two-character field) pushes it to the right.
    std::string block;
    block += kFrameLine + "\n";
    block += fmt::format("* Lat. =  {:+7.3f} deg. =  {:+3.0f} d {:5.2f} m      *\n", Num{info.lat},
                         Num{lat.whole}, Num{lat.minutes});
    // Longitude can need three digits before the point, so both of its degree fields are one wider
    // than the latitude's, and each takes the place of one space in the text before it.
    block += fmt::format("* Lon. = {:+8.3f} deg. = {:+4.0f} d {:5.2f} m      *\n", Num{info.lon},
                         Num{lon.whole}, Num{lon.minutes});
    block += kBlankLine;
    block += "*            Midnigth time (0 UT)            *\n";
    block += fmt::format("* Night {:2d}.{:2d}.{:4d} - {:2d}.{:2d}.{:4d}              *\n", info.first.day,
                         info.first.month, info.first.year, info.second.day, info.second.month,
                         info.second.year);
    block += fmt::format("* JD = {:9.1f}                             *\n", Num{info.jd_night0});
    block += fmt::format("* Greenwich Sidereal time = {}     *\n", hoursAndMinutes(greenwich));
    block += fmt::format("* Local Sidereal time = {}         *\n", hoursAndMinutes(local));
    block += kBlankLine;
    block += "*                    Sun                     *\n";
    block += fmt::format("* Rise = {}                        *\n", hoursAndMinutes(info.sunRise));
    block += fmt::format("* Set  = {}                        *\n", hoursAndMinutes(info.sunSet));
    block += fmt::format("* Length of night = {}             *\n",
                         hoursAndMinutes(info.nightLength));
    block += kBlankLine;
    block += "*                    Moon                    *\n";
    block += fmt::format("* Rise = {}                        *\n", hoursAndMinutes(info.moonRise));
    block += fmt::format("* Set  = {}                        *\n", hoursAndMinutes(info.moonSet));
    block += fmt::format("* Age  = {:5.2f} days                          *\n", Num{info.moonAge});
    block += kBlankLine;
    block += dateLine("Last New Moon", info.lastNew);
    block += dateLine("Next New Moon", info.nextNew);
    // The trailing spaces bring this label to the 13 characters of the two above it.
    block += dateLine("Full Moon    ", info.full);
    // The second line end makes the empty line that follows the block.
    block += kFrameLine + "\n\n";
    return block;
}

void printNightInfo(Console& console, const Observatory& obs, const NightWindow& night,
                    const SunRecord& sun, const MoonRecord& moon) {
    console.print(nightInfoBlock(collectNightInfo(obs, night, sun, moon)));
}

}  // namespace kelvarix
