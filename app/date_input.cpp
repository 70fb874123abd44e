#include "app/date_input.h"

#include <optional>
#include <string>

#include "common/error.h"
#include "common/numbers.h"
#include "common/text.h"

namespace kelvarix {

bool isGregorianDate(long long year, long long month, long long day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    int last = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
    return day <= last;
}

namespace {

// The night of a date needs the Moon's phases up to two months around it,
// all within the years 1 to 9999 of the calendar.
void checkSupported(const DateTime& date, const std::string& shown) {
    const double jd = date2jd(date);
    if (jd < date2jd(DateTime{1, 3, 1, 0, 0, 0}) || jd >= date2jd(DateTime{9999, 11, 1, 0, 0, 0}))
        throw Error("the date " + shown + " lies outside the supported range 1.3.1 to 31.10.9999");
}

}  // namespace

DateTime parseTypedDate(std::string_view text) {
    std::string shown = quoted(text);
    std::size_t first = text.find('.');
    std::size_t last = text.rfind('.');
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
    long long month = part(text.substr(first + 1, last - first - 1), "month");
    long long year = part(text.substr(last + 1), "year");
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
    DateTime utcDate{utcNow.year, utcNow.month, utcNow.day, 0, 0, 0};
    DateTime localDate{localToday.year, localToday.month, localToday.day, 0, 0, 0};
    double days = date2jd(localDate) - date2jd(utcDate);
    return date2jd(utcNow) + days + shift;
}

}  // namespace kelvarix
