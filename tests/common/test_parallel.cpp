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
        std::string gathered = gatherInOrder<std::string>(
            50000, grain,
            [&](std::size_t first, std::size_t last) {
                std::size_t n = 0;
                for (std::size_t i = first; i < last; ++i) n += itemText(i).size();
                return n;
            },
            [&](std::size_t first, std::size_t last, char* out) {
                for (std::size_t i = first; i < last; ++i)
                    for (char c : itemText(i)) *out++ = c;
            });
        EXPECT_EQ(gathered, plain) << grain;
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
