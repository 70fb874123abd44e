/*
 * Reads the system time at each call and breaks it into calendar fields, in UTC for utcNow and in
 * the local zone for localToday.
 */
#include "app/clock.h"

#include <ctime>

namespace kelvarix {
namespace {

// std::tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
DateTime fromTm(const std::tm& t) {
    return DateTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

}  // namespace

DateTime SystemClock::utcNow() const {
    std::time_t now = std::time(nullptr);
    std::tm t{};
    gmtime_r(&now, &t);
    return fromTm(t);
}

DateTime SystemClock::localToday() const {
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return fromTm(t);
}

}  // namespace kelvarix
