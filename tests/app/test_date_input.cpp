#include <gtest/gtest.h>

#include "app/date_input.h"
#include "common/error.h"
#include "common/numeric.h"

namespace kelvarix {
namespace {

TEST(TypedDate, ReadsDayMonthYear) {
    struct Case { const char* text; int y, m, d; };
    const Case cases[] = {{"31.12.2019", 2019, 12, 31}, {"05.03.2019", 2019, 3, 5},
                          {" 5 . 3 .2019 ", 2019, 3, 5}, {"+5.+3.2019", 2019, 3, 5},
                          {"29.2.2020", 2020, 2, 29},   {"1.3.1", 1, 3, 1}, {"31.10.9999", 9999, 10, 31}};
    for (const auto& c : cases) {
        DateTime d = parseTypedDate(c.text);
        EXPECT_EQ(d, (DateTime{c.y, c.m, c.d, 12, 0, 0})) << c.text;
    }
}

TEST(TypedDate, RefusesWhatIsNoDate) {
    struct Case { const char* text; const char* message; };
    const Case cases[] = {
        {"29.2.2019", "does not exist"},
        {"29.2.1500", "does not exist"},  // Gregorian rules also before 1582
        {"5.3", "is not of the form d.m.y"},
        {"", "is not of the form d.m.y"},
        {"1.2.3.2020", "the month \"2.3\""},
        {"a.3.2019", "the day \"a\""},
        {"5.3.", "the year \"\""},
        {"5.3.2019.5", "the month \"3.2019\""},
        {"1.1.0", "year outside 1 to 9999"},
        {"1.1.10000", "year outside 1 to 9999"},
        // The night's Moon phases must stay within the calendar's years.
        {"1.1.1", "the date \"1.1.1\" lies outside the supported range 1.3.1 to 31.10.9999"},
        {"30.12.9999", "outside the supported range"},
        {"28.2.1", "outside the supported range"},
        {"1.11.9999", "outside the supported range"},
        {"0.1.2020", "does not exist"},
        {"1.13.2020", "does not exist"},
        {"1.5.-2020", "year outside"},
        {"1.5.99999999999999999999", "the year"},
    };
    for (const auto& c : cases) {
        try {
            parseTypedDate(c.text);
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// The Gregorian calendar's months and leap years, in every year typed, and
// values too large for chrono's narrower fields, which must not wrap round
// to a valid date.
TEST(GregorianDate, KnowsMonthLengthsAndLeapYears) {
    struct Case { long long y, m, d; bool exists; };
    const Case cases[] = {
        {2019, 1, 31, true},   {2019, 4, 30, true},  {2019, 4, 31, false}, {2019, 6, 31, false},
        {2019, 9, 31, false},  {2019, 11, 31, false}, {2019, 12, 31, true}, {2019, 12, 32, false},
        {2019, 2, 28, true},   {2019, 2, 29, false}, {2024, 2, 29, true},  {2024, 2, 30, false},
        {2000, 2, 29, true},   {1900, 2, 29, false}, {2100, 2, 29, false}, {1600, 2, 29, true},
        {1500, 2, 29, false},  {4, 2, 29, true},     {1582, 10, 10, true},  // no gap in 1582
        {1, 1, 1, true},       {9999, 12, 31, true}, {0, 1, 1, false},     {10000, 1, 1, false},
        {2019, 0, 1, false},   {2019, 13, 1, false}, {2019, 1, 0, false},  {2019, 1, -1, false},
        {2019, 257, 1, false}, {2019, 1, 257, false}, {2019, 1, 4294967297LL, false},
        {4294969315LL, 1, 1, false},  // 2019 + 2^32
    };
    for (const Case& c : cases)
        EXPECT_EQ(isGregorianDate(c.y, c.m, c.d), c.exists) << c.y << "-" << c.m << "-" << c.d;
}

// A DATE of the command line selects 12:00 UT of that date, in either form.
TEST(DateArgument, ReadsIsoAndTypedDates) {
    const DateTime now{2026, 12, 18, 20, 0, 0}, today{2026, 12, 18};
    struct Case { const char* text; DateTime date; };
    const Case cases[] = {
        {"2024-02-29", {2024, 2, 29, 12, 0, 0}}, {" 2000-02-29 ", {2000, 2, 29, 12, 0, 0}},
        {"0001-03-01", {1, 3, 1, 12, 0, 0}},     {"9999-10-31", {9999, 10, 31, 12, 0, 0}},
        {"29.2.2024", {2024, 2, 29, 12, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(nightOfDateArgument(c.text, now, today), date2jd(c.date)) << c.text;
    EXPECT_EQ(nightOfDateArgument("tomorrow", now, today), date2jd(now) + 1);
    for (const char* text : {"2023-02-29", "1900-02-29", "2024-04-31", "2024-13-01", "2024-00-10",
                             "0001-02-28", "9999-11-01", "2024-+2-01", "2024/02/01", "2024-2-1"})
        EXPECT_THROW(nightOfDateArgument(text, now, today), Error) << text;
}

// "Today" is the night beginning on the evening of the local date the
// prompt shows, wherever the UTC date differs from it.
TEST(TodayInstant, TheNightOfTheLocalDate) {
    struct Case {
        const char* where;
        DateTime utc, local;
        int shift;
        double jd_night0;  // 0 h UT after the evening of the selected date
    };
    const double dec19 = 2461393.5;  // 19 December 2026, 0 h UT
    const Case cases[] = {
        {"Greenwich", {2026, 12, 18, 20, 0, 0}, {2026, 12, 18}, 0, dec19},
        {"Greenwich, morning", {2026, 12, 18, 2, 0, 0}, {2026, 12, 18}, 0, dec19},
        {"Tucson, evening", {2026, 12, 18, 2, 0, 0}, {2026, 12, 17}, 0, dec19 - 1},
        {"Tokyo, morning", {2026, 12, 17, 22, 0, 0}, {2026, 12, 18}, 0, dec19},
        {"Tokyo, yesterday", {2026, 12, 17, 22, 0, 0}, {2026, 12, 18}, -1, dec19 - 1},
        {"Tucson, tomorrow", {2026, 12, 18, 2, 0, 0}, {2026, 12, 17}, +1, dec19},
        {"New year", {2027, 1, 1, 3, 0, 0}, {2026, 12, 31}, 0, 2461406.5},
        {"Leap day behind", {2024, 3, 1, 3, 0, 0}, {2024, 2, 29}, 0, 2460370.5},
        {"Leap day ahead", {2024, 2, 29, 22, 0, 0}, {2024, 3, 1}, 0, 2460371.5},
        {"No leap day in 2100", {2100, 3, 1, 3, 0, 0}, {2100, 2, 28}, 0, 2488128.5},
    };
    for (const Case& c : cases) {
        double jd0 = todayInstant(c.utc, c.local, c.shift);
        EXPECT_EQ(roundHalfEven(jd0) + 0.5, c.jd_night0) << c.where;
    }
    // Where the dates agree the instant is the current time itself.
    EXPECT_EQ(todayInstant({2026, 12, 18, 20, 0, 0}, {2026, 12, 18}, 0), date2jd({2026, 12, 18, 20, 0, 0}));
}

}  // namespace
}  // namespace kelvarix
