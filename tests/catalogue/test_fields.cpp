/*
 * Checks how splitFields cuts a catalogue line at white space into at most seven fields, six words
 * and the remaining text. Fixed lines settle the rules, then random lines compare it with
 * splitFieldsByBytes, which serves as the reference.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "catalogue/fields.h"

namespace kelvarix {
namespace {

std::vector<std::string> fieldsOf(const std::string& line) {
    Fields f;
    splitFields(line, f);
    // Only the first count entries belong to this line. They are views into it, so they are copied
    // into strings here.
    return {f.at.begin(), f.at.begin() + static_cast<std::ptrdiff_t>(f.count)};
}

TEST(SplitFields, SixWordsThenTheRest) {
    struct Case {
        std::string line;
        std::vector<std::string> fields;
    };
    // A two-word name moves every number one field along. The rest keeps its inner white space but
    // loses what trails it. "\x01" and "A" are separate literals because A would otherwise be read
    // as another hex digit.
    const Case cases[] = {
        {"GSC0000004      21.14961   21.8988  54517.0520 17.8414957 0.151",
         {"GSC0000004", "21.14961", "21.8988", "54517.0520", "17.8414957", "0.151"}},
        {"V1 Oph          13.66089   37.1950  42358.3741  0.6310604 0.200",
         {"V1", "Oph", "13.66089", "37.1950", "42358.3741", "0.6310604", "0.200"}},
        {"  GSC3  19.24383\t10.5042  46348.5926  0.7290277 0.045 remark  for\vstar 3 \t ",
         {"GSC3", "19.24383", "10.5042", "46348.5926", "0.7290277", "0.045", "remark  for\vstar 3"}},
        {"\x01" "A\x7f 1 2  3 4                                                                    5 six seven",
         {"\x01" "A\x7f", "1", "2", "3", "4", "5", "six seven"}},
        {"                  ", {}},
        {"a b", {"a", "b"}},
    };
    for (const Case& c : cases) EXPECT_EQ(fieldsOf(c.line), c.fields) << c.line;
}

// Lines of every length from none to past the longest masked, of words,
// every kind of white space, control characters and UTF-8 bytes, cut as a
// byte at a time cuts them: the same fields at the same places.
TEST(SplitFields, CutsAsTheByteByByteWay) {
    // The control characters include the neighbours of the white space codes: 8 and 14 around tab
    // to carriage return, and 31 just below space.
    const std::string palette = std::string("ab9.-+") + " \t\v\f\r\n" + "\x01\x08\x0e\x1f\x7f" + "\xc3\xa9\x80\xff";
    std::mt19937 random(20261218);
    std::uniform_int_distribution<std::size_t> pick(0, palette.size() - 1);
    std::bernoulli_distribution blank(0.3);
    Fields fast, slow;
    for (int round = 0; round < 200000; ++round) {
        const std::size_t length = static_cast<std::size_t>(round % 150);
        std::string line;
        for (std::size_t i = 0; i < length; ++i) line += blank(random) ? ' ' : palette[pick(random)];
        splitFields(line, fast);
        splitFieldsByBytes(line, slow);
        ASSERT_EQ(fast.count, slow.count) << line;
        for (std::size_t i = 0; i < fast.count; ++i) {
            // This compares addresses, not text: equal words cut from different places in the line
            // must fail.
            ASSERT_EQ(fast.at[i].data(), slow.at[i].data()) << line << " field " << i;
            ASSERT_EQ(fast.at[i].size(), slow.at[i].size()) << line << " field " << i;
        }
    }
}

}  // namespace
}  // namespace kelvarix
