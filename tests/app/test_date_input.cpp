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
