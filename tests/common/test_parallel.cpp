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

}  // namespace
}  // namespace kelvarix
