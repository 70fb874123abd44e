/*
 * Turns the text of a date into the instant that selects its night. nightOfDateArgument tells the
 * forms apart: the two words go to todayInstant, which works from the clocks, while ISO and dotted
 * dates end at 12:00 of the given day. A given date passes isGregorianDate first and
 * checkSupported after it, because a day can exist and still lie outside the supported range. The
 * menu calls parseTypedDate and todayInstant directly.
 */
#include "app/date_input.h"

#include <chrono>
#include <optional>
#include <string>

#include "common/error.h"
#include "common/numbers.h"
#include "common/text.h"

namespace kelvarix {

namespace chr = std::chrono;

bool isGregorianDate(long long year, long long month, long long day) {
    // Bounded first: chrono's fields are narrower, a month or a day keeps
    // values up to 255 only.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return false;
    // Joining the parts checks nothing; ok() does, with the length of the month and leap years:
    // 29.2.2024 passes, 29.2.2023 does not.
    const auto date = chr::year{static_cast<int>(year)} / static_cast<int>(month) / static_cast<int>(day);
    return date.ok();
}

namespace {

// The calendar date of a DateTime, its time of day left out.
chr::year_month_day civilDate(const DateTime& date) {
    return chr::year{date.year} / date.month / date.day;
}

// The night of a date needs the Moon's phases up to two months around it,
// all within the years 1 to 9999 of the calendar.
void checkSupported(const DateTime& date, const std::string& shown) {
    const chr::year_month_day day = civilDate(date);
    // The upper bound is exclusive: 31.10.9999 passes and 1.11.9999 does not, while 1.3.1 is the
    // first day accepted.
    if (day < chr::year{1} / chr::March / 1 || day >= chr::year{9999} / chr::November / 1)
        throw Error("the date " + shown + " lies outside the supported range 1.3.1 to 31.10.9999");
}

}  // namespace

DateTime parseTypedDate(std::string_view text) {
    std::string shown = quoted(text);
    std::size_t first = text.find('.');
    std::size_t last = text.rfind('.');
    // Equal positions mean that there is only one dot.
    if (first == std::string_view::npos || first == last)
        throw Error("the date " + shown + " is not of the form d.m.y");
    auto part = [&](std::string_view s, const char* what) {
        std::optional<long long> value = parseWhole(s);
        if (!value)
            throw Error("the " + std::string(what) + " " + quoted(s) + " of the date " + shown +
                        " is not a whole number");
        return *value;
    };
    long long day = part(text.substr(0, first), "day");
    // In "5.11.2024" the dots stand at 1 and 4, so the month is the 4 - 1 - 1 = 2 characters from
    // position 2. Any surplus dots fall into this part.
    long long month = part(text.substr(first + 1, last - first - 1), "month");
    long long year = part(text.substr(last + 1), "year");
    // isGregorianDate would refuse such a year too, but with the less helpful message that the
    // date does not exist.
    if (year < 1 || year > 9999)
        throw Error("the date " + shown + " has a year outside 1 to 9999");
    if (!isGregorianDate(year, month, day))
        throw Error("the date " + shown + " does not exist");
    DateTime date{static_cast<int>(year), static_cast<int>(month), static_cast<int>(day), 12, 0, 0};
    checkSupported(date, shown);
    return date;
}

double nightOfDateArgument(std::string_view text, const DateTime& utcNow, const DateTime& localToday) {
    const std::string_view word = trim(text);
    if (word == "today") return todayInstant(utcNow, localToday, 0);
    if (word == "tomorrow") return todayInstant(utcNow, localToday, 1);
    // ISO yyyy-mm-dd: four digits, a dash, two, a dash, two.
    if (word.size() == 10 && word[4] == '-' && word[7] == '-') {
        auto whole = [&](std::size_t at, std::size_t length) { return parseWhole(word.substr(at, length)); };
        auto year = whole(0, 4), month = whole(5, 2), day = whole(8, 2);
        // parseWhole allows a sign and white space, so "+024-01-05" would be read as the year 24;
        // this test refuses it. A minus gets through, but the negative number then fails in
        // isGregorianDate.
        const bool digits = word.find_first_not_of("0123456789-") == std::string_view::npos;
        if (!digits || !year || !month || !day || !isGregorianDate(*year, *month, *day))
            throw Error("the date " + quoted(text) + " does not exist");
        DateTime date{static_cast<int>(*year), static_cast<int>(*month), static_cast<int>(*day), 12, 0, 0};
        checkSupported(date, quoted(text));
        return date2jd(date);
    }
    if (word.find('.') == std::string_view::npos)
        throw Error("the date " + quoted(text) + " is none of d.m.y, yyyy-mm-dd, today and tomorrow");
    return date2jd(parseTypedDate(text));
}

double todayInstant(const DateTime& utcNow, const DateTime& localToday, int shift) {
    // Counted between whole days, so the ends of months and years need no special case. At 22:30
    // UT on 5 March with the local date already 6 March, the difference is +1 and the result is
    // 22:30 UT on 6 March; a shift of 1 makes it 7 March.
    const chr::days days = chr::sys_days{civilDate(localToday)} - chr::sys_days{civilDate(utcNow)};
    return date2jd(utcNow) + static_cast<double>(days.count()) + shift;
}

}  // namespace kelvarix
