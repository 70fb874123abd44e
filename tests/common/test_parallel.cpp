#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/parallel.h"

namespace kelvarix {
namespace {

TEST(ForEachInOrder, EveryItemOnceAndTheFirstFailureOfAPlainLoop) {
    std::vector<std::atomic<int>> done(100000);
    forEachInOrder(done.size(), 100, [&](std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i) ++done[i];
    });
    for (std::size_t i = 0; i < done.size(); ++i) ASSERT_EQ(done[i], 1) << i;

    std::vector<int> reached(100000, 0);
    try {
        forEachInOrder(reached.size(), 100, [&](std::size_t first, std::size_t last) {
            for (std::size_t i = first; i < last; ++i) {
                if (i == 70000 || i == 30050 || i == 30051) throw std::runtime_error(std::to_string(i));
                reached[i] = 1;
            }
        });
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "30050");
    }
    for (std::size_t i = 0; i < 30050; ++i) ASSERT_EQ(reached[i], 1) << i;
}

TEST(ForEachInOrder, OneRangeAndNone) {
    int calls = 0;
    forEachInOrder(0, 10, [&](std::size_t, std::size_t) { ++calls; });
    EXPECT_EQ(calls, 0);
    forEachInOrder(7, 10, [&](std::size_t first, std::size_t last) {
        ++calls;
        EXPECT_EQ(first, 0u);
        EXPECT_EQ(last, 7u);
    });
    EXPECT_EQ(calls, 1);
}

// Items that give 0, 1 or 2 characters each, gathered in many ranges, equal
// the text of one plain loop.
TEST(GatherInOrder, ManyRangesGiveTheTextOfOnePlainLoop) {
    auto itemText = [](std::size_t i) { return std::string(i % 3, static_cast<char>('a' + i % 26)); };
    std::string plain;
    for (std::size_t i = 0; i < 50000; ++i) plain += itemText(i);
    for (std::size_t grain : {std::size_t{1}, std::size_t{7}, std::size_t{4096}, std::size_t{100000}}) {
        std::string gathered =
            gatherInOrder<std::string>(50000, grain, [&](std::size_t first, std::size_t last, std::string& part) {
                for (std::size_t i = first; i < last; ++i) part += itemText(i);
            });
        EXPECT_EQ(gathered, plain) << grain;
    }
}

// Text of items in many ranges, in one and in none, arrives whole and in
// order, one range at a time; a range given to take is never made again.
TEST(MakeInOrder, TakesEveryRangesTextInOrderOneAtATime) {
    auto itemText = [](std::size_t i) { return std::to_string(i) + std::string(i % 5, '.') + "\n"; };
    for (std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{999}, std::size_t{100000}}) {
        std::string plain;
        for (std::size_t i = 0; i < count; ++i) plain += itemText(i);
        std::string taken;
        std::atomic<int> taking{0};
        std::atomic<bool> overlapped{false};
        makeInOrder(
            count, 100, 16,
            [&](std::size_t first, std::size_t last, std::string& text) {
                EXPECT_TRUE(text.empty());
                for (std::size_t i = first; i < last; ++i) text += itemText(i);
            },
            [&](std::string_view text) {
                if (taking++ != 0) overlapped = true;
                taken += text;
                --taking;
            });
        EXPECT_EQ(taken, plain) << count;
        EXPECT_FALSE(overlapped) << count;
    }
}

// make fails in two ranges and take in a third: what is thrown is the
// failure a plain loop meets first, and nothing after it was taken.
TEST(MakeInOrder, ThrowsTheFirstFailureOfAPlainLoop) {
    struct Case {
        std::size_t makeFailsAt, takeFailsAt;  // items; count for never
        const char* error;
        std::size_t takenItems;  // what was taken before the failure
    };
    constexpr std::size_t kCount = 100000;
    const Case cases[] = {
        {30050, kCount, "make 30050", 30000},
        {30050, 20000, "take 20000", 20000},
        {30050, 30000, "make 30050", 30000},  // make of a range comes before its take
        {0, kCount, "make 0", 0},
    };
    for (const Case& c : cases) {
        std::size_t taken = 0;
        try {
            makeInOrder(
                kCount, 100, 0,
                [&](std::size_t first, std::size_t last, std::string& text) {
                    for (std::size_t i = first; i < last; ++i) {
                        if (i == c.makeFailsAt || i == 70000) throw std::runtime_error("make " + std::to_string(i));
                        text += 'x';
                    }
                },
                [&](std::string_view text) {
                    if (taken == c.takeFailsAt) throw std::runtime_error("take " + std::to_string(taken));
                    taken += text.size();
                });
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
        EXPECT_EQ(taken, c.takenItems) << c.error;
    }
}

// Over several ranges of 65536 items and within one, dropping none, all,
// or a pattern that leaves each range a different share, the survivors are
// those of std::erase_if in the same order.
TEST(EraseIfInOrder, KeepsWhatStdEraseIfKeeps) {
    struct Case {
        const char* what;
        std::size_t count;
        bool (*drop)(std::size_t);
    };
    const Case cases[] = {
        {"none", 200000, [](std::size_t) { return false; }},
        {"all", 200000, [](std::size_t) { return true; }},
        {"a share growing range by range", 300000, [](std::size_t i) { return i % 7 < (i >> 16) + 1; }},
        {"the first range whole, the rest", 140000, [](std::size_t i) { return i >= 65536; }},
        {"one short range", 1000, [](std::size_t i) { return i % 3 == 0; }},
        {"empty", 0, [](std::size_t) { return true; }},
    };
    for (const Case& c : cases) {
        std::vector<std::size_t> items(c.count);
        for (std::size_t i = 0; i < c.count; ++i) items[i] = i;
        std::vector<std::size_t> expected = items;
        std::erase_if(expected, c.drop);
        eraseIfInOrder(items, c.drop);
        EXPECT_EQ(items, expected) << c.what;
    }
}

}  // namespace
}  // namespace kelvarix
