#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "astro/calendar.h"
#include "common/error.h"

namespace kelvarix {
namespace {

struct DateCase {
    DateTime date;
    double jd;
};

TEST(Date2Jd, KnownDates) {
    const DateCase cases[] = {
        {{2000, 1, 1, 12, 0, 0}, 2451545.0},
        {{1957, 10, 4, 19, 26, 24}, 2436116.3099999996},
        {{1900, 1, 1, 12, 0, 0}, 2415021.0},
        {{2100, 2, 28, 12, 0, 0}, 2488128.0},
        {{2100, 3, 1, 12, 0, 0}, 2488129.0},  // 2100 is no leap year
        {{2019, 3, 5, 12, 0, 0}, 2458548.0},
        {{1582, 10, 4, 0, 0, 0}, 2299149.5},  // read as Gregorian
        {{1, 1, 1, 0, 0, 0}, 1721425.5},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.date.year);
        EXPECT_EQ(date2jd(c.date), c.jd);
    }
}

TEST(Jd2Date, KnownDates) {
    const DateCase cases[] = {
        {{2000, 1, 1, 12, 0, 0}, 2451545.0},
        {{1582, 10, 15, 0, 0, 0}, 2299160.5},  // first Gregorian day
        {{1582, 10, 4, 0, 0, 0}, 2299159.5},   // the day before, Julian calendar
        {{1582, 9, 24, 0, 0, 0}, 2299149.5},
        {{1, 1, 3, 0, 0, 0}, 1721425.5},
        {{1, 1, 1, 0, 0, 0}, 1721423.5},  // the first day that converts
        // 01:00 formed in doubles lies just below the hour and is truncated.
        {{2000, 1, 1, 0, 59, 59}, 2451544.5 + 1.0 / 24},
        {{9999, 12, 31, 23, 59, 59}, 5373484.4999999},  // the last second
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.jd);
        EXPECT_EQ(jd2date(c.jd), c.date);
    }
}

TEST(Jd2Date, RoundTripFromGregorianStart) {
    for (double jd = 2299160.5; jd < 2600000; jd += 1234.567) {
        DateTime date = jd2date(jd);
        double back = date2jd(date);
        SCOPED_TRACE(jd);
        EXPECT_LE(back, jd);  // truncated, never rounded up
        EXPECT_GT(back, jd - 1.0 / 86400);
    }
}

TEST(Jd2Date, YearsOutsideOneToNineThousandFail) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double jd : {1721422.5, 5373484.5, 0.0, -1e300, 1e300, nan, inf, -inf}) {
        SCOPED_TRACE(jd);
        EXPECT_THROW(jd2date(jd), Error);
    }
}

TEST(SidTime, KnownValues) {
    struct Case {
        double jd, degrees;
    };
    const Case cases[] = {
        {2451545.0, 280.46061837},
        {2446895.5, 197.693195090862},
        {2451544.0, 279.4749710037103},  // raised from -80.52502899628996
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jd);
        EXPECT_NEAR(sid_time(c.jd), c.degrees, 1e-9);
    }
}

TEST(SidTime, StaysInOneTurnAndPassesNaN) {
    for (double jd = 2400000.5; jd < 2500000; jd += 777.77) {
        double s = sid_time(jd);
        EXPECT_GE(s, 0.0);
        EXPECT_LT(s, 360.0);
    }
    EXPECT_TRUE(std::isnan(sid_time(std::numeric_limits<double>::quiet_NaN())));
}

}  // namespace
}  // namespace kelvarix
